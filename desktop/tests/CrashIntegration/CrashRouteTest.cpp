#include "Crash/Uploader.h"

#include "ASIO/EventLoop.h"
#include "ASIO/HTTPLoader.h"
#include "Crash/Database.h"
#include "DevService/Crash/Module.h"
#include "DevService/Server.h"
#include "SSL/SSLEngine.h"
#include "TestSupport/Pump.h"
#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using Mode = DevService::Crash::Module::Mode;

namespace {

const std::string kToken(64, 'e');

class Get : public ASIO::HTTPLoader {
public:
    explicit Get(ASIO::EventLoop& l) : HTTPLoader(l, nullptr, 4096) {}
    void onStateChanged() override { finished = isFinished(); }
    void onError(uint32_t, int32_t code, const std::string&) override { errorCode = code; }
    std::string text() const
    {
        return std::string(reinterpret_cast<const char*>(readBuffer.data()), readBuffer.size());
    }
    bool finished = false;
    int32_t errorCode = 0;
};

// A crash-report service on an ephemeral port and one report folder made by hand.
class CrashRoute : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(serviceDir.empty() || reportDir.empty());
        DevService::Server::Options o;
        o.dataDir = serviceDir;
        server = std::make_unique<DevService::Server>(o);
        DevService::Crash::Settings s;
        s.port = 0;
        s.token = kToken;
        s.maxBytes = 64 * 1024;
        crash = DevService::Crash::install(*server, s);
        ASSERT_TRUE(crash);
        SSLEngine::instance()->addTrustedCAFile(server->certs().caCertPath());
        fs::create_directories(reportDir + "/attachments");
        std::ofstream(reportDir + "/minidump.tkd") << "TKDUMP01 body";
        std::ofstream(reportDir + "/attachments/tallik-app.log") << "log text\n";
        std::string error;
        ASSERT_TRUE(Crash::Database::writeAnnotations(reportDir, {{"app_name", "Tallik"}, {"token", "not kept"}},
                                                      error));
    }
    void TearDown() override
    {
        crash.reset();
        server.reset();
    }
    std::string get(const std::string& path)
    {
        ASIO::EventLoop loop(false);
        auto g = makeRef<Get>(loop);
        g->setURL(crash->url() + path);
        g->run();
        EXPECT_TRUE(TestSupport::pumpUntil(loop, [&] { return g->finished; }));
        return g->errorCode ? "error " + std::to_string(g->errorCode) : g->text();
    }

    TestSupport::TempDir serviceTmp{"desktop-route"}, reportTmp{"desktop-report"};
    std::string serviceDir = serviceTmp.path, reportDir = reportTmp.path;
    std::unique_ptr<DevService::Server> server;
    std::shared_ptr<DevService::Crash::Module> crash;
};

} // namespace

TEST_F(CrashRoute, StoresThePartsAndShowsThemInTheTestView)
{
    Crash::Uploader::Result r = Crash::Uploader::upload(crash->url(), kToken, reportDir);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.body, "report-1");
    ASSERT_EQ(crash->reports().size(), 1u);

    // Stored by index with a manifest; the token is not among them.
    std::ifstream in(serviceDir + "/crash-reports/report-1/manifest.json");
    nlohmann::json manifest = nlohmann::json::parse(in);
    std::vector<std::string> names;
    for (const auto& p : manifest) {
        names.push_back(p["name"]);
        EXPECT_EQ(fs::status(serviceDir + "/crash-reports/report-1/" + p["file"].get<std::string>()).permissions(),
                  fs::perms::owner_read | fs::perms::owner_write);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"app_name", "upload_file_minidump", "tallik-app.log"}));

    // The test view wants the upload token too.
    const std::string token = "?token=" + kToken;
    nlohmann::json list = nlohmann::json::parse(get("/crash/reports" + token));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]["id"], "report-1");
    EXPECT_EQ(list[0]["parts"].size(), 3u);
    EXPECT_EQ(get("/crash/reports/report-1/tallik-app.log" + token), "log text\n");
    EXPECT_EQ(get("/crash/reports/report-1/upload_file_minidump" + token), "TKDUMP01 body");
    EXPECT_EQ(get("/crash/reports/report-1/token" + token), "error 404");
    for (const std::string& path :
         {std::string("/crash/reports"), std::string("/crash/reports/report-1/tallik-app.log"),
          "/crash/reports?token=" + std::string(64, 'f')})
        EXPECT_EQ(get(path), "error 403") << path;
    // Reports are read from disk: a new service on the same folder lists them and numbers on.
    crash.reset();
    DevService::Crash::Settings s;
    s.port = 0;
    s.token = kToken;
    s.maxBytes = 64 * 1024;
    crash = DevService::Crash::install(*server, s);
    ASSERT_TRUE(crash);
    ASSERT_EQ(crash->reports().size(), 1u);
    EXPECT_EQ(crash->reports()[0].part("tallik-app.log")->data, "log text\n");
    Crash::Uploader::Result again = Crash::Uploader::upload(crash->url(), kToken, reportDir);
    ASSERT_TRUE(again.ok) << again.error;
    EXPECT_EQ(again.body, "report-2");
}

TEST_F(CrashRoute, KnobsAndLimitsDecideTheAnswer)
{
    const struct {
        const char* what;
        Mode mode;
        std::string token;
        size_t dumpBytes;
        uint32_t status;
        size_t stored;
    } cases[] = {
        {"dropped", Mode::Drop, kToken, 10, 200, 0},
        {"refused", Mode::Refuse, kToken, 10, 503, 0},
        {"token one byte off", Mode::Accept, std::string(63, 'e') + "f", 10, 403, 0},
        {"no token", Mode::Accept, "", 10, 403, 0},
        {"too large", Mode::Accept, kToken, 70 * 1024, 413, 0},
        {"taken", Mode::Accept, kToken, 10, 200, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        crash->setMode(c.mode);
        std::ofstream(reportDir + "/minidump.tkd") << std::string(c.dumpBytes, 'd');
        Crash::Uploader::Result r = Crash::Uploader::upload(crash->url(), c.token, reportDir);
        // The service answers 413 from the length and closes while the body is still going out:
        // the sender may see the reset before the answer. Either way nothing is taken.
        if (c.status == 413 && r.status == 0)
            EXPECT_FALSE(r.error.empty());
        else
            EXPECT_EQ(r.status, c.status) << r.error;
        EXPECT_EQ(r.ok, c.status == 200);
        EXPECT_EQ(crash->reports().size(), c.stored);
    }
}
