/*
 * Runs the HTTPS server, its certificates and its SQLite store for real and checks what each
 * promises its callers. The server tests register routes or an upgrade handler, start the server
 * on a temporary folder and talk to it through a verified TLS client. The certificate and store
 * tests need no server: they open the objects directly, and two of them open the same folder or
 * file again to see what was kept. The crash test forks, so its writes happen in a child that dies
 * while the parent reads the result.
 */
#include "ServerTestSupport.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace {

using namespace ServerTest;

TEST(DevServiceServer, RoutesMatchSegmentsAndAnswerOverVerifiedTls)
{
    TempDir dir;
    DevService::Server s({dir.path});
    s.route("GET", "/time",
            [](const DevService::HttpRequest&, DevService::HttpResponse& r) { r.json(200, "{\"time\":1}"); });
    // The star takes one whole segment, which the handler finds in params; the query arrives
    // already split and decoded.
    s.route("PATCH", "/tallik/subscriptions/*", [](const DevService::HttpRequest& q, DevService::HttpResponse& r) {
        r.json(200,
               "{\"id\":\"" + q.params.at(0) + "\",\"body\":\"" + q.body + "\",\"a\":\"" + q.query.at("a") + "\"}");
    });
    s.start();
    Client c(s);
    auto r1 = c.request(http::verb::get, "/time");
    EXPECT_EQ(r1.result_int(), 200);
    EXPECT_EQ(r1.body(), "{\"time\":1}");
    // The path is split before it is decoded: a%2Fb stays one segment and reaches the handler as
    // a/b. Decoded first, it would be two segments and match no route.
    auto r2 = c.request(http::verb::patch, "/tallik/subscriptions/a%2Fb?a=x%20y", "z");
    EXPECT_EQ(r2.body(), "{\"id\":\"a/b\",\"body\":\"z\",\"a\":\"x y\"}");
    auto r3 = c.request(http::verb::get, "/tallik/subscriptions/1/extra");
    EXPECT_EQ(r3.result_int(), 404);
    // The path fits the PATCH route but the method doesn't, and that too is answered with 404.
    auto r4 = c.request(http::verb::get, "/tallik/subscriptions/1");
    EXPECT_EQ(r4.result_int(), 404);
    // Two answered and two unmatched requests: a 404 counts as served.
    EXPECT_EQ(s.requestsServed(), 4u);
}

TEST(DevServiceServer, UpgradeAnswers101WithAcceptAndHandsOverTheBytesBehindTheHead)
{
    TempDir dir;
    DevService::Server s({dir.path});
    std::promise<std::string> got;
    s.upgrade("/talk", [&got](std::shared_ptr<DevService::UpgradedStream> up) {
        got.set_value(up->leftover + "|" + up->request.path);
    });
    s.start();
    Client c(s);
    // RAW goes out in the same write as the head, so the server may read it along with the head.
    // Those bytes must reach the handler as leftover or the upgraded protocol would lose its
    // beginning.
    std::string req = "GET /talk HTTP/1.1\r\nHost: localhost\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                      "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\nRAW";
    asio::write(c.stream, asio::buffer(req));
    asio::streambuf sb;
    asio::read_until(c.stream, sb, "\r\n\r\n");
    std::string head(asio::buffers_begin(sb.data()), asio::buffers_end(sb.data()));
    EXPECT_NE(head.find("HTTP/1.1 101"), std::string::npos);
    // WebSocket derives this value from the key in the request, so a fixed key has one right
    // answer.
    EXPECT_NE(head.find("Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo="), std::string::npos);
    auto fut = got.get_future();
    // A handler that is never called fails the test here; a plain get() would block for good.
    ASSERT_EQ(fut.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(fut.get(), "RAW|/talk");
}

TEST(DevServiceServer, CertificatesAreKeptAcrossRestarts)
{
    TempDir dir;
    {
        DevService::CertAuthority ca(dir.path);
        EXPECT_TRUE(ca.created());
        for (const char* key : {"/ca.key", "/server.key"}) {
            struct stat st {};
            ASSERT_EQ(::stat((dir.path + key).c_str(), &st), 0);
            // Private keys may be read and written by the owner alone.
            EXPECT_EQ(st.st_mode & 0777, 0600u) << key;
        }
    }
    DevService::CertAuthority again(dir.path);
    EXPECT_FALSE(again.created());
}

TEST(DevServiceStore, ParametersAreBoundNotPasted)
{
    DevService::Store st(":memory:");
    st.execScript("CREATE TABLE u(name TEXT, n INTEGER)");
    // Pasted into the statement, the quote would end the literal and the rest would run as SQL.
    std::string evil = "x'); DROP TABLE u; --";
    st.exec("INSERT INTO u(name, n) VALUES(?, ?)", {evil, int64_t(5)});
    auto rows = st.query("SELECT name, n FROM u WHERE n = ?", {int64_t(5)});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(DevService::Store::text(rows[0][0]), evil);
    EXPECT_EQ(DevService::Store::integer(rows[0][1]), 5);
}

// A process that dies right after its commits returns (no close, no checkpoint) loses none of them.
TEST(DevServiceStore, CommitsOutliveACrashOfTheProcess)
{
    TempDir dir;
    const std::string path = dir.path + "/store.sqlite";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        DevService::Store st(path);
        st.execScript("CREATE TABLE m(n INTEGER)");
        // Each insert is a transaction of its own, so there are 50 separate commits to lose.
        for (int64_t i = 0; i < 50; ++i) st.transaction([&] { st.exec("INSERT INTO m(n) VALUES(?)", {i}); });
        // Ends the child by a signal without running the destructor of st, so the store is never
        // closed.
        std::abort();
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Shows that the child died by a signal, as abort makes it, and did not exit in the ordinary
    // way with its store closed.
    ASSERT_TRUE(WIFSIGNALED(status));
    DevService::Store st(path);
    auto rows = st.query("SELECT count(*), sum(n) FROM m");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(DevService::Store::integer(rows[0][0]), 50);
    // The sum of 0 to 49 is 1225; together with the count it shows that no row is missing or
    // doubled.
    EXPECT_EQ(DevService::Store::integer(rows[0][1]), 49 * 50 / 2);
}

// Statements are kept prepared: each use binds afresh, survives a failed use and sees schema changes.
TEST(DevServiceStore, AStatementUsedAgainBindsAfreshAndFollowsTheSchema)
{
    DevService::Store st(":memory:");
    st.execScript("CREATE TABLE u(name TEXT UNIQUE, n INTEGER)");
    const std::string insert = "INSERT INTO u(name, n) VALUES(?, ?)";
    st.exec(insert, {std::string("a"), int64_t(1)});
    st.exec(insert, {std::string("b")}); // n left unbound: NULL, not the 1 of the last use
    // Breaks the UNIQUE rule on name. The kept statement must be usable again after the error,
    // which the next insert proves.
    EXPECT_THROW(st.exec(insert, {std::string("a"), int64_t(2)}), std::runtime_error);
    st.exec(insert, {std::string("c"), int64_t(3)});
    const std::string all = "SELECT * FROM u ORDER BY name";
    auto rows = st.query(all);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(std::holds_alternative<std::nullptr_t>(rows[1][1]));
    EXPECT_EQ(DevService::Store::integer(rows[2][1]), 3);
    st.execScript("ALTER TABLE u ADD COLUMN m INTEGER DEFAULT 7");
    rows = st.query(all);
    // The kept SELECT * was prepared with two columns and has to deliver the third one now.
    ASSERT_EQ(rows[0].size(), 3u);
    EXPECT_EQ(DevService::Store::integer(rows[0][2]), 7);
    int n = 0;
    // Only row b has a NULL in n, so one row changes.
    st.transaction([&] { n = st.exec("UPDATE u SET m = ? WHERE n IS NULL", {int64_t(8)}); });
    EXPECT_EQ(n, 1);
    // The exception must pass through transaction() to the caller and undo the update on its way.
    EXPECT_THROW(st.transaction([&] {
        st.exec("UPDATE u SET m = 9");
        throw std::runtime_error("undo");
    }),
                 std::runtime_error);
    EXPECT_EQ(st.query("SELECT COUNT(*) FROM u WHERE m = 9")[0][0], DevService::Store::Value(int64_t(0)));
}

} // namespace
