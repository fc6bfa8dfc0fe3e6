// The virtual-background plug-in loader against the content host's signed package: install
// through every state, refused packages that leave the working plug-in in place, cancel, the
// retry after its delay, and the installed version check.
#include "TKD/VirtualBackgroundLoader.h"
#include "UxTestSupport/ContentApp.h"

#include <gtest/gtest.h>

#include "TKE/EngineThread.h"

#include <mutex>

using namespace UxTest;
using TKD::VirtualBackgroundLoader;
using Fault = DevService::Content::Plugins::Fault;
namespace fs = std::filesystem;

namespace {

class VirtualBackground : public ContentApp {
protected:
    void SetUp() override
    {
        ContentApp::SetUp();
        makeLoader(plugins->publicKeyHex());
    }
    void TearDown() override
    {
        if (loader) {
            loader->postCancel();
            pumpMainUntil([&] { return loader->state() == VirtualBackgroundLoader::Idle; });
            stopLoader();
        }
        ContentApp::TearDown();
    }
    void makeLoader(const std::string& key)
    {
        stopLoader();
        VirtualBackgroundLoader::Settings s;
        s.webSiteURL = server->baseUrl() + "/";
        s.publicKeyHex = key;
        s.schedule = [this](uint32_t ms, std::function<void()> fire) {
            std::lock_guard<std::mutex> lock(m_lock);
            m_retries.emplace_back(ms, std::move(fire));
        };
        loader = std::make_unique<VirtualBackgroundLoader>(dataDir.path, s);
        loader->isUpdateNeeded(); // as the application's start does
    }
    void stopLoader()
    {
        if (!loader)
            return;
        loader->stopOnEngine();
        loader.reset();
    }
    // Starts a load and runs the main thread until it ends (Done or Failed).
    int32_t load(bool tillSuccess = false)
    {
        loader->postStart(tillSuccess);
        pumpMainUntil([&] {
            int32_t s = loader->state();
            return s == VirtualBackgroundLoader::Done || s == VirtualBackgroundLoader::Failed;
        });
        return loader->state();
    }
    std::string installedVersion() const
    {
        return fileBytes(dataDir.path + "/plugins/virtual_background/info.json");
    }
    size_t retries()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_retries.size();
    }

    std::unique_ptr<VirtualBackgroundLoader> loader;
    std::mutex m_lock;
    std::vector<std::pair<uint32_t, std::function<void()>>> m_retries;
};

TEST_F(VirtualBackground, InstallsThroughDownloadingUnpackingInstallingToDone)
{
    EXPECT_EQ(loader->packageURL(), server->baseUrl() + "/desktopApp/app/plugins_win.zip") << "one slash";
    EXPECT_EQ(tkd_vbl_state(), 0);
    EXPECT_EQ(tkd_vbl_progress(), 0) << "no total yet";
    tkd_EString dir = tkd_vbl_pluginsDir();
    EXPECT_EQ(std::string(dir.ptr, static_cast<size_t>(dir.len)), dataDir.path + "/plugins");

    tkd_vbl_startLoad();
    ASSERT_TRUE(pumpMainUntil([&] { return tkd_vbl_state() == VirtualBackgroundLoader::Done; }));
    for (const char* step : {"setState 0 -> 1", "setState 1 -> 2", "setState 2 -> 3", "setState 3 -> 4"})
        EXPECT_TRUE(LogCapture::get().has(Log::DG3, step)) << step;
    EXPECT_EQ(tkd_vbl_isLoading(), 0);
    EXPECT_EQ(tkd_vbl_isPluginValid(), 1);
    EXPECT_EQ(tkd_vbl_progress(), 100);
    EXPECT_TRUE(VirtualBackgroundLoader::pluginAvailable());
    EXPECT_NE(installedVersion().find("0.0.3"), std::string::npos);
    EXPECT_TRUE(fs::is_regular_file(dataDir.path + "/plugins/virtual_background/img/beach.jpg"));
    EXPECT_FALSE(fs::exists(dataDir.path + "/plugins/virtual_background/_info.json"));
    EXPECT_FALSE(fs::exists(loader->packagePath())) << "the package is deleted";
    EXPECT_FALSE(fs::exists(dataDir.path + "/plugins.staging"));
    EXPECT_FALSE(loader->isUpdateNeeded());
}

TEST_F(VirtualBackground, RefusedPackagesFailAndKeepTheWorkingPlugin)
{
    ASSERT_EQ(load(), VirtualBackgroundLoader::Done);
    const std::string working = installedVersion();
    struct Case {
        const char* name;
        Fault fault;
        bool key;
        const char* log;
    };
    const Case cases[] = {
        {"bad signature", Fault::BadSignature, true, "the signature does not match"},
        {"truncated zip", Fault::TruncatedZip, true, "cannot unpack"},
        {"version 0.0.1", Fault::OldVersion, true, "too old 0.0.1"},
        {"no key set", Fault::None, false, "no public key is set"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture::get().clear();
        plugins->setFault(c.fault);
        makeLoader(c.key ? plugins->publicKeyHex() : std::string());
        EXPECT_EQ(load(), VirtualBackgroundLoader::Failed);
        EXPECT_TRUE(LogCapture::get().has(Log::FLT, c.log));
        EXPECT_EQ(installedVersion(), working);
        EXPECT_TRUE(fs::is_regular_file(dataDir.path + "/plugins/virtual_background/img/office.jpg"));
        EXPECT_FALSE(fs::exists(dataDir.path + "/plugins.staging"));
        EXPECT_FALSE(loader->isUpdateNeeded());
        EXPECT_EQ(tkd_vbl_isPluginValid(), 1);
        EXPECT_TRUE(VirtualBackgroundLoader::pluginAvailable());
        EXPECT_EQ(retries(), 0u) << "a failure without retry stays Failed";
    }
}

TEST_F(VirtualBackground, CancelDuringADownloadGoesIdleAndRemovesThePlugins)
{
    ASSERT_EQ(load(), VirtualBackgroundLoader::Done);
    host->hold(DevService::Content::Plugins::kPackagePath);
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
    app->runMain();
    EXPECT_EQ(tkd_vbl_state(), VirtualBackgroundLoader::Idle) << "the cancelled download reports nothing";
}

TEST_F(VirtualBackground, ASecondStartReplacesTheRunningDownload)
{
    const std::string zip = DevService::Content::Plugins::kPackagePath;
    host->hold(zip);
    tkd_vbl_startLoad();
    ASSERT_TRUE(host->waitForRequests(1, std::chrono::seconds(20)));
    host->hold(zip, false);
    tkd_vbl_startLoad();
    ASSERT_TRUE(pumpMainUntil([&] { return tkd_vbl_state() == VirtualBackgroundLoader::Done; }));
    EXPECT_EQ(host->count(zip), 2u);
    EXPECT_FALSE(LogCapture::get().has(Log::DG3, "setState 1 -> 5")) << "the replaced download reports nothing";
    EXPECT_TRUE(fs::is_regular_file(dataDir.path + "/plugins/virtual_background/info.json"));
}

TEST_F(VirtualBackground, RetriesAfterItsDelayUntilSuccess)
{
    host->fail(DevService::Content::Plugins::kPackagePath, 1, 503);
    EXPECT_EQ(load(true), VirtualBackgroundLoader::Failed);
    EXPECT_EQ(tkd_vbl_isLoadingTillSuccess(), 1);
    ASSERT_EQ(retries(), 1u);
    std::function<void()> fire;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        EXPECT_EQ(m_retries[0].first, 300000u);
        fire = m_retries[0].second;
    }
    app->runMain();
    EXPECT_EQ(tkd_vbl_state(), VirtualBackgroundLoader::Failed) << "nothing before the timer fires";
    TKE::EngineThread::instance()->post(fire);
    ASSERT_TRUE(pumpMainUntil([&] { return tkd_vbl_state() == VirtualBackgroundLoader::Done; }));
    EXPECT_EQ(tkd_vbl_isLoadingTillSuccess(), 0);
    EXPECT_EQ(retries(), 1u);
}

TEST_F(VirtualBackground, InstalledVersionDecidesTheUpdateAtStart)
{
    struct Case {
        const char* json; // null: no info.json
        bool needed;
        bool valid;
    };
    const Case cases[] = {
        {nullptr, false, false},
        {R"({"version":"0.0.1"})", true, false},
        {R"({"version":"0.0.2"})", false, true},
        {R"({"version":"0.0.3"})", false, true},
        {R"({"version":"0.1.0"})", false, true},
        {R"({"version":"1.0.0"})", false, true},
        {R"({"version":)", false, false},
    };
    const std::string dir = dataDir.path + "/plugins/virtual_background";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json ? c.json : "none");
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
}

} // namespace
