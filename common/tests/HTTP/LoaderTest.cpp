/*
 * Drives the HTTP loader's protocol side from memory: begin sets a loader to Starting and hands it
 * a MemStream, whose feed copies response bytes into the read area the loader asked for. Driven
 * records errors, streamed bytes and state changes, and the tests compare these records, or the
 * request bytes in sent, with expected values. Loaders share the fixture's event loop, and posted
 * work waits there until a test polls it. A followed redirect therefore stays in Starting until
 * the test itself calls begin again with a new stream.
 */
#include "ASIO/BaseHTTPLoader.h"

#include "ASIO/EventLoop.h"
#include "ASIO/HTTPLoader.h"
#include "Exception.h"
#include "TestSupport/MemStream.h"

#include <gtest/gtest.h>

#include <memory>
#include <iterator>
#include <string>
#include <vector>

namespace {

using TestSupport::MemStream;

// A loader driven straight through its protocol side, without a connection.
template <class Base>
class Driven : public Base {
public:
    // Forwards whatever the base takes, so the same wrapper serves BaseHTTPLoader and HTTPLoader,
    // whose constructor also takes a plug-in.
    template <class... A>
    explicit Driven(A&&... a) : Base(std::forward<A>(a)...)
    {}

    // Stands in for connecting: the state must be Starting before onConnected, which sends the
    // request and leaves the loader in WaitingHead. It may be called again on the same loader
    // after a redirect.
    void begin(MemStream& s)
    {
        // The header parser is created when there is none yet, so a repeated begin keeps using one
        // that is still there.
        if (!this->responseHeader) {
            this->responseHeader.reset(this->newResponseHeader());
            this->watchResponseHeader();
        }
        this->state = ASIO::BaseHTTPLoader::Starting;
        this->onConnected(&s);
    }
    void onError(uint32_t kind, int32_t code, const std::string& text) override
    {
        errKind = kind;
        errCode = code;
        errText = text;
    }
    // Called in streaming mode with size bytes at the front of readBuffer. They are copied out
    // first and then shifted away, so that the next call does not find them again at the front.
    void onBodyData(uint32_t size) override
    {
        streamed.append(reinterpret_cast<const char*>(this->readBuffer.data()), size);
        this->readBuffer.lshift(size);
    }
    // Keeps the whole history, not just the latest state, which lets a test count how often a
    // state was entered.
    void onStateChanged() override { states.push_back(this->state); }

    uint32_t errKind = 0;
    int32_t errCode = 0;
    std::string errText;
    std::string streamed;
    std::vector<uint32_t> states;
};

using Loader = Driven<ASIO::BaseHTTPLoader>;

// A streamed body has already been moved out of the read buffer piece by piece, while a buffered
// one is still in it when the loader is Done.
std::string bodyOf(Loader& l, bool stream)
{
    const Utils::Buffer& b = l.getReadBuffer();
    return stream ? l.streamed : std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

struct BodyCase {
    const char* name;
    std::string response;
    std::string body;
};

// Whole responses with the body expected after decoding. Chunk sizes are hexadecimal, so "A"
// announces the ten bytes 0123456789, and extensions such as ";ext=1" are ignored. With
// Content-Length 3 and "hello" on the wire, the body ends at "hel". The last row guards the head's
// end: a line feed right after the blank line belongs to the body.
const std::vector<BodyCase>& bodyCases()
{
    static const std::vector<BodyCase> cases = {
        {"length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", "hello"},
        {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5;ext=1\r\nhello\r\n6\r\n world\r\n0\r\n\r\n",
         "hello world"},
        {"chunked-hex", "HTTP/1.1 200 OK\r\ntransfer-encoding: Chunked\r\n\r\nA\r\n0123456789\r\n0\r\n", "0123456789"},
        {"chunked-bare-lf", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5 ;a=b\nhello\n0\n\n", "hello"},
        {"longer-than-length", "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nhello", "hel"},
        {"no-content", "HTTP/1.1 204 No Content\r\n\r\n", ""},
        {"zero-length", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", ""},
        {"bare-lf", "HTTP/1.1 200 OK\nContent-Length: 2\n\nok", "ok"},
        {"body-starts-with-lf", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n\nx", "\nx"},
    };
    return cases;
}

} // namespace

class LoaderTest : public ::testing::Test {
protected:
    // As a fixture member it is destroyed after the test body's locals, so work still posted to it
    // may hold a loader beyond the end of the test.
    ASIO::EventLoop loop{false};
};

// Every response is fed in three pieces at every pair of split points, buffered and streamed.
TEST_F(LoaderTest, BodiesSurviveEverySplit)
{
    for (bool stream : {false, true}) {
        for (const auto& c : bodyCases()) {
            const std::string& r = c.response;
            // The pieces are [0,i), [i,j) and [j,end), and may be empty. The 43 bytes of the
            // "length" response give 44 * 45 / 2 = 990 pairs, each with a new loader and stream,
            // in both modes.
            for (size_t i = 0; i <= r.size(); ++i) {
                for (size_t j = i; j <= r.size(); ++j) {
                    SCOPED_TRACE(std::string(c.name) + " split " + std::to_string(i) + "," + std::to_string(j) +
                                 (stream ? " streamed" : ""));
                    auto l = makeRef<Loader>(loop, 16u);
                    l->setStreamBody(stream);
                    l->setURL("http://h/x");
                    auto s = std::make_shared<MemStream>();
                    l->begin(*s);
                    ASSERT_EQ(l->getState(), ASIO::BaseHTTPLoader::WaitingHead);
                    // feed returns false once the loader stops reading, and later pieces are then
                    // held back. This is normal when the body is complete before the bytes run
                    // out, as in the row longer than its length.
                    bool more = s->feed(*l, r.substr(0, i)) && s->feed(*l, r.substr(i, j - i));
                    if (more) s->feed(*l, r.substr(j));
                    ASSERT_EQ(l->getState(), ASIO::BaseHTTPLoader::Done) << l->errText;
                    EXPECT_EQ(bodyOf(*l, stream), c.body);
                    // EXPECT_EQ does not end the test, so without this return one broken case
                    // would be reported again for hundreds of further splits.
                    if (::testing::Test::HasFailure()) return;
                }
            }
        }
    }
}

// These failures arrive through onError rather than as exceptions. The code is the HTTP status
// once the first line has been parsed, and 0 when that line itself is bad. A 307 is reported as a
// bad status even with a Location, unlike the 301 and 302 that are followed elsewhere in these
// tests.
TEST_F(LoaderTest, HeadFailuresAreProtocolErrors)
{
    const struct {
        std::string response;
        int32_t code;
        const char* text;
    } cases[] = {
        {"HTTP/1.1 500 Oops\r\n\r\n", 500, "Bad HTTP response status 500 [Oops]"},
        {"HTTP/1.1 307 Temporary\r\nLocation: /x\r\n\r\n", 307, "Bad HTTP response status 307 [Temporary]"},
        {"HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\n\r\n", 200, "Unsuported transfer encoding [gzip]"},
        {"JUNK\r\n\r\n", 0, "Bad first line 'JUNK' in HTTP response"},
        {"HTTP/1.1 302 Found\r\n\r\n", 302, "Redirect 302 without Location"},
        {"HTTP/1.1 302 Found\r\nLocation: http://h:99999/\r\n\r\n", 302, "Malformed URL 'http://h:99999/'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.response);
        auto l = makeRef<Loader>(loop, 64u);
        l->setURL("http://h/x");
        auto s = std::make_shared<MemStream>();
        l->begin(*s);
        s->feed(*l, c.response);
        EXPECT_EQ(l->getState(), ASIO::BaseHTTPLoader::Failed);
        EXPECT_EQ(l->errKind, ASIO::BaseHTTPLoader::ProtocolError);
        EXPECT_EQ(l->errCode, c.code);
        EXPECT_EQ(l->errText, c.text);
    }
}

// A chunk header may arrive over several reads, so its unfinished length has to be bounded. 200
// digits are still accepted; 100 more bring the total to 300 and raise an exception, which passes
// through feed to the test. The message counts both reads together, not just the last one.
TEST_F(LoaderTest, ChunkHeaderWithoutLineEndIsBounded)
{
    auto l = makeRef<Loader>(loop, 1024u);
    l->setURL("http://h/x");
    auto s = std::make_shared<MemStream>();
    l->begin(*s);
    ASSERT_TRUE(s->feed(*l, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + std::string(200, '1')));
    try {
        s->feed(*l, std::string(100, '1'));
        ADD_FAILURE() << "accepted";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message, "Too large chunk header 300 bytes");
    }
}

// Compares the sent bytes as a whole, so the order of header lines matters as much as their text.
TEST_F(LoaderTest, RequestHeads)
{
    // Its line is expected after the fixed headers and before Connection.
    struct BearerLike : ASIO::HTTPLoader::Plugin {
        bool addHeaders(std::string& out) override
        {
            out.append("Authorization: Bearer t\r\n");
            return false;
        }
    };
    const std::string fixed = "Pragma: no-cache\r\nCache-Control: no-cache\r\nUser-Agent: Vexa HTTP loader\r\n";
    {
        auto l = makeRef<Driven<ASIO::HTTPLoader>>(loop, new BearerLike, 64u);
        l->setURL("https://h/x?y");
        auto s = std::make_shared<MemStream>();
        l->begin(*s);
        EXPECT_EQ(s->sent,
                  "GET /x?y HTTP/1.1\r\nHost: h\r\n" + fixed + "Authorization: Bearer t\r\nConnection: close\r\n\r\n");
    }
    {
        // A URL without a path is requested as "/", and a port written in the URL is repeated in
        // Host. The body follows the head, and Content-Length counts its two bytes.
        auto l = makeRef<Loader>(loop, 64u);
        l->setURL("http://h:8080");
        l->setMethod(ASIO::BaseHTTPLoader::POST);
        l->setBody("{}", "application/json");
        auto s = std::make_shared<MemStream>();
        l->begin(*s);
        EXPECT_EQ(s->sent, "POST / HTTP/1.1\r\nHost: h:8080\r\n" + fixed +
                               "Content-Type: application/json\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}");
    }
    {
        // With a proxy the request line carries the full URL instead of the path. A null
        // connection header leaves the Connection line out, and a PUT without a body still
        // announces length 0.
        auto l = makeRef<Loader>(loop, 64u);
        l->setURL("http://h/p");
        l->setMethod(ASIO::BaseHTTPLoader::PUT);
        l->setProxy("proxy", 3128);
        l->setConnectionHeader(nullptr);
        auto s = std::make_shared<MemStream>();
        l->begin(*s);
        EXPECT_EQ(s->sent, "PUT http://h/p HTTP/1.1\r\nHost: h\r\n" + fixed + "Content-Length: 0\r\n\r\n");
    }
}

// A followed redirect turns the POST into a GET and drops its body. Going from http to https is
// accepted, the reverse is refused, and the refusal names just the two origins, so neither
// token=T1 nor sig=S2 gets into the error text.
TEST_F(LoaderTest, RedirectsAreFollowedWithinBounds)
{
    const struct {
        const char* from;
        const char* location;
        const char* to; // null: refused
        const char* error;
    } cases[] = {
        {"http://h/a/b", "c#frag", "http://h/a/c", nullptr},
        {"http://h/a/b", "#only", "http://h/a/b#only", nullptr},
        {"https://h/a", "https://o:8443/z", "https://o:8443/z", nullptr},
        {"http://h/a", "https://o/z", "https://o/z", nullptr},
        {"https://h/a?token=T1", "http://o:81/z?sig=S2", nullptr,
         "Redirect from [https://h] to insecure [http://o:81] refused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location);
        auto l = makeRef<Loader>(loop, 64u);
        l->setURL(c.from);
        l->setMethod(ASIO::BaseHTTPLoader::POST);
        l->setBody("data");
        auto s = std::make_shared<MemStream>();
        l->begin(*s);
        s->feed(*l, std::string("HTTP/1.1 302 Found\r\nLocation: ") + c.location + "\r\n\r\n");
        if (c.to) {
            EXPECT_EQ(l->getState(), ASIO::BaseHTTPLoader::Starting);
            EXPECT_EQ(l->getURL()->getText(), c.to);
            EXPECT_EQ(l->getMethod(), ASIO::BaseHTTPLoader::GET);
            EXPECT_TRUE(l->getBody().empty());
        } else {
            EXPECT_EQ(l->getState(), ASIO::BaseHTTPLoader::Failed);
            EXPECT_EQ(l->errText, c.error);
        }
    }

    // The redirect count belongs to the loader and survives repeated begin calls: answers 1 to 5
    // are followed and the sixth fails.
    auto l = makeRef<Loader>(loop, 64u);
    l->setURL("http://h/0");
    for (int i = 1; i <= 6; ++i) {
        auto s = std::make_shared<MemStream>();
        l->begin(*s);
        s->feed(*l, "HTTP/1.1 301 Moved\r\nLocation: /" + std::to_string(i) + "\r\n\r\n");
        if (i <= 5) {
            ASSERT_EQ(l->getState(), ASIO::BaseHTTPLoader::Starting) << i;
        }
    }
    EXPECT_EQ(l->getState(), ASIO::BaseHTTPLoader::Failed);
    EXPECT_EQ(l->errText, "Too many redirects (5)");
}

// A plug-in may add credentials, so it is kept just while scheme, host and port stay the same.
// Host case does not matter, and port 80 equals no port for http. "//evil/x" inherits the scheme
// but changes the host, so it drops the plug-in.
TEST_F(LoaderTest, PluginStaysOnlyWithTheSameOrigin)
{
    struct Tracked : ASIO::HTTPLoader::Plugin {
        explicit Tracked(bool* g) : gone(g) {}
        // The loader was given a raw pointer and disposes of the plug-in, which makes this
        // destructor the proof that it was really released and not merely detached.
        ~Tracked() override { *gone = true; }
        bool* gone;
    };
    const struct {
        const char* location;
        bool dropped;
    } cases[] = {
        {"/same", false},      {"http://H/x", false},    {"http://h:80/x", false}, {"http://h:81/x", true},
        {"https://h/a", true}, {"http://other/x", true}, {"//evil/x", true},
    };
    // A redirected loader lives on in its posted restart until the fixture's loop goes: its
    // plug-in's flag must outlive the test body.
    static bool goneFlags[std::size(cases)];
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.location);
        bool& gone = goneFlags[i];
        gone = false;
        auto l = makeRef<Driven<ASIO::HTTPLoader>>(loop, new Tracked(&gone), 64u);
        l->setURL("http://h/a");
        auto s = std::make_shared<MemStream>();
        l->begin(*s);
        s->feed(*l, std::string("HTTP/1.1 302 Found\r\nLocation: ") + c.location + "\r\n\r\n");
        ASSERT_EQ(l->getState(), ASIO::BaseHTTPLoader::Starting);
        // Checked while the loader is still alive, so a set flag comes from the redirect and not
        // from the loader's own destruction.
        EXPECT_EQ(gone, c.dropped);
        EXPECT_EQ(l->getPlugin() == nullptr, c.dropped);
    }
}

// Follows one loader through its life: run throws without a URL and again when the loader is busy,
// close takes effect when the loop is polled, and reset returns it to Idle without a URL.
TEST_F(LoaderTest, CloseAndRunRules)
{
    auto l = makeRef<Loader>(loop, 64u);
    EXPECT_THROW(l->run(), Exception);
    l->setURL("http://h/x");
    auto s = std::make_shared<MemStream>();
    l->begin(*s);
    EXPECT_THROW(l->run(), Exception); // not idle
    l->close();                        // posted: the loop is not running here
    loop.poll(true);
    EXPECT_EQ(l->getState(), ASIO::BaseHTTPLoader::Cancelled);
    l->close();
    loop.poll(true);
    EXPECT_EQ(l->states.back(), ASIO::BaseHTTPLoader::Cancelled);
    // Closing an already cancelled loader must not announce Cancelled a second time.
    EXPECT_EQ(std::count(l->states.begin(), l->states.end(), ASIO::BaseHTTPLoader::Cancelled), 1);
    l->reset();
    EXPECT_EQ(l->getState(), ASIO::BaseHTTPLoader::Idle);
    EXPECT_FALSE(l->getURL());
}
