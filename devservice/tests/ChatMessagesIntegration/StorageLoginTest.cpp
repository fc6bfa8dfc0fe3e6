// The login's storage group: the storage base with its real port, a container per user and a new
// Bearer per login, which the storage accepts for that user's container only.
#include "ChatIntegration/ChatTestSupport.h"

#include "DevService/Storage/ChatLogin.h"
#include "DevService/Storage/Module.h"
#include "TestSupport/WaitFor.h"
#include "UCP/Key.h"

#include <chrono>
#include <functional>
#include <map>
#include <thread>

namespace {

using namespace ChatTest;

// The storage group as a client reads it. A field whose entry is missing stays empty or 0, which
// is how the test without a storage sees that no Bearer was announced.
struct Announced {
    std::string base, container, bearer;
    uint64_t ttl = 0;
};

// Group 84 of the final login Ok.
Announced storageOf(const std::string& ok)
{
    Announced s;
    const std::vector<Entry> es = entries(ok, 16);
    // Entries form a flat list in which those of type 0 mark groups. Entry 84 switches reading on
    // and the next type 0 entry with another id switches it off, so equal ids in other groups are
    // not picked up.
    bool inGroup = false;
    for (const Entry& e : es) {
        if (e.type() == 0) {
            inGroup = e.id() == 84;
            continue;
        }
        if (!inGroup) continue;
        // An unexpected id fails the test, so a new entry in this group has to be added here as
        // well.
        switch (e.id()) {
        case UCP::Key::Url: s.base = e.value; break;
        case 86: s.container = e.value; break;
        case 87: s.bearer = e.value; break;
        case 88: s.ttl = e.num(); break;
        default: ADD_FAILURE() << "entry " << e.id() << " in the storage group"; break;
        }
    }
    return s;
}

// One HTTPS request to the storage; the status code.
int storageRequest(const DevService::Server& server, const std::string& base, const std::string& method,
                   const std::string& path, const std::string& bearer, const std::string& body = {},
                   const std::string& contentType = {})
{
    const size_t colon = base.rfind(':');
    const size_t slash = base.find('/', colon);
    const std::string port = base.substr(colon + 1, slash - colon - 1);
    asio::io_context io;
    asio::ssl::context ctx(asio::ssl::context::tls_client);
    // Trusts the service's own CA file and verifies against it, so a wrong certificate ends in an
    // exception from the handshake and not in a status code.
    ctx.load_verify_file(server.certs().caCertPath());
    ctx.set_verify_mode(asio::ssl::verify_peer);
    asio::ssl::stream<tcp::socket> s(io, ctx);
    // The certificate is checked for the name localhost although the connection goes to 127.0.0.1.
    // This must be set before the handshake, which does the checking.
    SSL_set1_host(s.native_handle(), "localhost");
    tcp::resolver r(io);
    asio::connect(s.next_layer(), r.resolve("127.0.0.1", port));
    s.handshake(asio::ssl::stream_base::client);
    std::string req =
        method + " " + base.substr(slash) + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
    // An empty Bearer leaves the header out altogether, which is how the tests ask without any
    // credentials.
    if (!bearer.empty()) req += "Authorization: Bearer " + bearer + "\r\n";
    if (!contentType.empty()) req += "Content-Type: " + contentType + "\r\n";
    req += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    asio::write(s, asio::buffer(req));
    std::string head;
    char buf[4096];
    boost::system::error_code ec;
    // Reads until the status line is complete, since one read may bring just part of it. The rest
    // of the answer is not needed and is dropped with the connection.
    while (head.find("\r\n") == std::string::npos) {
        const size_t n = s.read_some(asio::buffer(buf), ec);
        if (ec) break;
        head.append(buf, n);
    }
    // In "HTTP/1.1 404 Not Found" the code is the 3 characters from offset 9. If the connection
    // ends before that much has arrived the result is 0, which no test expects as a status.
    return head.size() > 12 ? std::stoi(head.substr(9, 3)) : 0;
}

// Posts a 5-byte file as a multipart form: the data first, then a JSON part that names the
// container. The container is a parameter of its own so that one user's Bearer can be tried on
// another user's container.
int upload(const DevService::Server& server, const Announced& as, const std::string& container)
{
    const std::string boundary = "tkboundary";
    const std::string object =
        R"({"name":"a.txt","container_sid":")" + container + R"(","lifecycle_action":"delete","lifecycle_ttl":86400})";
    const std::string body =
        "--" + boundary +
        "\r\nContent-Disposition: form-data; name=\"data\"; filename=\"a.txt\"\r\n"
        "Content-Type: application/octet-stream\r\n\r\nhello\r\n--" +
        boundary +
        "\r\nContent-Disposition: form-data; name=\"file_object\"\r\nContent-Type: application/json\r\n\r\n" + object +
        "\r\n--" + boundary + "--\r\n";
    return storageRequest(server, as.base, "POST", "/files", as.bearer, body,
                          "multipart/form-data; boundary=" + boundary);
}

TEST(StorageLogin, EachUserGetsItsContainerAndANewBearerPerLogin)
{
    TempDir dir;
    DevService::Server server({dir.path});
    DevService::Chat::Settings settings;
    settings.announceDemo = false;
    auto chat = DevService::Chat::install(server, settings);
    auto storage = DevService::Storage::install(server);
    // Links the two modules before the server starts, so that the first login already gets the
    // storage group.
    DevService::Storage::announceAtChatLogin(*chat, storage);
    server.start();
    // An unknown login gives an empty token.
    auto tokenOf = [&](const std::string& login) {
        for (const auto& d : chat->demoUsers())
            if (d.login == login) return d.token;
        return std::string();
    };
    // Each call opens a new connection and logs in anew, and the connection closes on return. The
    // Bearers must therefore outlive the session that received them, as the requests below use
    // them afterwards.
    auto loginOf = [&](const std::string& login) {
        ChatClient c(server);
        return storageOf(c.login("/chat", login, tokenOf(login)));
    };

    const Announced first = loginOf("alice"), second = loginOf("alice"), bob = loginOf("bob");
    EXPECT_EQ(first.base, storage->baseUrl()) << "the storage's real port";
    // 31536000 seconds are 365 days.
    EXPECT_EQ(first.ttl, 31536000u);
    EXPECT_FALSE(first.container.empty());
    EXPECT_EQ(second.container, first.container) << "one container per user";
    EXPECT_NE(bob.container, first.container);
    EXPECT_EQ(first.bearer.size(), 64u);
    EXPECT_NE(second.bearer, first.bearer) << "a new Bearer at each login";

    // A sid that no file has. With it the status shows what became of the Bearer: 404 means it was
    // accepted and the file looked for, 401 that the request was turned away before.
    const std::string missing = "/files/" + std::string(32, '0') + "/data";
    struct Case {
        const char* name;
        std::string bearer;
        int status;
    };
    // The first login's Bearer is tried after the second login: a new one does not replace the
    // old.
    const Case cases[] = {
        {"first login's Bearer", first.bearer, 404},
        {"second login's Bearer", second.bearer, 404},
        {"no Bearer", "", 401},
        {"unknown Bearer", std::string(64, 'a'), 401},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(storageRequest(server, first.base, "GET", missing, k.bearer), k.status);
    }
    // The same Bearer is used for both uploads, so the container alone makes the difference
    // between 200 and 403.
    EXPECT_EQ(upload(server, first, first.container), 200);
    EXPECT_EQ(upload(server, first, bob.container), 403) << "only the user's own container";
    server.stop();
}

// Installs no storage module, so the login announces the URL and container from the settings as
// they are, without a Bearer. The URL is compared and never contacted.
TEST(StorageLogin, WithoutTheStorageTheFixedGroupIsAnnounced)
{
    TempDir dir;
    DevService::Chat::Settings settings;
    settings.announceDemo = false;
    settings.storageUrl = "https://storage.invalid/v1";
    settings.storageSecond = "container";
    Service svc(dir.path, settings);
    ChatClient c(svc.server);
    const Announced s = storageOf(c.login("/chat", "alice", svc.token("alice")));
    EXPECT_EQ(s.base, "https://storage.invalid/v1");
    EXPECT_EQ(s.container, "container");
    EXPECT_TRUE(s.bearer.empty());
}

} // namespace

namespace {

// Moves the storage's clock past a file's lifetime and checks both ways to fetch it, with a Bearer
// by its sid and without one by its public link.
TEST(StorageLifetime, AFileOutlivingItsLifetimeIsNoLongerServedAndIsDeleted)
{
    TempDir dir;
    DevService::Server server({dir.path});
    auto storage = DevService::Storage::install(server);
    server.start();
    const auto stored = storage->put("alice", "a.txt", "hello"); // the service's files live 30 days
    // The path is fetched while the file exists, because blobPath() has nothing to return for it
    // later and the test still has to look at the disk.
    const std::string blob = storage->blobPath(stored.sid).value();
    // Splits the public link for storageRequest(), which joins base and path again: ".../p/x"
    // becomes the base ".../p" and the path "/x".
    const size_t link = stored.publishUri.rfind("/p/");
    // Asks for new credentials on every call, since a Bearer lives 7 days and the clock moves by
    // 29. With an old one the first status would be 401 and say nothing about the file.
    auto statuses = [&] {
        const auto creds = storage->credentials("bob");
        return std::make_pair(storageRequest(server, creds.baseUrl, "GET", "/files/" + stored.sid + "/data",
                                             creds.bearer),
                              storageRequest(server, stored.publishUri.substr(0, link + 2), "GET",
                                             stored.publishUri.substr(link + 2), ""));
    };
    EXPECT_EQ(statuses(), std::make_pair(200, 200));
    storage->advanceClock(29 * 24 * 3600);
    EXPECT_EQ(statuses(), std::make_pair(200, 200)) << "within its lifetime";
    // The steps add up: 29 and 2 days make 31, one more than the file's 30.
    storage->advanceClock(2 * 24 * 3600);
    EXPECT_EQ(statuses(), std::make_pair(404, 404));
    EXPECT_FALSE(storage->blobPath(stored.sid));
    // The content must be gone from the disk too, not just hidden from requests.
    EXPECT_FALSE(std::filesystem::exists(blob));
    server.stop();
}

// Here the clock stands still, so one Bearer serves both requests and the change from 200 to 404
// can only come from revoke().
TEST(StorageLifetime, ARevokedFileIsNoLongerServedAndIsDeleted)
{
    TempDir dir;
    DevService::Server server({dir.path});
    auto storage = DevService::Storage::install(server);
    server.start();
    const auto creds = storage->credentials("bob");
    const auto stored = storage->put("alice", "a.txt", "hello");
    const std::string blob = storage->blobPath(stored.sid).value();
    const std::string path = "/files/" + stored.sid + "/data";
    // bob may read a file stored for alice: the limit to the own container applies to uploads, not
    // to this download.
    EXPECT_EQ(storageRequest(server, creds.baseUrl, "GET", path, creds.bearer), 200);
    storage->revoke(stored.sid);
    EXPECT_EQ(storageRequest(server, creds.baseUrl, "GET", path, creds.bearer), 404);
    EXPECT_FALSE(std::filesystem::exists(blob));
    server.stop();
}

TEST(StorageLifetime, ABearerExpiresAfterItsLifetimeAndIsDeleted)
{
    TempDir dir;
    DevService::Server server({dir.path});
    auto storage = DevService::Storage::install(server); // Bearers live 7 days
    server.start();
    const auto creds = storage->credentials("alice");
    const std::string missing = "/files/" + std::string(32, '0') + "/data";
    // Counts the stored Bearers. The query runs inside server.call, as the store belongs to the
    // running server.
    auto tokens = [&] {
        return DevService::Store::integer(server.call([&] {
            return server.store().query("SELECT COUNT(*) FROM storage_tokens");
        })[0][0]);
    };
    EXPECT_EQ(storageRequest(server, creds.baseUrl, "GET", missing, creds.bearer), 404);
    storage->advanceClock(6 * 24 * 3600);
    EXPECT_EQ(storageRequest(server, creds.baseUrl, "GET", missing, creds.bearer), 404) << "still valid";
    // Day 8, past the 7 days. The request on day 6 did not prolong the Bearer, for its last use is
    // just 2 days back.
    storage->advanceClock(2 * 24 * 3600);
    EXPECT_EQ(storageRequest(server, creds.baseUrl, "GET", missing, creds.bearer), 401);
    // The expired Bearer's row has been removed, not merely ignored.
    EXPECT_EQ(tokens(), 0);
    // New credentials count from the moved clock; counted from the real time, they would have
    // expired at once.
    const auto fresh = storage->credentials("alice");
    EXPECT_EQ(storageRequest(server, fresh.baseUrl, "GET", missing, fresh.bearer), 404);
    EXPECT_EQ(tokens(), 1);
    server.stop();
}

// The spooled bodies in the storage folder: name → size.
std::map<std::string, uintmax_t> spooled(const std::string& dataDir)
{
    std::map<std::string, uintmax_t> out;
    // With the error code a missing storage folder gives an empty result, and a file that
    // disappears between listing and size query does not throw. The callers poll while the server
    // adds and removes these files, so both can happen.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dataDir + "/storage", ec))
        if (e.path().filename().string().rfind(".incoming-", 0) == 0)
            out[e.path().filename().string()] = e.file_size(ec);
    return out;
}

// Bounded wait on a condition of the file system.
bool within(const std::function<bool()>& done)
{
    return TestSupport::waitFor(done, std::chrono::seconds(10));
}

// Sends part of a body, looks for it on the disk and drops the connection; then sends a whole
// upload and checks what was stored. The spooled file must disappear in both cases.
TEST(StorageUpload, ABodyIsWrittenToDiskAsItArrivesAndRemovedWithItsConnection)
{
    TempDir dir;
    DevService::Server server({dir.path});
    auto storage = DevService::Storage::install(server);
    server.start();
    const auto creds = storage->credentials("alice");
    const std::string base = creds.baseUrl;
    // The connection is made by hand because storageRequest() sends its whole body and waits for
    // the answer, while this test has to stop in the middle.
    const size_t colon = base.rfind(':');
    const size_t slash = base.find('/', colon);
    asio::io_context io;
    asio::ssl::context ctx(asio::ssl::context::tls_client);
    ctx.load_verify_file(server.certs().caCertPath());
    ctx.set_verify_mode(asio::ssl::verify_peer);
    auto s = std::make_unique<asio::ssl::stream<tcp::socket>>(io, ctx);
    SSL_set1_host(s->native_handle(), "localhost");
    tcp::resolver r(io);
    asio::connect(s->next_layer(), r.resolve("127.0.0.1", base.substr(colon + 1, slash - colon - 1)));
    s->handshake(asio::ssl::stream_base::client);
    // 256 KiB are sent but four times as much is announced, 1048576 bytes, so the server goes on
    // waiting for the remaining 786432. The body never completes and need not be valid multipart.
    const size_t sent = 256 * 1024;
    std::string req =
        "POST " + base.substr(slash) + "/files HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " + creds.bearer +
        "\r\nContent-Type: multipart/form-data; boundary=b\r\nContent-Length: " + std::to_string(4 * sent) +
        "\r\n\r\n" + std::string(sent, 'x');
    asio::write(*s, asio::buffer(req));
    // A quarter of the body is in: it is on disk, not waiting in memory for the rest.
    EXPECT_TRUE(within([&] {
        auto files = spooled(dir.path);
        return files.size() == 1 && files.begin()->second == sent;
    }));
    // Closes the TCP socket without a TLS shutdown, as when a client vanishes in mid-upload.
    s->next_layer().close();
    EXPECT_TRUE(within([&] { return spooled(dir.path).empty(); })) << "gone with the connection";
    // A whole upload is parsed and stored from its spooled body, which goes too.
    const std::string object = R"({"name":"a.txt","container_sid":")" + creds.containerSid +
                               R"(","lifecycle_action":"delete","lifecycle_ttl":86400})";
    const std::string body =
        "--b\r\nContent-Disposition: form-data; name=\"data\"; filename=\"a.txt\"\r\n\r\n" + std::string(100000, 'd') +
        "\r\n--b\r\nContent-Disposition: form-data; name=\"file_object\"\r\n\r\n" + object + "\r\n--b--\r\n";
    EXPECT_EQ(storageRequest(server, base, "POST", "/files", creds.bearer, body, "multipart/form-data; boundary=b"),
              200);
    // Polls here as well, since the spooled file may go a little after the answer arrives.
    EXPECT_TRUE(within([&] { return spooled(dir.path).empty(); }));
    const auto rows = server.call([&] { return server.store().query("SELECT sid, size FROM storage_files"); });
    // One row, from the complete upload: the broken one left no file behind.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(DevService::Store::integer(rows[0][1]), 100000);
    // Row and disk both hold 100000 bytes, the file's content without the multipart framing around
    // it.
    EXPECT_EQ(std::filesystem::file_size(storage->blobPath(DevService::Store::text(rows[0][0])).value()), 100000u);
    server.stop();
}

} // namespace
