// The HTTPS server under connections that stay quiet, bodies past the limit, large JSON bodies and
// a process out of descriptors.
#include "DevService/Storage/Module.h"
#include "DevService/WebApi/JsonReply.h"
#include "DevService/WebApi/Module.h"
#include "DevService/WebApi/OutsideHost.h"
#include "ServerTestSupport.h"

#include <boost/asio/error.hpp>
#include <boost/system/system_error.hpp>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <functional>
#include <thread>
#include <vector>

namespace {

using namespace ServerTest;

// Small limits; the idle limit only where a test waits for it.
DevService::Server::Options smallLimits(const std::string& dir, std::chrono::milliseconds idle = 60s)
{
    DevService::Server::Options o{dir};
    o.idleTimeout = idle;
    // Leaves room for the 221-byte JSON bodies the tests below send, so that only the body
    // declared as 104857600 bytes runs into this limit.
    o.maxBodyBytes = 1024;
    // Low enough that a body padded with 200 characters goes past it, while a two-byte {} stays
    // below and is left to the handler.
    o.inlineJsonBytes = 16;
    o.acceptBackoff = 10ms;
    return o;
}

// A started server with three routes. The default idle limit of 60 s is far above the 10 s that
// the client's bounded waits take, so a connection closed for being quiet can't pass for the
// behaviour a limits test looks for.
struct LimitsTest : ::testing::Test {
    explicit LimitsTest(std::chrono::milliseconds idle = 60s) : server(smallLimits(dir.path, idle))
    {
        server.route("GET", "/time",
                     [](const DevService::HttpRequest&, DevService::HttpResponse& r) { r.json(200, "{\"time\":1}"); });
        server.route("POST", "/echo", [](const DevService::HttpRequest& q, DevService::HttpResponse& r) {
            // When no object comes back the handler writes nothing itself; the broken body sent
            // further down must still end as a 400.
            auto body = DevService::WebApi::bodyObject(q, r);
            // q.json is set only when the body was parsed before the handler ran, so the suffix
            // tells the test which way the body went.
            if (body) r.json(200, DevService::WebApi::textOf(*body, "name") + (q.json ? " parsed aside" : " inline"));
        });
        // The last argument looks at the request and decides whether a large body is parsed ahead
        // for this caller. It doesn't keep the handler from running: a caller it turns down still
        // gets a 200, with text that says the body was left unparsed.
        server.route(
            "POST", "/guarded",
            [](const DevService::HttpRequest& q, DevService::HttpResponse& r) {
                r.json(200, q.jsonRefused ? "refused unparsed" : q.json ? "parsed aside" : "inline");
            },
            [](const DevService::HttpRequest& q) { return q.header("authorization") == "Bearer good"; });
        server.start();
    }
    // Declared before the server because the server's options take dir.path during construction;
    // in the reverse order of destruction the server also goes before its folder.
    TempDir dir;
    DevService::Server server;
};

// Half a second keeps the wait short and lies well inside the 10 s that endsWithin allows.
struct IdleTest : LimitsTest {
    IdleTest() : LimitsTest(500ms) {}
};

TEST_F(IdleTest, QuietConnectionsAreClosedAfterTheIdleLimit)
{
    struct Case {
        const char* name;
        Client::Stage stage;
        bool oneRequestFirst;
    };
    // The three states in which a connection can rest: before the handshake, after it, and between
    // two requests. Each needs the idle limit of its own, since the server waits for something
    // different in each.
    for (const Case& c : {Case{"raw TCP, no handshake", Client::Connected, false},
                          Case{"TLS without a request", Client::Secured, false},
                          Case{"keep-alive after an answer", Client::Secured, true}}) {
        Client client(server, c.stage);
        if (c.oneRequestFirst) {
            // The answered request moves the connection into its keep-alive wait; what is timed
            // afterwards is the pause before a second request.
            EXPECT_EQ(client.request(http::verb::get, "/time").result_int(), 200) << c.name;
        }
        // Without a TLS session the end can be seen only on the TCP socket below the stream.
        if (c.stage == Client::Connected)
            EXPECT_TRUE(client.endsWithin(client.stream.next_layer())) << c.name;
        else
            EXPECT_TRUE(client.endsWithin()) << c.name;
    }
}

TEST(DevServiceDownloadHost, AQuietConnectionIsClosedAfterTheServersIdleLimit)
{
    TempDir dir;
    DevService::Server s(smallLimits(dir.path, 500ms));
    DevService::WebApi::Settings settings;
    settings.printCodes = false;
    auto api = DevService::WebApi::install(s, settings);
    s.start();
    const std::string base = api->downloadBaseUrl();
    // Opened stops before connecting, so the port, which the constructor took from the main
    // listener, can still be replaced.
    Client client(s, Client::Opened);
    client.port = static_cast<uint16_t>(std::stoi(base.substr(base.rfind(':') + 1)));
    // On the main port the test would only repeat what IdleTest shows.
    ASSERT_NE(client.port, s.port());
    client.connect();
    EXPECT_TRUE(client.endsWithin(client.stream.next_layer()));
}

TEST_F(LimitsTest, ABodyPastTheLimitIsRefusedFromItsLengthBeforeItIsSent)
{
    Client client(server);
    // Only the head goes out: the answer must not wait for the body.
    http::request<http::empty_body> head(http::verb::post, "/echo", 11);
    head.set(http::field::host, "localhost");
    head.set(http::field::content_type, "application/json");
    // 100 MiB, against a limit of 1024 bytes.
    head.set(http::field::content_length, "104857600");
    // An empty_body request has no payload of its own, and write_header stops after the head, so
    // the declared length remains a promise.
    http::request_serializer<http::empty_body> sr(head);
    http::write_header(client.stream, sr);
    // A server that waited for the body would send nothing, and this would come back empty after
    // 10 s instead of blocking the test.
    auto res = client.response();
    ASSERT_TRUE(res);
    EXPECT_EQ(res->result_int(), 413);
    // The connection can't be used again: bytes of the refused body could still arrive and would
    // be read as the next request.
    EXPECT_FALSE(res->keep_alive());
}

TEST_F(LimitsTest, LargeJsonBodiesAreParsedAsideAndSmallOnesInline)
{
    Client client(server);
    auto small = client.request(http::verb::post, "/echo", "{\"name\":\"a\"}");
    EXPECT_EQ(small.body(), "a inline");
    // Beside the parse the handler still sees the text.
    auto large =
        client.request(http::verb::post, "/echo", "{\"name\":\"b\",\"pad\":\"" + std::string(200, 'x') + "\"}");
    EXPECT_EQ(large.body(), "b inline"); // no JSON content type: parsed by the handler
    // Built by hand because Client::request sets no content type. The charset parameter must not
    // keep the type from being recognised as JSON.
    http::request<http::string_body> req(http::verb::post, "/echo", 11);
    req.set(http::field::host, "localhost");
    req.set(http::field::content_type, "application/json; charset=utf-8");
    req.body() = "{\"name\":\"c\",\"pad\":\"" + std::string(200, 'x') + "\"}";
    req.prepare_payload();
    http::write(client.stream, req);
    http::response<http::string_body> res;
    // Reads go through the client's own buffer, as it may hold bytes that an earlier read on this
    // connection took in beyond its response.
    http::read(client.stream, client.buf, res);
    EXPECT_EQ(res.body(), "c parsed aside");
    // An object that never ends, 208 bytes long and still marked as JSON, so it is over the inline
    // limit and the failure has to travel from the parse aside into the answer.
    req.body() = "{\"name\":" + std::string(200, ' ');
    // Sets Content-Length anew, 208 instead of the 221 of the body before. With the old value the
    // server would go on waiting for 13 more bytes.
    req.prepare_payload();
    http::write(client.stream, req);
    http::read(client.stream, client.buf, res);
    EXPECT_EQ(res.result_int(), 400);
}

TEST_F(LimitsTest, ALargeJsonBodyIsParsedOnlyForACallerTheRouteAdmits)
{
    Client client(server);
    const std::string large = "{\"name\":\"a\",\"pad\":\"" + std::string(200, 'x') + "\"}";
    struct Case {
        const char* authorization;
        std::string body;
        const char* seen;
    };
    // All cases share one connection, so a verdict on one request must not carry over to the next.
    // The last case shows that a body below the inline limit isn't marked as refused even for a
    // caller the route turns down.
    for (const Case& c : {Case{"Bearer good", large, "parsed aside"}, Case{"Bearer bad", large, "refused unparsed"},
                          Case{"", large, "refused unparsed"}, Case{"Bearer bad", "{}", "inline"}}) {
        SCOPED_TRACE(std::string(c.authorization) + ", " + std::to_string(c.body.size()) + " bytes");
        http::request<http::string_body> req(http::verb::post, "/guarded", 11);
        req.set(http::field::host, "localhost");
        req.set(http::field::content_type, "application/json");
        // An empty string stands for no header at all, which is a different case from a header
        // with a wrong value.
        if (*c.authorization) req.set(http::field::authorization, c.authorization);
        req.body() = c.body;
        req.prepare_payload();
        http::write(client.stream, req);
        http::response<http::string_body> res;
        http::read(client.stream, client.buf, res);
        EXPECT_EQ(res.body(), c.seen);
    }
}

// Fills every free descriptor of the process below a lowered limit; undone by the destructor.
struct DescriptorsFilled {
    // Takes descriptors until open fails. New ones get the lowest free number, so at that point no
    // number below the limit is left for any thread of the process, the server's included.
    DescriptorsFilled()
    {
        ::getrlimit(RLIMIT_NOFILE, &saved);
        rlimit low = saved;
        // Only the soft limit is lowered, which keeps the loop short where the limit is very high.
        // The hard limit stays, so the old value can be set again without privileges.
        if (low.rlim_cur > 1024) low.rlim_cur = 1024;
        ::setrlimit(RLIMIT_NOFILE, &low);
        int fd;
        while ((fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0) fds.push_back(fd);
        // EMFILE means this process has reached its own limit; another error, such as a full
        // system table, would not be the state the tests need.
        full = errno == EMFILE;
    }
    ~DescriptorsFilled() { release(); }
    // May run twice, by hand and from the destructor. Clearing the list matters: by the second run
    // the same numbers may belong to sockets opened since, and those must not be closed.
    void release()
    {
        for (int fd : fds) ::close(fd);
        fds.clear();
        ::setrlimit(RLIMIT_NOFILE, &saved);
    }
    rlimit saved{};
    std::vector<int> fds;
    bool full = false;
};

TEST_F(LimitsTest, AcceptingGoesOnAfterTheProcessRanOutOfDescriptors)
{
    // The client's socket has to exist before the descriptors are used up, since none could be
    // opened afterwards.
    Client client(server, Client::Opened);
    {
        // The inner scope makes a failed ASSERT, which returns from the test, give the descriptors
        // back too.
        DescriptorsFilled filled;
        ASSERT_TRUE(filled.full);
        client.connect(); // the kernel completes it; the server's accept finds no descriptor
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (server.acceptErrors() == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
        // Released before the check, because the server needs a free descriptor to take the
        // waiting connection.
        filled.release();
        ASSERT_GT(server.acceptErrors(), 0u);
    }
    // Succeeds only once the server has accepted the connection that it first failed to take, so
    // the handshake shows that accepting was resumed.
    ASSERT_TRUE(client.handshake());
    EXPECT_EQ(client.request(http::verb::get, "/time").result_int(), 200);
    // And later connections too.
    Client another(server);
    EXPECT_EQ(another.request(http::verb::get, "/time").result_int(), 200);
}

// The listeners beside the main port: the storage's two origins and the outside services.
struct SideListenersTest : ::testing::Test {
    SideListenersTest() : server(smallLimits(dir.path, 500ms))
    {
        DevService::WebApi::Settings settings;
        settings.printCodes = false;
        api = DevService::WebApi::install(server, settings);
        storage = DevService::Storage::install(server);
        outside = std::make_unique<DevService::WebApi::OutsideHost>(server, *api,
                                                                    DevService::WebApi::OutsideHost::Settings{});
        // The modules are installed on the server before it starts, as the routes are in
        // LimitsTest.
        server.start();
    }
    // The server stops first; outside is then destroyed while the server and the module it was
    // built on still exist.
    ~SideListenersTest() override
    {
        server.stop();
        outside.reset();
    }
    static uint16_t portOf(const std::string& url)
    {
        const size_t colon = url.rfind(':');
        return static_cast<uint16_t>(std::stoi(url.substr(colon + 1, url.find('/', colon) - colon - 1)));
    }
    // One listener under test; errors is a function, so that each call reads the present count.
    struct Side {
        const char* name;
        uint16_t port;
        std::function<uint64_t()> errors;
    };
    // Both storage origins report the same counter, so a test must compare with the count it read
    // beforehand, not with zero. The lambdas hold this and must not outlive the fixture.
    std::vector<Side> sides()
    {
        auto storageErrors = [this] { return storage->acceptErrors(); };
        return {{"storage", portOf(storage->baseUrl()), storageErrors},
                {"storage's other origin", portOf(storage->otherOrigin()), storageErrors},
                {"outside services", portOf(outside->baseUrl()), [this] { return outside->acceptErrors(); }}};
    }
    // Goes through the stages of the Client constructor by hand, because the port has to be
    // changed between opening the socket and connecting.
    std::unique_ptr<Client> clientOf(const Side& side, Client::Stage stage)
    {
        auto c = std::make_unique<Client>(server, Client::Opened);
        c->port = side.port;
        if (stage >= Client::Connected) c->connect();
        if (stage >= Client::Secured) c->stream.handshake(asio::ssl::stream_base::client);
        return c;
    }
    // Ends the TLS session both ways and waits (bounded) until the listener has closed its socket:
    // a descriptor the server frees later would let the next side's accept succeed.
    static bool ended(Client& c)
    {
        bool done = false;
        // The error is ignored: a peer that closes without a TLS goodbye is fine here, as the read
        // on the TCP socket that follows decides.
        c.stream.async_shutdown([&](boost::system::error_code) { done = true; });
        return c.run(10s, done) && c.endsWithin(c.stream.next_layer());
    }
    TempDir dir;
    DevService::Server server;
    std::shared_ptr<DevService::WebApi::Module> api;
    std::shared_ptr<DevService::Storage::Module> storage;
    std::unique_ptr<DevService::WebApi::OutsideHost> outside;
};

TEST_F(SideListenersTest, QuietConnectionsAreClosedAfterTheServersIdleLimit)
{
    for (const Side& side : sides()) {
        for (Client::Stage stage : {Client::Connected, Client::Secured}) {
            SCOPED_TRACE(std::string(side.name) +
                         (stage == Client::Connected ? ", raw TCP" : ", TLS without a request"));
            auto c = clientOf(side, stage);
            ASSERT_NE(c->port, server.port());
            if (stage == Client::Connected)
                EXPECT_TRUE(c->endsWithin(c->stream.next_layer()));
            else
                EXPECT_TRUE(c->endsWithin());
        }
    }
}

TEST_F(SideListenersTest, AcceptingGoesOnAfterTheProcessRanOutOfDescriptors)
{
    for (const Side& side : sides()) {
        SCOPED_TRACE(side.name);
        auto client = clientOf(side, Client::Opened);
        // Earlier sides may have raised a shared counter already; only a rise from here on counts.
        const uint64_t before = side.errors();
        {
            DescriptorsFilled filled;
            ASSERT_TRUE(filled.full);
            client->connect(); // the kernel completes it; the listener's accept finds no descriptor
            const auto deadline = std::chrono::steady_clock::now() + 10s;
            while (side.errors() == before && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
            filled.release();
            ASSERT_GT(side.errors(), before);
        }
        ASSERT_TRUE(client->handshake());
        // An HTTP answer is enough to show that the listener serves again, so a path without a
        // route will do.
        EXPECT_EQ(client->request(http::verb::get, "/nothing-here").result_int(), 404);
        auto another = clientOf(side, Client::Secured);
        EXPECT_EQ(another->request(http::verb::get, "/nothing-here").result_int(), 404);
        ASSERT_TRUE(ended(*client));
        ASSERT_TRUE(ended(*another));
    }
}

} // namespace

// A fixed port for the outside services: a second run on the same data keeps the address the first
// one handed out (here the first run's free port), so links the accounts hold still reach it. The
// free port is free only until another process on the machine takes it: a pair of runs whose second
// finds it taken is tried again.
TEST(OutsideHostPort, ARunGivenThePortOfAnEarlierRunServesAtTheSameAddress)
{
    TempDir dir;
    DevService::WebApi::Settings quiet;
    quiet.printCodes = false;
    bool served = false;
    for (int attempt = 0; attempt < 5 && !served; ++attempt) {
        std::string first;
        {
            // This scope ends the first run completely, giving back its port and its hold on the
            // data folder before the second run begins.
            DevService::Server server(smallLimits(dir.path));
            auto api = DevService::WebApi::install(server, quiet);
            DevService::WebApi::OutsideHost outside(server, *api, {});
            server.start();
            first = outside.baseUrl();
            server.stop();
        }
        const uint16_t port = static_cast<uint16_t>(std::stoi(first.substr(first.rfind(':') + 1)));
        // Port 0 would ask the system for any free port, and the second run would no longer be
        // tied to the first.
        ASSERT_NE(port, 0);
        DevService::Server server(smallLimits(dir.path));
        auto api = DevService::WebApi::install(server, quiet);
        DevService::WebApi::OutsideHost::Settings settings;
        settings.port = port;
        DevService::WebApi::OutsideHost outside(server, *api, settings);
        try {
            server.start();
        } catch (const boost::system::system_error& e) {
            // Only a taken port is worth another attempt; any other error leaves the test as a
            // failure.
            if (e.code() != boost::asio::error::address_in_use) throw;
            // The next attempt begins with a new first run, and so usually with another port.
            continue;
        }
        served = true;
        EXPECT_EQ(outside.baseUrl(), first);
        server.stop();
    }
    EXPECT_TRUE(served) << "the port was taken in every attempt";
}
