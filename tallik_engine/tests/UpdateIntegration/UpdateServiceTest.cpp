#include "TKE/UpdateService.h"

#include "DevService/Server.h"
#include "DevService/WebApi/Module.h"
#include "SSL/SSLEngine.h"
#include "SubscriptionsTestUtil/EngineHarness.h"
#include "TKE/REST/RestUtil.h"
#include "TestSupport/ReadFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using TestUtil::LogCapture;
using TestUtil::pumpUntil;
using TestUtil::RecordingApp;
using TestUtil::TempDir;

namespace {

using TestSupport::readFile;

// Bytes that differ from position to position, so a misplaced resume shows.
std::string installerBytes(size_t n, uint32_t seed)
{
    std::string s(n, '\0');
    uint32_t x = seed;
    for (auto& c : s) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 16);
    }
    return s;
}

class UpdateServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestUtil::StderrLog::installFromEnv();
        DevService::WebApi::Settings st;
        st.printCodes = false;
        server = std::make_unique<DevService::Server>(DevService::Server::Options{data.path});
        api = DevService::WebApi::install(*server, st);
        server->start();
        ASSERT_TRUE(SSLEngine::instance()->addTrustedCAFile(server->certs().caCertPath()));
        app.version = Utils::Version(1, 0, 0);

        TKE::UpdateService::Options o;
        o.configURL = server->baseUrl() + "/config";
        o.webSiteURL = api->downloadBaseUrl();
        o.loop = &loop;
        o.downloadDir = downloads.path;
        o.downloadRetryDelayMs = 1;
        o.sessionUid = [] { return uint64_t(4711); };
        o.launcher = [this](const std::string& path, std::string& error) {
            launched.push_back(path);
            launchedBytes = readFile(path);
            error = launchError;
        };
        options = o;
    }
    void TearDown() override
    {
        service.reset();
        // Steps still queued release what they hold.
        pumpUntil(
            loop, [] { return false; }, std::chrono::milliseconds(50));
        server->stop();
        api.reset();
        server.reset();
    }

    TKE::UpdateService& make()
    {
        service = std::make_unique<TKE::UpdateService>(options);
        return *service;
    }
    // Runs a check and waits for its end.
    void check()
    {
        service->refresh();
        ASSERT_TRUE(pumpUntil(loop, [&] { return service->isHavePendingRequest(); }));
        ASSERT_TRUE(pumpUntil(loop, [&] { return !service->isHavePendingRequest(); }));
    }
    std::string newVersion() const
    {
        std::string v;
        service->getNewVersion(v);
        return v;
    }
    size_t downloadsOf(const std::string& name) const
    {
        size_t n = 0;
        for (const auto& line : api->requestLog()) n += line == "GET /desktopApp/app/" + name;
        return n;
    }

    TempDir data, downloads;
    RecordingApp app;
    ASIO::EventLoop loop{true};
    std::unique_ptr<DevService::Server> server;
    std::shared_ptr<DevService::WebApi::Module> api;
    TKE::UpdateService::Options options;
    std::unique_ptr<TKE::UpdateService> service;
    std::vector<std::string> launched;
    std::string launchedBytes;
    std::string launchError;
};

TEST_F(UpdateServiceTest, ChecksDownloadsVerifiesAndStarts)
{
    const std::string bytes = installerBytes(200000, 1);
    api->setUpdate("2.0.0", "TK_2.0.0.exe", bytes);
    auto& us = make();
    EXPECT_EQ(us.progress(), -1);
    check();
    EXPECT_EQ(newVersion(), "2.0.0");
    bool sawQuery = false;
    for (const auto& line : api->requestLog()) sawQuery |= line.rfind("GET /config", 0) == 0;
    EXPECT_TRUE(sawQuery);

    us.startUpdate();
    ASSERT_TRUE(pumpUntil(loop, [&] { return !launched.empty() || !app.errors().empty(); }));
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0], downloads.file("TK_2.0.0.exe"));
    EXPECT_TRUE(launchedBytes == bytes);
    EXPECT_FALSE(std::filesystem::exists(downloads.file("TK_2.0.0.exe.tmp")));
    EXPECT_EQ(us.progress(), 100);
    EXPECT_TRUE(us.isUpdating());
    EXPECT_FALSE(us.isUpdatingStable());
    EXPECT_TRUE(app.errors().empty());

    // Started: a second start is refused until the program ends.
    LogCapture::get().clear();
    us.startUpdate();
    ASSERT_TRUE(pumpUntil(loop, [] { return LogCapture::get().has(Log::WRN, "already have pending downloader"); }));
    EXPECT_EQ(launched.size(), 1u);
}

TEST_F(UpdateServiceTest, ResumesAfterADroppedConnection)
{
    const std::string bytes = installerBytes(300000, 2);
    api->setUpdate("2.1.0", "TK_2.1.0.exe", bytes);
    auto& us = make();
    check();
    // An existing file of the final name is replaced.
    std::ofstream(downloads.file("TK_2.1.0.exe")) << "old";
    api->dropNextDownloadAfter(120000);
    us.startUpdate();
    ASSERT_TRUE(pumpUntil(loop, [&] { return !launched.empty() || !app.errors().empty(); }));
    ASSERT_EQ(launched.size(), 1u) << (app.errors().empty() ? "" : app.errors()[0]);
    EXPECT_TRUE(launchedBytes == bytes);
    EXPECT_EQ(downloadsOf("TK_2.1.0.exe"), 2u);
    EXPECT_EQ(us.progress(), 100);
}

TEST_F(UpdateServiceTest, WrongChecksumIsRefusedAndResets)
{
    api->setUpdate("2.2.0", "TK_2.2.0.exe", installerBytes(50000, 3));
    api->overrideInstallerSha256(std::string(64, 'a'));
    auto& us = make();
    check();
    us.startUpdate();
    ASSERT_TRUE(pumpUntil(loop, [&] { return !app.errors().empty(); }));
    EXPECT_TRUE(launched.empty());
    EXPECT_EQ(app.errors()[0], "Update failed: Fail download update, try again later");
    EXPECT_FALSE(std::filesystem::exists(downloads.file("TK_2.2.0.exe")));
    EXPECT_FALSE(std::filesystem::exists(downloads.file("TK_2.2.0.exe.tmp")));
    EXPECT_EQ(us.progress(), -1);
    EXPECT_FALSE(us.isUpdating());

    // A corrected announcement downloads again.
    api->overrideInstallerSha256("");
    check();
    us.startUpdate();
    ASSERT_TRUE(pumpUntil(loop, [&] { return !launched.empty(); }));
}

TEST_F(UpdateServiceTest, ReplyWithoutUsableChecksumKeepsEarlierInfo)
{
    api->setUpdate("3.0.0", "TK_3.0.0.exe", installerBytes(1000, 4));
    auto& us = make();
    check();
    ASSERT_EQ(newVersion(), "3.0.0");
    LogCapture::get().clear();
    api->setUpdate("3.1.0", "TK_3.1.0.exe", installerBytes(1000, 5));
    api->overrideInstallerSha256("not-a-digest");
    check();
    EXPECT_EQ(newVersion(), "3.0.0");
    EXPECT_TRUE(LogCapture::get().has(Log::FLT, "fail parse response: installer checksum not found"));

    // "no_update" clears the announcement.
    api->overrideInstallerSha256("");
    api->setUpdate("", "", "");
    check();
    EXPECT_EQ(newVersion(), "");
    LogCapture::get().clear();
    us.startUpdate();
    ASSERT_TRUE(pumpUntil(loop, [] { return LogCapture::get().has(Log::FLT, "not have a update info [] []"); }));
    EXPECT_EQ(us.progress(), -1);
}

// The stable installer's fixed link on the service's web site needs no digest over https; a plain
// http link needs one, and a digest that is set is checked.
TEST_F(UpdateServiceTest, StableInstallerComesOverHttpsOrWithItsDigest)
{
    const std::string bytes = installerBytes(70000, 6);
    api->setStableInstaller(bytes);
    struct Case {
        const char* name;
        bool https;
        std::string digest;
        bool launches;
    };
    const Case cases[] = {
        {"http without a digest", false, "", false},
        {"https without a digest", true, "", true},
        {"https with its digest", true, TKE::REST::sha256Hex(bytes), true},
        {"https with another digest", true, TKE::REST::sha256Hex(bytes + "x"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        launched.clear();
        const size_t errors = app.errors().size();
        const size_t fetched = downloadsOf("TK_installer.exe");
        options.webSiteURL = c.https ? api->downloadBaseUrl() : "http://127.0.0.1:1";
        options.stableSha256 = c.digest;
        auto& us = make();
        us.startUpdateStable();
        if (c.launches) {
            ASSERT_TRUE(pumpUntil(loop, [&] { return !launched.empty(); }));
            EXPECT_EQ(launched[0], downloads.file("TK_installer.exe"));
            EXPECT_TRUE(launchedBytes == bytes);
            EXPECT_TRUE(us.isUpdatingStable());
            EXPECT_FALSE(us.isUpdating());
        } else {
            ASSERT_TRUE(pumpUntil(loop, [&] { return app.errors().size() > errors; }));
            EXPECT_TRUE(launched.empty());
            EXPECT_FALSE(us.isUpdatingStable());
            if (!c.https) {
                EXPECT_EQ(downloadsOf("TK_installer.exe"), fetched);
            }
        }
    }
}

TEST_F(UpdateServiceTest, FailedStartIsReportedAndAllowsAnotherTry)
{
    api->setUpdate("2.3.0", "TK_2.3.0.exe", installerBytes(5000, 7));
    launchError = "CreateProcess failed (2).\n";
    auto& us = make();
    check();
    us.startUpdate();
    ASSERT_TRUE(pumpUntil(loop, [&] { return !app.errors().empty(); }));
    EXPECT_EQ(app.errors()[0], "Update failed: Failed start updater");
    EXPECT_EQ(us.progress(), -1);
    EXPECT_FALSE(us.isUpdating());
    launchError.clear();
    us.startUpdate();
    ASSERT_TRUE(pumpUntil(loop, [&] { return launched.size() == 2; }));
}

TEST_F(UpdateServiceTest, SecondRefreshWhilePendingAndStopCancels)
{
    api->silenceNext(1);
    auto& us = make();
    LogCapture::get().clear();
    us.refresh();
    us.refresh();
    ASSERT_TRUE(pumpUntil(loop,
                          [] { return LogCapture::get().has(Log::WRN, "TKE:: have pending check update request"); }));
    EXPECT_TRUE(us.isHavePendingRequest());
    us.stop();
    ASSERT_TRUE(pumpUntil(loop, [&] { return !us.isHavePendingRequest(); }));
    // The cancelled check leaves no failure line behind.
    EXPECT_FALSE(LogCapture::get().has(Log::FLT, "check update failed"));
}

TEST_F(UpdateServiceTest, NetworkFailureOfTheDownloadIsReported)
{
    api->setUpdate("2.4.0", "TK_2.4.0.exe", installerBytes(1000, 8));
    auto& us = make();
    check();
    server->stop();
    api.reset();
    server.reset();
    us.startUpdate();
    ASSERT_TRUE(pumpUntil(loop, [&] { return !app.errors().empty(); }));
    EXPECT_EQ(app.errors()[0], "Update failed: Fail download update, check internet connection and try again");
    EXPECT_EQ(us.progress(), -1);
    // Restart a server so TearDown has one to stop.
    server = std::make_unique<DevService::Server>(DevService::Server::Options{data.path});
    api = DevService::WebApi::install(*server, {});
    server->start();
}

} // namespace
