// The issue tracker's second listener over TLS: Basic authorisation, the upload's media type and
// size limit, tokens, the issue's checks and its id, the knobs and the test view.
#include "DevService/Tracker/IssueTracker.h"

#include "ServerIntegration/ServerTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using DevService::Tracker::IssueKnob;
using DevService::Tracker::UploadKnob;
using Json = nlohmann::json;
namespace http = ServerTest::http;

struct IssueTrackerTest : ::testing::Test {
    void SetUp() override
    {
        server = std::make_unique<DevService::Server>(DevService::Server::Options{dir.path + "/service"});
        tracker = DevService::Tracker::install(*server);
        server->start();
        auth = DevService::Tracker::basicAuthorization(tracker->settings().user, tracker->settings().key);
    }
    void TearDown() override
    {
        server->stop();
        tracker.reset();
        server.reset();
    }
    // One request on a connection of its own to the tracker.
    http::response<http::string_body> post(const std::string& target, const std::string& type, std::string body,
                                           const std::string& authorization, bool chunked = false)
    {
        ServerTest::Client client(*server, ServerTest::Client::Opened);
        client.port = tracker->port();
        client.connect();
        client.stream.handshake(boost::asio::ssl::stream_base::client);
        http::request<http::string_body> req(http::verb::post, target, 11);
        req.set(http::field::host, "localhost");
        if (!type.empty()) req.set(http::field::content_type, type);
        if (!authorization.empty()) req.set(http::field::authorization, authorization);
        req.body() = std::move(body);
        if (chunked)
            req.chunked(true);
        else
            req.prepare_payload();
        http::write(client.stream, req);
        auto res = client.response();
        if (res) return *res;
        // No whole response: status 0.
        http::response<http::string_body> none;
        none.result(0u);
        return none;
    }
    std::string upload(const std::string& bytes)
    {
        auto res = post("/uploads.json", "application/octet-stream", bytes, auth);
        EXPECT_EQ(res.result_int(), 201u);
        return Json::parse(res.body())["upload"]["token"];
    }
    std::string issueWith(const std::vector<std::string>& tokens, int assignedTo = 6)
    {
        Json uploads = Json::array();
        for (const auto& t : tokens)
            uploads.push_back({{"token", t}, {"filename", "Logs.zip"}, {"content_type", "application/octet-stream"}});
        return Json{{"issue",
                     {{"subject", "User report"},
                      {"tracker_id", 1},
                      {"status_id", 1},
                      {"assigned_to_id", assignedTo},
                      {"priority_id", 2},
                      {"project_id", 1},
                      {"uploads", uploads}}}}
            .dump();
    }

    DevServiceTest::TempDir dir;
    std::unique_ptr<DevService::Server> server;
    std::shared_ptr<DevService::Tracker::IssueTracker> tracker;
    std::string auth;
};

TEST_F(IssueTrackerTest, AChunkedUploadIsHeldToTheLimitAsItStreams)
{
    tracker->setUploadLimit(1000);
    const struct {
        size_t bytes;
        unsigned status;
    } cases[] = {{500, 201}, {5000, 413}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        auto res = post("/uploads.json", "application/octet-stream", std::string(c.bytes, 'u'), auth, true);
        EXPECT_EQ(res.result_int(), c.status) << res.body();
    }
    ASSERT_EQ(tracker->uploads().size(), 1u);
    EXPECT_EQ(tracker->uploads()[0].bytes.size(), 500u);
}

TEST_F(IssueTrackerTest, UploadsAreRefusedWithoutTheirConditions)
{
    EXPECT_EQ(DevService::Tracker::basicAuthorization("Aladdin", "open sesame"), "Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==");
    struct Case {
        const char* name;
        std::string type;
        std::string authorization;
        size_t bytes;
        unsigned status;
    };
    tracker->setUploadLimit(100);
    const Case cases[] = {
        {"no authorisation", "application/octet-stream", "", 10, 401},
        {"wrong key", "application/octet-stream",
         DevService::Tracker::basicAuthorization(tracker->settings().user, "wrong"), 10, 401},
        {"not octet-stream", "image/png", auth, 10, 406},
        {"over the limit", "application/octet-stream", auth, 101, 413},
        {"at the limit", "application/octet-stream", auth, 100, 201},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto res = post("/uploads.json", c.type, std::string(c.bytes, 'x'), c.authorization);
        EXPECT_EQ(res.result_int(), c.status);
        if (c.status == 401) {
            EXPECT_EQ(res[http::field::www_authenticate], "Basic realm=\"Redmine API\"");
        }
    }
    ASSERT_EQ(tracker->uploads().size(), 1u);
    EXPECT_EQ(tracker->uploads()[0].bytes, std::string(100, 'x'));
}

TEST_F(IssueTrackerTest, AnIssueNamesKnownUnusedTokensAndGetsItsId)
{
    std::string first = upload(std::string("PK\x03\x04zip", 7));
    std::string second = upload("picture");
    EXPECT_EQ(first.rfind("1.", 0), 0u);

    auto wrongIds = post("/issues.json", "application/json", issueWith({first}, 5), auth);
    EXPECT_EQ(wrongIds.result_int(), 422u);
    EXPECT_NE(wrongIds.body().find("assigned_to_id is invalid"), std::string::npos);
    auto unknown = post("/issues.json", "application/json", issueWith({"9.feed"}), auth);
    EXPECT_EQ(unknown.result_int(), 422u);

    auto created = post("/issues.json", "application/json", issueWith({second, first}), auth);
    ASSERT_EQ(created.result_int(), 201u);
    EXPECT_EQ(Json::parse(created.body())["issue"]["id"], 57);
    auto again = post("/issues.json", "application/json", issueWith({first}), auth);
    EXPECT_EQ(again.result_int(), 422u);

    auto issues = tracker->issues();
    ASSERT_EQ(issues.size(), 1u);
    ASSERT_EQ(issues[0].uploads.size(), 2u);
    EXPECT_EQ(issues[0].uploads[0].bytes, "picture");
    EXPECT_EQ(issues[0].uploads[1].bytes, std::string("PK\x03\x04zip", 7));
}

TEST_F(IssueTrackerTest, KnobsScriptTheNextReplies)
{
    tracker->setNextUpload(UploadKnob::UploadNoToken);
    EXPECT_EQ(post("/uploads.json", "application/octet-stream", "x", auth).body(), "{\"upload\":{}}");
    tracker->setNextUpload(UploadKnob::Refuse413AfterBody);
    EXPECT_EQ(post("/uploads.json", "application/octet-stream", "x", auth).result_int(), 413u);
    // A 201 head whose body is cut short: no whole response arrives.
    tracker->setNextUpload(UploadKnob::HeadThenDrop);
    EXPECT_EQ(post("/uploads.json", "application/octet-stream", "x", auth).result_int(), 0u);

    const std::pair<IssueKnob, unsigned> issueCases[] = {
        {IssueKnob::Status401, 401}, {IssueKnob::Status403, 403}, {IssueKnob::Status404, 404},
        {IssueKnob::Status422, 422}, {IssueKnob::Status500, 500}, {IssueKnob::WithoutIssue, 201},
    };
    for (const auto& [knob, status] : issueCases) {
        tracker->setNextIssue(knob);
        std::string token = upload("bytes");
        auto res = post("/issues.json", "application/json", issueWith({token}), auth);
        EXPECT_EQ(res.result_int(), status);
        if (knob == IssueKnob::WithoutIssue) {
            EXPECT_EQ(res.body(), "{}");
        }
    }
    EXPECT_EQ(tracker->requestLog().front(), "POST /uploads.json");
    EXPECT_EQ(tracker->requestsEnded(), tracker->requestLog().size());
}

} // namespace
