// Bounds of a load against raw loopback origins: deadlines, body sizes, the version check of a
// resumed download, and the address and scheme rules of a peer-chosen URL.
#include "OriginFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <string>
#include <vector>

using namespace TestHTTP;

namespace {

// The script ignores the request's index and head. It holds its own copy of the response, so the
// argument may be a temporary.
ScriptedOrigin::Script always(const std::string& response)
{
    return [response](unsigned, const std::string&) { return response; };
}

// An origin that writes its bytes and then holds the connection open until released.
class StallingOrigin {
public:
    // Members are initialised in the order they are declared, so the future exists before origin
    // can run a handler. The handler holds its own copy of the shared future, and several
    // connections can wait on it at once.
    explicit StallingOrigin(std::string bytes)
        : released(release.get_future().share()), origin([bytes, r = released](RawOrigin::Peer& peer) {
              if (peer.readHead().empty()) return;
              peer.write(bytes);
              r.wait();
          })
    {}
    // Runs before the members are destroyed, so waiting handlers are let go before origin, the
    // last declared member, is taken down first. Nothing else may fulfil the promise: a second
    // set_value throws.
    ~StallingOrigin() { release.set_value(); }

    std::promise<void> release;
    std::shared_future<void> released;
    RawOrigin origin;
};

} // namespace

// Each case sets one deadline and passes 0 for the other, so the error text tells which of the two
// ended the request. The first origin stops in the middle of a header name, the second after 3 of
// 100 body bytes.
TEST_F(ScriptedOriginTest, DeadlinesEndRequestsThatTrickle)
{
    const struct {
        const char* name;
        std::string bytes;
        uint32_t headMs;
        uint32_t requestMs;
        const char* error;
    } cases[] = {
        {"head cut short", "HTTP/1.1 200 OK\r\nContent-Le", 100, 0, "Response head not complete within 100 ms"},
        {"body cut short", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nabc", 0, 150,
         "Request not complete within 150 ms"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StallingOrigin stall(c.bytes);
        auto l = makeRef<Collector>(loop);
        l->setIOTimeout(600); // the per-read time-out alone would wait ten minutes
        l->setHeadDeadline(c.headMs);
        l->setDeadline(c.requestMs);
        l->setURL(stall.origin.url("/slow"));
        l->run();
        // The 20 seconds lie far above both deadlines and far below the 600 second read time-out,
        // so a deadline that does not fire shows up here as a failed wait.
        ASSERT_TRUE(pumpUntil(
            loop, [&] { return l->finalState != 0; }, std::chrono::seconds(20)));
        EXPECT_EQ(l->finalState, ASIO::BaseHTTPLoader::Failed);
        EXPECT_EQ(l->errKind, ASIO::BaseHTTPLoader::TransportError);
        EXPECT_EQ(l->errCode, ASIO::Error::kIOTimeout);
        EXPECT_EQ(l->errText, c.error);
    }
}

// An announced length is only a claim by the server. 2147483648 is over the 20000000 cap and must
// fail by the header alone; the chunk size 7FFFFFFF is 2147483647 and must fail once its size line
// is read. 2147352576 passes the default bound, so that load goes on until the connection ends
// after "abc".
TEST_F(ScriptedOriginTest, BodyBoundFailsWithoutReservingTheAnnouncedSize)
{
    constexpr uint64_t kCap = 20 * 1000 * 1000;
    const struct {
        const char* name;
        std::string response;
        uint64_t cap; // 0: the loader's default
        const char* error;
    } cases[] = {
        {"2 GiB announced", "HTTP/1.1 200 OK\r\nContent-Length: 2147483648\r\n\r\nabc", kCap,
         "Response body too large (2147483648 bytes)"},
        {"chunk past the bound", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n7FFFFFFF\r\nabc",
         kCap, "Response body too large"},
        {"just under the default bound, cut short", "HTTP/1.1 200 OK\r\nContent-Length: 2147352576\r\n\r\nabc", 0,
         "End of file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedOrigin origin(always(c.response));
        auto l = makeRef<Collector>(loop);
        // With 0 the setter is not called at all, which leaves the loader's own default in force.
        if (c.cap) l->setMaxBodySize(c.cap);
        load(origin, l);
        EXPECT_EQ(l->finalState, ASIO::BaseHTTPLoader::Failed);
        EXPECT_EQ(l->errText, c.error);
        // Matters most for the last case: its length of nearly 2 GiB is accepted, yet the buffer
        // may only grow a limited step ahead of the bytes that have arrived.
        EXPECT_LE(l->getReadBuffer().getCapacity(), ASIO::BaseHTTPLoader::kMaxReserveAhead + 65536u);
    }
}

// The same 1000 byte body is sent in three framings against a bound of 500. The length header and
// the chunk size 3e8, which is 1000, give the size away early; the third response has neither, so
// only counting the bytes as they come can stop it.
TEST_F(ScriptedOriginTest, DownloadBoundFailsAndDeletesTheFile)
{
    const std::string body(1000, 'b');
    const struct {
        const char* name;
        std::string response;
    } cases[] = {
        {"announced", "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + body},
        {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3e8\r\n" + body + "\r\n0\r\n\r\n"},
        {"unannounced", "HTTP/1.1 200 OK\r\n\r\n" + body},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedOrigin origin(always(c.response));
        auto d = makeRef<Download>(loop, 256);
        d->setMaxBodySize(500);
        d->start(origin.url("/f"), target);
        ASSERT_TRUE(pumpUntil(loop, [&] { return d->finished(); }));
        EXPECT_EQ(d->downloadState, ASIO::HTTPDownloader::DownloadFailed);
        // Reads are made with a chunk of 256, so a second full one would reach 512. The bound must
        // hold for what is written, not just for the final verdict.
        EXPECT_LE(d->written, 500u);
        EXPECT_FALSE(std::filesystem::exists(target));
    }
}

namespace {

// Base 'A' gives the letters A to W and base 'a' gives a to w, so two versions differ at each
// position and a mixed file cannot equal either. The period of 23 also shows a wrong offset: byte
// 400 of the first is 'J' (400 % 23 is 9), not 'A'.
std::string version(char base)
{
    std::string s(1000, '\0');
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<char>(base + i % 23);
    return s;
}

// The length is fixed at 1000, so content must have that size. The caller passes the ETag with its
// quotes.
std::string whole(const std::string& content, const char* etag)
{
    return std::string("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nAccept-Ranges: bytes\r\nETag: ") + etag +
           "\r\n\r\n" + content;
}

// For from = 400 this announces bytes 400-999/1000 and a length of 600, followed by the content
// from byte 400 on. from must stay below 1000, or the unsigned subtraction and the range make no
// sense.
std::string rest(const std::string& content, const char* etag, size_t from)
{
    return "HTTP/1.1 206 Partial Content\r\nETag: " + std::string(etag) + "\r\nContent-Range: bytes " +
           std::to_string(from) + "-999/1000\r\nContent-Length: " + std::to_string(1000 - from) + "\r\n\r\n" +
           content.substr(from);
}

} // namespace

TEST_F(ScriptedOriginTest, ResumeContinuesOnlyTheSameVersion)
{
    const std::string v1 = version('A'), v2 = version('a');
    // Cuts 600 bytes off the end, which leaves the whole head and the first 400 body bytes. The
    // download therefore has to resume at 400.
    const std::string first = whole(v1, "\"v1\"").substr(0, whole(v1, "\"v1\"").size() - 600);
    const struct {
        const char* name;
        const char* resumedETag;
        const std::string& expected;
        size_t requests;
    } cases[] = {
        {"same ETag: stitched", "\"v1\"", v1, 2},
        {"changed ETag: whole new version", "\"v2\"", v2, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Request 0 gets the cut response and request 1 a partial one under the case's ETag. A
        // later request gets the whole file, which is needed only when the ETag has changed and
        // the 400 bytes on disk no longer fit.
        ScriptedOrigin origin([&](unsigned i, const std::string&) {
            if (i == 0) return first;
            const std::string& now = c.expected;
            return i == 1 ? rest(now, c.resumedETag, 400) : whole(now, c.resumedETag);
        });
        auto d = download(origin);
        EXPECT_EQ(d->downloadState, ASIO::HTTPDownloader::Complete) << d->lastText;
        EXPECT_TRUE(readFile(target) == c.expected);
        auto reqs = origin.requests();
        ASSERT_EQ(reqs.size(), c.requests);
        EXPECT_NE(reqs[1].find("\r\nRange: bytes=400-\r\n"), std::string::npos) << reqs[1];
        // Carries the ETag of the first response in both cases, since at this point the client
        // cannot know that the file has changed.
        EXPECT_NE(reqs[1].find("\r\nIf-Range: \"v1\"\r\n"), std::string::npos) << reqs[1];
        if (c.requests == 3) {
            // The third request must start afresh: a Range here would keep bytes of the old
            // version.
            EXPECT_EQ(reqs[2].find("Range:"), std::string::npos) << reqs[2];
        }
        std::filesystem::remove(target);
    }
}

// Request counts show where a refusal took place: 0 at the outer origin means that the load ended
// before a request was sent, while 1 there and 0 at the inner one means that the redirect was read
// but not followed.
TEST_F(ScriptedOriginTest, PeerPolicyRefusesPrivateAddressesAndPlainSchemes)
{
    const std::string ok = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
    ScriptedOrigin inner(always(ok));
    const std::string toInner =
        "HTTP/1.1 302 Found\r\nLocation: " + inner.url("/secret") + "\r\nContent-Length: 0\r\n\r\n";
    const struct {
        const char* name;
        std::string response;
        bool httpsOnly;
        bool trusted; // the URL's own origin is trusted
        uint32_t state;
        uint32_t kind;
        size_t outerRequests;
        size_t innerRequests;
    } cases[] = {
        {"trusted host", ok, false, true, ASIO::BaseHTTPLoader::Done, 0, 1, 0},
        {"redirect to 127.0.0.1",
         toInner,
         false,
         true,
         ASIO::BaseHTTPLoader::Failed,
         ASIO::BaseHTTPLoader::TransportError,
         1,
         0},
        {"loopback host not trusted",
         ok,
         false,
         false,
         ASIO::BaseHTTPLoader::Failed,
         ASIO::BaseHTTPLoader::TransportError,
         0,
         0},
        {"plain http",
         ok,
         true,
         true,
         ASIO::BaseHTTPLoader::Failed,
         ASIO::BaseHTTPLoader::ProtocolError,
         0,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // inner lives through all the cases and its list keeps growing, so each case counts from
        // where the last one ended.
        const size_t innerBefore = inner.requests().size();
        ScriptedOrigin outer(always(c.response));
        ASIO::HTTPPeerPolicy policy;
        policy.httpsOnly = c.httpsOnly;
        const std::string url = "http://localhost:" + std::to_string(outer.port) + "/avatar";
        // Trust is given to one origin, port included. The redirect's target has another port and
        // so is not covered by it.
        if (c.trusted) policy.trustedOrigins = {ASIO::HTTPPeerPolicy::originOf(url)};
        auto l = makeRef<Collector>(loop);
        l->setPeerPolicy(policy);
        l->setURL(url);
        l->run();
        ASSERT_TRUE(pumpUntil(loop, [&] { return l->finalState != 0; }));
        EXPECT_EQ(l->finalState, c.state) << l->errText;
        EXPECT_EQ(l->errKind, c.kind) << l->errText;
        EXPECT_EQ(outer.requests().size(), c.outerRequests);
        EXPECT_EQ(inner.requests().size() - innerBefore, c.innerRequests);
    }
}

TEST_F(ScriptedOriginTest, PeerPolicyOriginsHoldTheURLAndEveryRedirect)
{
    const std::string ok = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
    ScriptedOrigin inner(always(ok));
    const std::string toInner =
        "HTTP/1.1 302 Found\r\nLocation: " + inner.url("/file") + "\r\nContent-Length: 0\r\n\r\n";
    const struct {
        const char* name;
        std::string response;
        bool outerAllowed; // the outer origin is one of the policy's
        bool innerAllowed;
        uint32_t state;
        size_t outerRequests;
        size_t innerRequests;
    } cases[] = {
        {"its own origin", ok, true, false, ASIO::BaseHTTPLoader::Done, 1, 0},
        {"another origin", ok, false, true, ASIO::BaseHTTPLoader::Failed, 0, 0},
        {"redirect to another origin", toInner, true, false, ASIO::BaseHTTPLoader::Failed, 1, 0},
        {"redirect between allowed origins", toInner, true, true, ASIO::BaseHTTPLoader::Done, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t innerBefore = inner.requests().size();
        ScriptedOrigin outer(always(c.response));
        // Both origins are on loopback, trusted: only the origins tell them apart.
        ASIO::HTTPPeerPolicy policy;
        // The test servers speak plain http, which an httpsOnly policy refuses, as the test before
        // this one shows.
        policy.httpsOnly = false;
        policy.trustedOrigins = {ASIO::HTTPPeerPolicy::originOf(outer.url("/")),
                                 ASIO::HTTPPeerPolicy::originOf(inner.url("/"))};
        policy.originsOnly = true;
        if (c.outerAllowed) policy.origins.push_back(ASIO::HTTPPeerPolicy::originOf(outer.url("/")));
        if (c.innerAllowed) policy.origins.push_back(ASIO::HTTPPeerPolicy::originOf(inner.url("/")));
        auto l = makeRef<Collector>(loop);
        l->setPeerPolicy(policy);
        l->setURL(outer.url("/file"));
        l->run();
        ASSERT_TRUE(pumpUntil(loop, [&] { return l->finalState != 0; }));
        EXPECT_EQ(l->finalState, c.state) << l->errText;
        if (c.state == ASIO::BaseHTTPLoader::Failed) {
            // An untrusted address gives TransportError in the test above, so this kind shows that
            // the origin list, not the address rule, refused the URL.
            EXPECT_EQ(l->errKind, ASIO::BaseHTTPLoader::ProtocolError);
        }
        EXPECT_EQ(outer.requests().size(), c.outerRequests);
        EXPECT_EQ(inner.requests().size() - innerBefore, c.innerRequests);
    }
}
