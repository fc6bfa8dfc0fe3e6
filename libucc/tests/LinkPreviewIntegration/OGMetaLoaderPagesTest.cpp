// OGMetaLoader against the fixture pages of devservice's page origin over TLS: what each page
// yields, and how the long, non-HTML, missing and stalled pages end.
#include "ZAZ/UI/Chats/OGMetaLoader.h"
#include "ASIO/EventLoop.h"
#include "ASIO/HTTPPeerPolicy.h"
#include "Log/Redact.h"
#include "DevService/Pages/Catalog.h"
#include "DevService/Pages/Origin.h"
#include "DevService/Server.h"
#include "RefObj.h"
#include "SSL/SSLEngine.h"
#include "Protocols/HTTP/URL.h"
#include "TestSupport/LogCapture.h"
#include "TestSupport/LoopOrigin.h"
#include "TestSupport/Pump.h"
#include "TestSupport/TempDir.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <stdlib.h>

namespace {

using DevService::Pages::Catalog;
using ZAZ::UI::OGMetaLoader;

// Runs OGMetaLoader on the test's own event loop and checks how a load ends, which fields it
// fills, how many bytes it takes, what it logs and which requests reach the servers. The subclass
// counts the two end callbacks, so a test can start a load and pump the loop until ended() turns
// true. The PageOrigin fixture supplies the TLS pages and a load() helper that names the service
// origin before starting. Tests that need a slow, oversized or redirecting server run one on the
// same loop, so client and server both advance only while that loop is pumped.
class RecordingLoader : public OGMetaLoader {
public:
    using OGMetaLoader::OGMetaLoader;
    // Counters rather than flags, so that a load reporting its end twice shows up as 2 where the
    // tests expect exactly 1.
    int completed = 0;
    int failed = 0;
    bool ended() const { return completed + failed > 0; }

protected:
    // The base handler runs before the count goes up, so once ended() is true whatever that
    // handler sets or logs is already in place.
    void onCompleted() override
    {
        OGMetaLoader::onCompleted();
        ++completed;
    }
    void onFailure() override
    {
        OGMetaLoader::onFailure();
        ++failed;
    }
};

// A plain HTTP server on the test's loop: one connection, a page head, then one byte every 50 ms,
// far slower than the announced length needs.
class TrickleServer {
public:
    // At one byte every 50 ms this length would take about 5000 seconds, so a load with a
    // one-second timeout cannot reach the end of the page.
    static constexpr size_t kLength = 100000;

    // Port 0 lets the system pick a free port, which port() then reads back. Only one accept is
    // issued, so a second connection would get no answer. The handlers capture this, so the object
    // must outlive every handler still queued on the loop.
    explicit TrickleServer(boost::asio::io_context& io)
        : m_acceptor(io, tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), 0)), m_timer(io)
    {
        m_acceptor.async_accept([this](boost::system::error_code ec, tcp::socket s) {
            if (ec) return;
            m_socket.emplace(std::move(s));
            // The text lives in a member because async_write keeps only a view of the buffer; a
            // local string would be gone before the write finishes.
            m_out = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(kLength) +
                    "\r\n\r\n<html><head><title>Slow page</title>";
            write();
        });
    }
    uint16_t port() const { return m_acceptor.local_endpoint().port(); }
    // Cancelling and closing only make the pending operations finish with an error; their handlers
    // still run later on the loop. The caller therefore has to drain the loop before the server is
    // destroyed. The error_code overloads keep a failed close from throwing.
    void stop()
    {
        boost::system::error_code ec;
        m_timer.cancel();
        m_acceptor.close(ec);
        if (m_socket) m_socket->close(ec);
    }

private:
    using tcp = boost::asio::ip::tcp;
    // Each round is started by the end of the one before: write, wait 50 ms, write again. So there
    // is never more than one write in flight, and m_out is changed only when no write is reading
    // it.
    void write()
    {
        boost::asio::async_write(*m_socket, boost::asio::buffer(m_out), [this](boost::system::error_code ec, size_t) {
            if (ec) return;
            // From the second round on, the body is a run of single spaces after the closed title,
            // so the title the loader reads stays the same however many arrive.
            m_out = " ";
            m_timer.expires_after(std::chrono::milliseconds(50));
            m_timer.async_wait([this](boost::system::error_code e) {
                // A cancelled wait arrives with an error and ends the chain. A wait that had
                // already expired when stop() ran still calls write(), which then fails on the
                // closed socket and ends it there.
                if (!e) write();
            });
        });
    }

    tcp::acceptor m_acceptor;
    boost::asio::steady_timer m_timer;
    // Empty until a connection is accepted, which is why stop() tests it first.
    std::optional<tcp::socket> m_socket;
    std::string m_out;
};

class PageOrigin : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here skips the test body but not TearDown(), so TearDown() checks the
        // pointers before using them.
        ASSERT_FALSE(dir.empty());
        service = std::make_unique<DevService::Server>(DevService::Server::Options{dir});
        service->start();
        // The pages are served over TLS with the service's own certificates, so its CA has to be
        // trusted before the first load. The engine is a shared instance and TearDown() does not
        // take the CA back.
        ASSERT_TRUE(SSLEngine::instance()->addTrustedCAFile(service->certs().caCertPath()));
        origin = DevService::Pages::install(*service);
    }
    void TearDown() override
    {
        // Handlers still queued run first, while the servers they may depend on exist. The page
        // origin is then stopped before the service it was installed on.
        TestSupport::drain(loop);
        if (origin) origin->stop();
        if (service) service->stop();
        origin.reset();
        service.reset();
    }

    // The page's own origin is the service's unless the test names another.
    RefObj::Ptr<RecordingLoader> load(const std::string& url, uint32_t timeout = OGMetaLoader::kDefaultTimeout,
                                      const std::string& service = {})
    {
        auto loader = makeRef<RecordingLoader>(loop, timeout);
        // With no service given, the page's URL doubles as the service origin, which is what lets
        // a test load from loopback at all; LinksToAddressesThatAreNotPublicAreNeverAsked shows
        // the same kind of address refused under another origin. It is set before start() so that
        // the load begins under it.
        loader->setServiceOrigin(service.empty() ? url : service);
        loader->start(url);
        return loader;
    }

    // Declared before dir, which is initialised from it, and before the service, so that the
    // directory object is destroyed after both.
    TestSupport::TempDir tmp{"ucc-pages"};
    std::string dir = tmp.path;
    std::unique_ptr<DevService::Server> service;
    std::shared_ptr<DevService::Pages::Origin> origin;
    ASIO::EventLoop loop{false};
};

// All pages load at the same time on one loop, and the results are then matched to the table by
// position. Inserting or moving a row shifts the indexes 5 and 9 used further down.
TEST_F(PageOrigin, EachPageEndsAsItsTagsAndAnswerSay)
{
    TestSupport::LogCapture log;
    struct Case {
        const char* path;
        bool completed;
        const char* ogTitle;
        // The expected text for the entities row is split after \xAC because a hex escape takes in
        // every hex digit that follows; joined, the 5 of the text would become part of the escape.
        const char* ogDescription;
        const char* ogImage;
        // Empty means that the loader's charset field stays empty, which is also expected when a
        // page names utf-8; the latin1 row alone expects a name.
        const char* charset = "";
        uint32_t timeout = OGMetaLoader::kDefaultTimeout;
    } cases[] = {
        {"/og/property-first", true, "Property first", "Tags with property before content",
         "https://img.test/property-first.png"},
        {"/og/content-first", true, "Content first", "Tags with content before property",
         "https://img.test/content-first.png"},
        {"/og/property-and-name", true, "Property wins", "Property wins again", "https://img.test/by-name.png"},
        {"/og/repeated-image", true, "GalleryGallery again", "", "https://img.test/first.png"},
        {"/og/entities", true, "Fish & Chips <b> \xE2\x80\x93 ABC",
         "\"Q\" 'A' \xE2\x82\xAC"
         "5 \xC2\xA9\xC2\xAE &lt; \xEF\xBF\xBD \xEF\xBF\xBD \xEF\xBF\xBD &#65 &bogus;",
         "https://img.test/e.png?a=1&b=2"},
        {"/og/long", true, "Long page before the cut", "", ""},
        {"/og/redirect", true, "Property first", "Tags with property before content",
         "https://img.test/property-first.png"},
        {"/og/latin1", true, "Latin page", "", "https://img.test/latin.png", "ISO-8859-1"},
        {"/og/after-body", true, "Head only", "", ""},
        {"/og/image.png", false, "", "", ""},
        {"/og/missing", false, "", "", ""},
        {"/og/no-title", false, "", "", ""},
        {"/og/stalled", false, "", "", "", "", 1},
    };
    // The references keep the loaders alive after their loads end, so their fields can be read
    // below.
    std::vector<RefObj::Ptr<RecordingLoader>> loaders;
    for (const Case& c : cases) loaders.push_back(load(origin->url(c.path), c.timeout));
    // Fatal on failure, since a load that has not ended would make the row checks below
    // meaningless.
    ASSERT_TRUE(TestSupport::pumpUntil(loop, [&] {
        for (const auto& l : loaders)
            if (!l->ended()) return false;
        return true;
    }));
    for (size_t i = 0; i < loaders.size(); ++i) {
        const Case& c = cases[i];
        const RecordingLoader& l = *loaders[i];
        SCOPED_TRACE(c.path);
        EXPECT_EQ(l.completed, c.completed ? 1 : 0);
        EXPECT_EQ(l.failed, c.completed ? 0 : 1);
        // The redirect row is included here: pageURL remains the address that was asked for, not
        // the one the redirect led to.
        EXPECT_EQ(l.pageURL, origin->url(c.path));
        EXPECT_EQ(l.ogTitle, c.ogTitle);
        EXPECT_EQ(l.ogDescription, c.ogDescription);
        EXPECT_EQ(l.ogImage, c.ogImage);
        EXPECT_EQ(l.charset, c.charset);
    }
    // The long page is cut at the piece that reaches 64 KiB; the image at its first piece.
    const RecordingLoader& longPage = *loaders[5];
    // Row 5 is /og/long. The lower bound allows for the last piece running past the cut, and the
    // upper one shows that the rest of the page was not taken.
    EXPECT_GE(longPage.receivedSize(), Catalog::kLongCut);
    EXPECT_LT(longPage.receivedSize(), Catalog::kLongSize);
    const RecordingLoader& image = *loaders[9];
    // Size plus one makes this "at most the whole body", so an image small enough to arrive in one
    // piece still passes.
    EXPECT_LT(image.receivedSize(), Catalog::find("/og/image.png")->body.size() + 1);
    // Log lines name the page by scheme and host only.
    const std::string page = "https://" + Protocols::HTTP::URL(origin->baseUrl()).connectHost();
    EXPECT_TRUE(log.has("OGMetaLoader ignore content type [image/png] for [" + page + "]"));
    // Closing the connection itself is no load failure; a 404 and the stall are.
    // (The stall ends by the silence or by the load's deadline, whichever comes first.)
    size_t failures = 0;
    for (const std::string& line : log.texts()) {
        // rfind with position 0 tests whether the line starts with "Page [".
        if (line.find("OGMetaLoader") != std::string::npos || line.rfind("Page [", 0) == 0) {
            EXPECT_EQ(line.find("/og/"), std::string::npos) << line;
        }
        // The loader's own failure line, naming the page by scheme and host.
        if (line.find("BaseHTTPLoader[") != std::string::npos && line.find("can't load URL [" + page) != std::string::npos)
            ++failures;
    }
    // The bounds accept one or two lines because the stall can end in either of two ways. A third
    // would mean that some other row, such as the image the loader stops reading by itself, was
    // logged as a failed load.
    EXPECT_GE(failures, 1u);
    EXPECT_LE(failures, 2u);
    EXPECT_TRUE(log.has("Page [" + page + "] charset is: ISO-8859-1"));
    EXPECT_TRUE(log.has("Page [" + page + "] charset is: [utf-8] interpret as UTF-8"));
    EXPECT_TRUE(log.has("OGMetaLoader not UTF8 og:title in [" + page + "]"));
    EXPECT_TRUE(log.has("OGMetaLoader for [" + page + "] failed"));
    // Completion: title, image and description, the texts by their length and the image by host.
    EXPECT_TRUE(log.has("OGMetaLoader for [" + page + "] completed: <14 bytes>\nhttps://img.test\n<33 bytes>"))
        << log.lines();
    // The numbers are text lengths: "Head only" has 9 characters, just as "Property first" has 14
    // and its description 33 in the check above. An empty image has no host to show and appears as
    // a length too.
    EXPECT_TRUE(log.has("OGMetaLoader for [" + page + "] completed: <9 bytes>\n<0 bytes>\n<0 bytes>")) << "Head only";
    // Neither the pages' paths nor their texts reach the loaders' log lines.
    for (const std::string& line : log.texts()) {
        // Lines from other sources are passed over, so only the loaders' own lines and the charset
        // lines are held to this rule.
        if (line.find("Loader") == std::string::npos && line.find("Page [") == std::string::npos) continue;
        EXPECT_EQ(line.find("/og/"), std::string::npos) << line;
        EXPECT_EQ(line.find("Property first"), std::string::npos) << line;
    }
    // The redirect was followed to the page it names, each asked for once.
    const std::vector<std::string> asked = origin->requests();
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "/og/redirect"), 1);
    // One request comes from the page's own row and one from following /og/redirect.
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "/og/property-first"), 2);
}

TEST_F(PageOrigin, APageThatTricklesIsCutAtTheTimeOutAndReadAsFarAsItCame)
{
    TestSupport::LogCapture log;
    TrickleServer server(loop.ioContext());
    const std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/slow";
    auto loader = load(url, 1);
    // The result is kept and asserted only after stop() and drain(). A fatal assertion here would
    // leave the function at once and destroy the server while its handlers were still queued.
    const bool ended = TestSupport::pumpUntil(loop, [&] { return loader->ended(); });
    server.stop();
    TestSupport::drain(loop);
    ASSERT_TRUE(ended);
    // A timeout with part of the page in hand counts as completion, whereas the /og/stalled row
    // with the same timeout of 1 has to fail.
    EXPECT_EQ(loader->completed, 1);
    EXPECT_EQ(loader->ogTitle, "Slow page");
    EXPECT_LT(loader->receivedSize(), TrickleServer::kLength);
}

TEST_F(PageOrigin, AnAddressThatCannotBeLoadedFailsOnTheLoop)
{
    TestSupport::LogCapture log;
    auto loader = load("not a url");
    EXPECT_FALSE(loader->ended()); // reported from the loop, not from start()
    ASSERT_TRUE(TestSupport::pumpUntil(loop, [&] { return loader->ended(); }));
    EXPECT_EQ(loader->failed, 1);
    EXPECT_EQ(loader->completed, 0);
    bool logged = false;
    // The text "not a url" is 9 bytes long, and the line gives only that length, not the text
    // itself. Comparing the whole line also shows that nothing is added to it.
    for (const std::string& line : log.texts())
        logged = logged || line == "Fail start OGMetaLoader for [a URL without scheme]: Malformed URL of 9 bytes";
    EXPECT_TRUE(logged) << log.lines();
    TestSupport::drain(loop);
    // Draining gives a second report the chance to arrive; the count must still be 1.
    EXPECT_EQ(loader->failed, 1);
}

TEST_F(PageOrigin, LinksToAddressesThatAreNotPublicAreNeverAsked)
{
    TestSupport::LogCapture log;
    const std::string head = "<html><head><meta property=\"og:title\" content=\"Inside\"></head>";
    // Every header line passed in fields ends with its own CRLF, so the CRLF added here is the
    // blank line that closes the header, even when fields is empty.
    auto page = [&](const std::string& fields, const std::string& body) {
        return "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n" + fields + "\r\n" + body;
    };
    // The target of the redirects: a second loopback address, which no trusted name covers.
    TestSupport::LoopOrigin inside(
        loop.ioContext(),
        [&](unsigned, const std::string&) {
            return page("Content-Length: " + std::to_string(head.size()) + "\r\n", head);
        },
        "127.0.0.2");
    // Created after inside because its handler captures that server by reference to build the
    // redirect target.
    TestSupport::LoopOrigin first(loop.ioContext(), [&](unsigned, const std::string& request) {
        // Takes the path out of the request line. For "GET /to-inside HTTP/1.1" the path starts at
        // 4 and the next space is at 14, which leaves 10 characters. This relies on a method of
        // three letters.
        const std::string target = request.substr(4, request.find(' ', 4) - 4);
        if (target == "/to-inside") return "HTTP/1.1 302 Found\r\nLocation: " + inside.url("/page") + "\r\n\r\n";
        return page("Content-Length: " + std::to_string(head.size()) + "\r\n", head);
    });
    const struct {
        const char* name;
        std::string url;
        std::string service;
        bool completed;
        // Requests expected from this case alone. A refused link has to show 0, because failing
        // after the request was sent would already be too late; the redirect case shows 1 and 0,
        // as only its first hop is allowed.
        size_t firstAsked, insideAsked;
        std::vector<std::string> configured = {}; // the set-up's other service origins
    } cases[] = {
        {"loopback address, service elsewhere", first.url("/page"), "https://service.test", false, 0, 0},
        {"a name for loopback, service elsewhere", first.url("/page", "localhost"), "https://service.test", false, 0, 0},
        {"private address, service on loopback", inside.url("/page"), first.url("/"), false, 0, 0},
        {"redirect to a private address", first.url("/to-inside"), first.url("/"), false, 1, 0},
        {"an ftp link", "ftp://127.0.0.1:" + std::to_string(first.port()) + "/page", first.url("/"), false, 0, 0},
        {"the service's host on another port", first.url("/page"), "http://127.0.0.1:1/", false, 0, 0},
        {"another name for the service's loopback host", first.url("/page", "localhost"), first.url("/"), false, 0, 0},
        {"the service's host and port in another scheme", first.url("/page"),
         "https://127.0.0.1:" + std::to_string(first.port()) + "/", false, 0, 0},
        {"the service's own origin", first.url("/page"), first.url("/"), true, 1, 0},
        {"a configured origin of the set-up", first.url("/page"), "https://service.test", true, 1, 0, {first.url("/")}},
        {"a configured origin's host on another port", first.url("/page"), "https://service.test", false, 0, 0,
         {"http://127.0.0.1:1/"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both servers serve all the cases and their request lists keep growing, so each case is
        // judged by the difference.
        const size_t firstBefore = first.requests().size(), insideBefore = inside.requests().size();
        ASIO::HTTPPeerPolicy::setServiceOrigins(c.configured);
        auto loader = load(c.url, OGMetaLoader::kDefaultTimeout, c.service);
        // Cleared right after load(), before the loop is pumped, so a fatal assertion below cannot
        // leave the list set for later tests. The configured case still completes, so a load does
        // not need the list once it has started.
        ASIO::HTTPPeerPolicy::setServiceOrigins({});
        ASSERT_TRUE(TestSupport::pumpUntil(loop, [&] { return loader->ended(); }));
        EXPECT_EQ(loader->completed, c.completed ? 1 : 0);
        EXPECT_EQ(loader->ogTitle, c.completed ? "Inside" : "");
        EXPECT_EQ(first.requests().size() - firstBefore, c.firstAsked);
        EXPECT_EQ(inside.requests().size() - insideBefore, c.insideAsked);
    }
    // Shows that the address itself was turned down, which a request count of 0 alone would not
    // tell apart from a failed connection.
    EXPECT_GT(log.countContaining("refused address 127.0.0.2"), 0u) << log.lines();
    first.stop();
    inside.stop();
}

TEST_F(PageOrigin, AnOversizedPageStopsAtTheCapWithTheTagsThatCame)
{
    TestSupport::LogCapture log;
    // Three times the cap, so the servers have more to send than the loader may take. The tags
    // stand before the filler and so arrive ahead of the cut.
    const std::string filler(3 * OGMetaLoader::kMaxPage, 'x');
    const struct {
        const char* name;
        std::string fields;
    } cases[] = {
        {"2 GiB announced", "Content-Length: 2147483648\r\n"},
        {"no length, until the close", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new server for each case, because its handler refers to the fields of the current row.
        TestSupport::LoopOrigin big(loop.ioContext(), [&](unsigned, const std::string&) {
            return "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n" + c.fields +
                   "\r\n<html><head><title>Big page</title><meta property=\"og:image\" content=\"https://img.test/b.png\">" +
                   filler;
        });
        auto loader = load(big.url("/big"));
        ASSERT_TRUE(TestSupport::pumpUntil(loop, [&] { return loader->ended(); }));
        EXPECT_EQ(loader->completed, 1);
        EXPECT_EQ(loader->ogTitle, "Big page");
        EXPECT_EQ(loader->ogImage, "https://img.test/b.png");
        EXPECT_GE(loader->receivedSize(), OGMetaLoader::kMaxPage);
        // The loader may pass the cap by the piece that reaches it, so the test allows an
        // overshoot of less than two read steps.
        EXPECT_LT(loader->receivedSize(), OGMetaLoader::kMaxPage + 2 * OGMetaLoader::kReadStep);
        big.stop();
    }
}

} // namespace
