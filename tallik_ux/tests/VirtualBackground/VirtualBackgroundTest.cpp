// The virtual-background plug-in loader against the content host's signed package: install
// through every state, refused packages (a downgrade among them) that leave the working plug-in in
// place, unpacking from the checked bytes, installed files checked against the signed manifest,
// cancel, the retry after its delay, and the installed version check.
#include "TKD/PluginManifest.h"
#include "TKD/VirtualBackgroundLoader.h"
#include "TKE/Conf/VBPlugin.h"
#include "TKE/Conf/VirtualBackground.h"
#include "UxTestSupport/ContentApp.h"

#include <gtest/gtest.h>

#include "TKE/EngineThread.h"

#include <fstream>
#include <functional>
#include <mutex>

using namespace UxTest;
using TKD::VirtualBackgroundLoader;
using Fault = DevService::Content::Plugins::Fault;
namespace fs = std::filesystem;

namespace {

// Runs the loader against a local content host whose package can be given a chosen fault, then
// checks state, files and log. The test's own thread is the main thread, so a load moves on only
// while the test pumps the tasks posted there. One loader exists at a time; tests replace it to
// change the key or to play a new application start over the same data folder. Retries are not
// timed: the loader's schedule hook stores delay and callback under a lock, and the test fires
// them itself.
class VirtualBackground : public ContentApp {
protected:
    void SetUp() override
    {
        ContentApp::SetUp();
        makeLoader(plugins->publicKeyHex());
    }
    void TearDown() override
    {
        // The loader is cancelled and pumped to Idle first, so no load is under way when it is
        // stopped, and it is gone before the base fixture takes down what it uses.
        if (loader) {
            loader->postCancel();
            pumpMainUntil([&] { return loader->state() == VirtualBackgroundLoader::Idle; });
            stopLoader();
        }
        ContentApp::TearDown();
    }
    // Stops the old loader before building the new one. The data folder stays as it is, so the new
    // loader meets the files its predecessor left, as after a restart of the application.
    void makeLoader(const std::string& key)
    {
        stopLoader();
        VirtualBackgroundLoader::Settings s;
        s.webSiteURL = server->baseUrl() + "/";
        s.publicKeyHex = key;
        // The hook keeps a pointer to the fixture and writes to its list, so no loader may outlive
        // the fixture. It only records the request; nothing fires by itself.
        s.schedule = [this](uint32_t ms, std::function<void()> fire) {
            std::lock_guard<std::mutex> lock(m_lock);
            m_retries.emplace_back(ms, std::move(fire));
        };
        loader = std::make_unique<VirtualBackgroundLoader>(dataDir.path, s);
        loader->isUpdateNeeded(); // as the application's start does
    }
    void stopLoader()
    {
        // Without a loader there is nothing to stop, as on the first makeLoader() in SetUp().
        // Otherwise the work on the engine is ended before the object is destroyed.
        if (!loader) return;
        loader->stopOnEngine();
        loader.reset();
    }
    // Starts a load and runs the main thread until it ends (Done or Failed).
    int32_t load(bool tillSuccess = false)
    {
        loader->postStart(tillSuccess);
        pumpMainUntil([&] {
            int32_t s = loader->state();
            // Both ends stop the wait, so a refused package returns to the caller too, who
            // compares the state.
            return s == VirtualBackgroundLoader::Done || s == VirtualBackgroundLoader::Failed;
        });
        return loader->state();
    }
    std::string installedVersion() const { return readFile(dataDir.path + "/plugins/virtual_background/info.json"); }
    // Takes the same lock as the schedule hook, which may run on another thread than the test's.
    size_t retries()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_retries.size();
    }

    // Declared before the lock and the list that its hook uses, so plain member destruction would
    // end it after them; TearDown() therefore resets it explicitly.
    std::unique_ptr<VirtualBackgroundLoader> loader;
    std::mutex m_lock;
    std::vector<std::pair<uint32_t, std::function<void()>>> m_retries;
};

TEST_F(VirtualBackground, InstallsThroughDownloadingUnpackingInstallingToDone)
{
    // The site address is set with a slash at its end and the path begins with one, so simply
    // joining them would give two.
    EXPECT_EQ(loader->packageURL(), server->baseUrl() + "/desktopApp/app/plugins_win.zip") << "one slash";
    // The tkd_vbl exports take no handle; they answer for the loader that the fixture has just
    // made.
    EXPECT_EQ(tkd_vbl_state(), 0);
    EXPECT_EQ(tkd_vbl_progress(), 0) << "no total yet";
    tkd_EString dir = tkd_vbl_pluginsDir();
    // The string is built from pointer and length, so it does not rely on a closing null
    // character.
    EXPECT_EQ(std::string(dir.ptr, static_cast<size_t>(dir.len)), dataDir.path + "/plugins");

    tkd_vbl_startLoad();
    ASSERT_TRUE(pumpMainUntil([&] { return tkd_vbl_state() == VirtualBackgroundLoader::Done; }));
    // The states run from 0 for Idle over Downloading, Unpacking and Installing to 4 for Done.
    // Polling could miss the short ones, so the path is read from the log.
    for (const char* step : {"setState 0 -> 1", "setState 1 -> 2", "setState 2 -> 3", "setState 3 -> 4"})
        EXPECT_TRUE(LogCapture::get().has(Log::DG3, step)) << step;
    EXPECT_EQ(tkd_vbl_isLoading(), 0);
    EXPECT_EQ(tkd_vbl_isPluginValid(), 1);
    EXPECT_EQ(tkd_vbl_progress(), 100);
    EXPECT_TRUE(VirtualBackgroundLoader::pluginAvailable());
    EXPECT_NE(installedVersion().find("0.0.3"), std::string::npos);
    EXPECT_TRUE(fs::is_regular_file(dataDir.path + "/plugins/virtual_background/img/beach.jpg"));
    // Done also means that the work files are gone: no _info.json, no package and no staging
    // folder stay behind.
    EXPECT_FALSE(fs::exists(dataDir.path + "/plugins/virtual_background/_info.json"));
    EXPECT_FALSE(fs::exists(loader->packagePath())) << "the package is deleted";
    EXPECT_FALSE(fs::exists(dataDir.path + "/plugins.staging"));
    EXPECT_FALSE(loader->isUpdateNeeded());
}

// The installed library is recorded with its signed hash, and the call code loads the served test
// plug-in from there; a refused download leaves the record of the working plug-in.
TEST_F(VirtualBackground, TheInstalledPluginIsRecordedAsVerifiedAndLoads)
{
    TKE::Conf::VBPlugin::Verified verified;
    ASSERT_EQ(load(), VirtualBackgroundLoader::Done);
    ASSERT_TRUE(TKE::Conf::VBPlugin::get(verified));
    EXPECT_EQ(verified.library, dataDir.path + "/plugins/virtual_background/bin/bg_separator.so");
    EXPECT_EQ(verified.model, dataDir.path + "/plugins/virtual_background/models/model_i420.xml");
    std::string bytes = readFile(verified.library);
    // The recorded hash is compared with one computed from the file on disk, so record and
    // installed library are shown to agree.
    EXPECT_EQ(verified.sha256, TKD::PluginManifest::sha256Hex(bytes));
    auto vb = TKE::Conf::VirtualBackground::create();
    EXPECT_TRUE(vb->init()) << "the served library is the test plug-in";
    vb->destroy();

    plugins->setFault(Fault::BadSignature);
    ASSERT_EQ(load(), VirtualBackgroundLoader::Failed);
    TKE::Conf::VBPlugin::Verified after;
    ASSERT_TRUE(TKE::Conf::VBPlugin::get(after));
    EXPECT_EQ(after.sha256, verified.sha256);
    // The record is reached through static functions and outlives this fixture, so it is cleared
    // for the tests that follow.
    TKE::Conf::VBPlugin::clear();
}

TEST_F(VirtualBackground, RefusedPackagesFailAndKeepTheWorkingPlugin)
{
    // A good installation comes first, so each refusal below has a working plug-in that it must
    // leave alone.
    ASSERT_EQ(load(), VirtualBackgroundLoader::Done);
    const std::string working = installedVersion();
    struct Case {
        const char* name;
        Fault fault;
        const char* key; // null: devservice's
        const char* log;
    };
    // A key of 32 bytes has 64 hex digits. otherKey has that form and fails only at the signature,
    // shortKey has 62 digits or 31 bytes, and notHex has 64 characters whose last one is no hex
    // digit. The table below points into these strings, so they must outlive it.
    const std::string otherKey(64, 'a'), shortKey(62, 'a'), notHex = std::string(63, 'a') + "g";
    const Case cases[] = {
        {"bad signature", Fault::BadSignature, nullptr, "the signature does not match"},
        {"truncated zip", Fault::TruncatedZip, nullptr, "cannot unpack"},
        {"version 0.0.1", Fault::OldVersion, nullptr, "too old 0.0.1"},
        {"no key set", Fault::None, "", "no public key is set"},
        {"another key", Fault::None, otherKey.c_str(), "package refused"},
        {"short key", Fault::None, shortKey.c_str(), "not 32 bytes in hex"},
        {"key not hex", Fault::None, notHex.c_str(), "not 32 bytes in hex"},
        {"a file the manifest does not vouch for", Fault::WrongHash, nullptr,
         "the hash of virtual_background/bin/bg_separator.so differs"},
        {"a downgrade to 0.0.2", Fault::LowerVersion, nullptr, "version 0.0.2 is below the installed 0.0.3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is shared by the rows, and two of them expect the same text; without clearing, a
        // message of an earlier row could satisfy a later one.
        LogCapture::get().clear();
        plugins->setFault(c.fault);
        // A null key picks the host's own, any other is handed on as it stands.
        makeLoader(c.key ? std::string(c.key) : plugins->publicKeyHex());
        EXPECT_EQ(load(), VirtualBackgroundLoader::Failed);
        EXPECT_TRUE(LogCapture::get().has(Log::FLT, c.log));
        EXPECT_EQ(installedVersion(), working);
        EXPECT_TRUE(fs::is_regular_file(dataDir.path + "/plugins/virtual_background/img/office.jpg"));
        EXPECT_FALSE(fs::exists(dataDir.path + "/plugins.staging"));
        // A loader of another key (or none) does not take the plug-in signed with devservice's.
        const bool sameKey = c.key == nullptr;
        // What counts here is the loader's key and not the refused package: with the host's key
        // the installed plug-in is still valid, with another key the same untouched files are not
        // accepted and an update is needed.
        EXPECT_EQ(loader->isUpdateNeeded(), !sameKey);
        EXPECT_EQ(tkd_vbl_isPluginValid(), sameKey ? 1 : 0);
        EXPECT_EQ(VirtualBackgroundLoader::pluginAvailable(), sameKey);
        EXPECT_EQ(retries(), 0u) << "a failure without retry stays Failed";
    }
}

// A signed but older package is refused also once the plug-in was removed: the highest installed
// version stays.
TEST_F(VirtualBackground, ADowngradeIsRefusedAlsoAfterThePluginWasRemoved)
{
    ASSERT_EQ(load(), VirtualBackgroundLoader::Done);
    loader->postCancel();
    ASSERT_TRUE(pumpMainUntil([&] { return loader->state() == VirtualBackgroundLoader::Idle; }));
    // Cancelling has removed the whole folder, so the 0.0.3 named in the refusal below must come
    // from a record kept outside of it, one that a new loader finds again.
    ASSERT_FALSE(fs::exists(dataDir.path + "/plugins"));
    plugins->setFault(Fault::LowerVersion);
    makeLoader(plugins->publicKeyHex());
    EXPECT_EQ(load(), VirtualBackgroundLoader::Failed);
    EXPECT_TRUE(LogCapture::get().has(Log::FLT, "version 0.0.2 is below the installed 0.0.3"));
    EXPECT_FALSE(fs::exists(dataDir.path + "/plugins/virtual_background/info.json"));
    // Only a lower version is refused: 0.0.2 against 0.0.3 failed above, while 0.0.3 against 0.0.3
    // passes.
    plugins->setFault(Fault::None);
    makeLoader(plugins->publicKeyHex());
    EXPECT_EQ(load(), VirtualBackgroundLoader::Done) << "the same version again is no downgrade";
}

// The package is read once: what is unpacked are the checked bytes, not the file on disk, which
// here holds another (signed, older) package.
TEST_F(VirtualBackground, UnpacksTheBytesItCheckedNotTheFileAgain)
{
    const std::string good = plugins->package(Fault::None);
    const std::string older = plugins->package(Fault::OldVersion);
    // Opening an output stream creates no folders, so the one for the package has to exist first.
    fs::create_directories(dataDir.path + "/tmp");
    // The older package carries a correct signature of its own, so a loader that opened this file
    // again would not stumble over the signature; the installed version would give it away.
    std::ofstream(loader->packagePath(), std::ios::binary) << older;
    std::ofstream(loader->packagePath() + ".sig", std::ios::binary) << plugins->signature(older);
    // The test's thread is the main thread.
    EXPECT_TRUE(loader->installPackage(good, plugins->signature(good)));
    EXPECT_NE(installedVersion().find("0.0.3"), std::string::npos) << installedVersion();
    std::string error;
    EXPECT_TRUE(loader->checkInstalled(error)) << error;
}

// After the installation, a changed, added or removed file is no longer the signed plug-in: it
// is not valid, not available, and an update is needed.
TEST_F(VirtualBackground, InstalledFilesThatDifferFromTheSignedManifestAreRefused)
{
    const std::string dir = dataDir.path + "/plugins/virtual_background";
    struct Case {
        const char* name;
        std::function<void()> change;
        const char* error;
    };
    // The signature covers the manifest's bytes, and the manifest covers the other files. So a
    // changed file shows up by its hash, an extra one as unlisted and a deleted one as missing,
    // while a single blank added to the manifest, which means nothing in JSON, already breaks the
    // signature.
    const Case cases[] = {
        {"a changed library", [&] { std::ofstream(dir + "/bin/bg_separator.so") << "other code"; },
         "the hash of virtual_background/bin/bg_separator.so differs"},
        {"a changed info.json", [&] { std::ofstream(dir + "/info.json") << R"({"version":"9.9.9"})"; },
         "the hash of virtual_background/info.json differs"},
        {"an added library", [&] { std::ofstream(dir + "/libextra.so") << "more code"; },
         "unlisted virtual_background/libextra.so"},
        {"a removed picture", [&] { fs::remove(dir + "/img/beach.jpg"); }, "missing virtual_background/img/beach.jpg"},
        {"a changed manifest", [&] { std::ofstream(dir + "/manifest.json", std::ios::app) << " "; },
         "the signature does not match"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeLoader(plugins->publicKeyHex());
        // Each row installs afresh, so the damage done by the row before is repaired and only its
        // own change is judged.
        ASSERT_EQ(load(), VirtualBackgroundLoader::Done);
        std::string error;
        // Passing here, before the change, proves that the error found afterwards stems from the
        // change.
        ASSERT_TRUE(loader->checkInstalled(error)) << error;
        c.change();
        // A new loader over the changed files plays the next start, so the verdict comes from the
        // disk and not from the load that installed them.
        makeLoader(plugins->publicKeyHex());
        EXPECT_TRUE(loader->isUpdateNeeded());
        EXPECT_FALSE(loader->isPluginValid());
        EXPECT_FALSE(VirtualBackgroundLoader::pluginAvailable());
        EXPECT_FALSE(loader->checkInstalled(error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST_F(VirtualBackground, CancelDuringADownloadGoesIdleAndRemovesThePlugins)
{
    ASSERT_EQ(load(), VirtualBackgroundLoader::Done);
    // The host keeps the answer to the package request back, so the load stays in Downloading
    // while the test looks at it and cancels.
    host->hold(DevService::Content::Plugins::kPackagePath);
    // The first load has made requests already, so the new one is recognised by the count rising
    // above this number.
    const size_t seen = host->requests().size();
    tkd_vbl_startLoad();
    ASSERT_TRUE(host->waitForRequests(seen + 1, std::chrono::seconds(20)));
    EXPECT_EQ(tkd_vbl_state(), VirtualBackgroundLoader::Downloading);
    EXPECT_EQ(tkd_vbl_isLoading(), 1);
    EXPECT_FALSE(VirtualBackgroundLoader::pluginAvailable()) << "a download clears it";
    tkd_vbl_cancelLoading();
    ASSERT_TRUE(pumpMainUntil([&] { return tkd_vbl_state() == VirtualBackgroundLoader::Idle; }));
    EXPECT_FALSE(fs::exists(dataDir.path + "/plugins"));
    EXPECT_EQ(tkd_vbl_isPluginValid(), 0);
    // A late result of the cancelled download would arrive as a task on the main thread, so the
    // tasks are run before the state is read once more.
    app->runMain();
    EXPECT_EQ(tkd_vbl_state(), VirtualBackgroundLoader::Idle) << "the cancelled download reports nothing";
}

TEST_F(VirtualBackground, ASecondStartReplacesTheRunningDownload)
{
    const std::string zip = DevService::Content::Plugins::kPackagePath;
    host->hold(zip);
    tkd_vbl_startLoad();
    ASSERT_TRUE(host->waitForRequests(1, std::chrono::seconds(20)));
    // The hold ends only after the first request has reached the host, so the first download is
    // surely under way when the second start comes.
    host->hold(zip, false);
    tkd_vbl_startLoad();
    ASSERT_TRUE(pumpMainUntil([&] { return tkd_vbl_state() == VirtualBackgroundLoader::Done; }));
    // Two requests show that the second start downloads anew and does not join the first.
    EXPECT_EQ(host->count(zip), 2u);
    // State 5 is Failed, so this line would mean that the end of the replaced download was taken
    // for the result of the new one.
    EXPECT_FALSE(LogCapture::get().has(Log::DG3, "setState 1 -> 5")) << "the replaced download reports nothing";
    EXPECT_TRUE(fs::is_regular_file(dataDir.path + "/plugins/virtual_background/info.json"));
}

TEST_F(VirtualBackground, RetriesAfterItsDelayUntilSuccess)
{
    // The host answers the package request once with 503, so the retry meets a working host.
    host->fail(DevService::Content::Plugins::kPackagePath, 1, 503);
    EXPECT_EQ(load(true), VirtualBackgroundLoader::Failed);
    // The state is Failed between two tries, while this flag stays 1 until a try succeeds; it
    // tells a pending retry from a final failure.
    EXPECT_EQ(tkd_vbl_isLoadingTillSuccess(), 1);
    ASSERT_TRUE(pumpMainUntil([&] { return retries() == 1; }));
    std::function<void()> fire;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // 300000 milliseconds are five minutes; as the hook only records them, the test does not
        // have to wait.
        EXPECT_EQ(m_retries[0].first, 300000u);
        fire = m_retries[0].second;
    }
    app->runMain();
    EXPECT_EQ(tkd_vbl_state(), VirtualBackgroundLoader::Failed) << "nothing before the timer fires";
    // The test plays the timer here and hands the callback to the engine thread instead of calling
    // it on its own.
    TKE::EngineThread::instance()->post(fire);
    ASSERT_TRUE(pumpMainUntil([&] { return tkd_vbl_state() == VirtualBackgroundLoader::Done; }));
    EXPECT_EQ(tkd_vbl_isLoadingTillSuccess(), 0);
    // Still one, so the successful try asked for no further retry.
    EXPECT_EQ(retries(), 1u);
}

TEST_F(VirtualBackground, InstalledVersionDecidesTheUpdateAtStart)
{
    // The two expectations are not opposites. Where no version can be read, because info.json is
    // missing or cut off, nothing needs an update and nothing is valid, so both are false.
    struct Case {
        const char* json; // null: no info.json
        bool needed;
        bool valid;
    };
    // A plug-in put there by hand has no signed manifest: recent enough or not, it is replaced.
    const Case cases[] = {
        {nullptr, false, false},
        {R"({"version":"0.0.1"})", true, false},
        {R"({"version":"0.0.2"})", true, false},
        {R"({"version":"0.0.3"})", true, false},
        {R"({"version":"0.1.0"})", true, false},
        {R"({"version":"1.0.0"})", true, false},
        {R"({"version":)", false, false},
    };
    const std::string dir = dataDir.path + "/plugins/virtual_background";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json ? c.json : "none");
        // Each row starts without the folder, so no info.json of an earlier row is left for the
        // row that has none.
        fs::remove_all(dataDir.path + "/plugins");
        if (c.json) {
            fs::create_directories(dir);
            std::ofstream(dir + "/info.json") << c.json;
        }
        makeLoader(plugins->publicKeyHex());
        EXPECT_EQ(loader->isUpdateNeeded(), c.needed);
        EXPECT_EQ(loader->isPluginValid(), c.valid);
        EXPECT_EQ(loader->state(), VirtualBackgroundLoader::Idle) << "nothing downloads by itself";
    }
    // The signed plug-in, installed, is valid at the next start.
    fs::remove_all(dataDir.path + "/plugins");
    ASSERT_EQ(load(), VirtualBackgroundLoader::Done);
    // Only a new loader can show that the validity is found again from the files alone, without
    // the memory of having installed them.
    makeLoader(plugins->publicKeyHex());
    EXPECT_FALSE(loader->isUpdateNeeded());
    EXPECT_TRUE(loader->isPluginValid());
}

} // namespace
