// Response framing against raw loopback origins: heads and bodies that a careless reader would
// take as complete, interim heads, ignored heads on a kept connection, and credentials on
// redirects.
#include "OriginFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace TestHTTP;

namespace {

// Only a head: each user appends its own chunks.
const std::string kChunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";

struct Broken {
    const char* name;
    std::string response;
    const char* error; // the start of the loader's error text
};

// Built on the first call and then shared by the loader and the downloader test, so a case added
// here is run through both.
const std::vector<Broken>& brokenResponses()
{
    // Several numbers are chosen to look right if they wrap. 18446744073709551621 is 2^64 + 5 and
    // the 17 hex digits are the same value, so 64 bits would leave 5, the length of "hello" and
    // "world". 4294967496 is 2^32 + 200, so 32 bits would leave status 200. The parser has to
    // reject them by their digits instead.
    static const std::vector<Broken> cases = {
        {"chunk size zz", kChunked + "5\r\nhello\r\nzz\r\nworld\r\n0\r\n\r\n", "Bad chunk size line [zz]"},
        {"chunk size -5", kChunked + "5\r\nhello\r\n-5\r\nworld\r\n0\r\n\r\n", "Bad chunk size line [-5]"},
        {"chunk size with junk", kChunked + "5x\r\nhello\r\n0\r\n\r\n", "Bad chunk size line [5x]"},
        {"chunk data without line end", kChunked + "5\r\nhelloXX\r\n0\r\n\r\n",
         "Chunk data not followed by a line end"},
        {"17 hex digits", kChunked + "5\r\nhello\r\n10000000000000005\r\nworld\r\n0\r\n\r\n",
         "Bad chunk size line [10000000000000005]"},
        {"Content-Length -1", "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\nhello", "Bad Content-Length [-1]"},
        {"two Content-Lengths", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nContent-Length: 3\r\n\r\nhello",
         "Conflicting Content-Length values 5 and 3"},
        {"Content-Length past 2^64", "HTTP/1.1 200 OK\r\nContent-Length: 18446744073709551621\r\n\r\nhello",
         "Bad Content-Length [18446744073709551621]"},
        {"status past 32 bits", "HTTP/1.1 4294967496 OK\r\nContent-Length: 2\r\n\r\nok",
         "Bad status code '4294967496' in HTTP response"},
        {"101 is not interim", "HTTP/1.1 101 Switching Protocols\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok",
         "Bad HTTP response status 101"},
        {"head without end", "HTTP/1.1 200 OK\r\n" + std::string(200 * 1024, 'h'), "Response head too large"},
        {"status of four digits", "HTTP/1.1 200x OK\r\nContent-Length: 2\r\n\r\nok",
         "Bad status line [HTTP/1.1 200x OK]"},
        {"status of two digits", "HTTP/1.1 20 OK\r\nContent-Length: 2\r\n\r\nok", "Bad status line"},
        {"not HTTP", "FOO 200 OK\r\nContent-Length: 2\r\n\r\nok", "Bad status line [FOO 200 OK]"},
        {"lower-case version", "http/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok", "Bad status line"},
        {"two blanks before the status", "HTTP/1.1  200 OK\r\nContent-Length: 2\r\n\r\nok", "Bad status line"},
        {"control character in the reason", "HTTP/1.1 200 O\x01K\r\nContent-Length: 2\r\n\r\nok", "Bad status line"},
        {"bare CR line ends", "HTTP/1.1 200 OK\rContent-Length: 2\r\r\nok", "Bare CR in response head"},
        {"bare CR head end", "HTTP/1.1 200 OK\r\rok", "Bare CR in response head"},
        {"bare CR inside Location",
         "HTTP/1.1 302 Found\r\nLocation: /next\rSet-Cookie: s=1\r\nContent-Length: 0\r\n\r\n",
         "Bare CR in response head"},
    };
    return cases;
}

// Answers with the same bytes on every connection.
ScriptedOrigin::Script always(const std::string& response)
{
    return [response](unsigned, const std::string&) { return response; };
}

} // namespace

// Each response must end as a protocol error, not as a shorter or empty success. On a wrong
// success the message shows the body that was taken.
TEST_F(ScriptedOriginTest, BrokenFramingFailsTheLoad)
{
    for (const auto& c : brokenResponses()) {
        SCOPED_TRACE(c.name);
        ScriptedOrigin origin(always(c.response));
        auto l = load(origin);
        EXPECT_EQ(l->finalState, ASIO::BaseHTTPLoader::Failed) << l->bodyText();
        EXPECT_EQ(l->errKind, ASIO::BaseHTTPLoader::ProtocolError) << l->errText;
        // rfind with position 0 can match only at the start, so this tests for a prefix. Some
        // cases give the full message and others just its beginning.
        EXPECT_EQ(l->errText.rfind(c.error, 0), 0u) << l->errText;
    }
}

// Exactly one error is expected although the fixture's download() allows 5 retries, and the partly
// written file must be gone.
TEST_F(ScriptedOriginTest, BrokenFramingNeverCompletesADownload)
{
    for (const auto& c : brokenResponses()) {
        SCOPED_TRACE(c.name);
        ScriptedOrigin origin(always(c.response));
        auto d = download(origin);
        EXPECT_EQ(d->downloadState, ASIO::HTTPDownloader::DownloadFailed);
        EXPECT_EQ(d->errors, std::vector<uint32_t>{ASIO::HTTPDownloader::NetworkError});
        EXPECT_FALSE(std::filesystem::exists(target));
    }
}

// The head is 147 bytes long: 17 for the status line, 109 for X-Pad, 19 for the length and 2 for
// the blank line. It exceeds the bound of 64 and fits into 4096.
TEST_F(ScriptedOriginTest, HeadBoundIsAParameter)
{
    const std::string response =
        "HTTP/1.1 200 OK\r\nX-Pad: " + std::string(100, 'p') + "\r\nContent-Length: 2\r\n\r\nok";
    for (uint32_t bound : {64u, 4096u}) {
        SCOPED_TRACE(bound);
        ScriptedOrigin origin(always(response));
        auto l = makeRef<Collector>(loop);
        l->setMaxHeadSize(bound);
        load(origin, l);
        // This compares the whole response of 149 bytes, body included. That gives the same answer
        // as the head's 147 for the two bounds used; a bound between those sizes would need the
        // head's own length.
        if (bound < response.size()) {
            EXPECT_EQ(l->finalState, ASIO::BaseHTTPLoader::Failed);
            EXPECT_EQ(l->errText, "Response head too large (over 64 bytes)");
        } else {
            EXPECT_EQ(l->finalState, ASIO::BaseHTTPLoader::Done) << l->errText;
        }
    }
}

// The second size is 2^64 - 1, so a plain 64-bit sum with the 5 bytes already read would come to
// 4.
TEST_F(ScriptedOriginTest, ChunkSizeThatOverflowsTheBodyCapFails)
{
    // In memory a body is capped; 5 + 0xFFFFFFFFFFFFFFFF must not wrap below the cap.
    ScriptedOrigin origin(always(kChunked + "5\r\nhello\r\nFFFFFFFFFFFFFFFF\r\nabc"));
    auto l = load(origin);
    EXPECT_EQ(l->finalState, ASIO::BaseHTTPLoader::Failed);
    EXPECT_EQ(l->errKind, ASIO::BaseHTTPLoader::ProtocolError);
    EXPECT_EQ(l->errText, "Response body too large");
}

// An interim head has no body, so the next head follows its blank line directly. A repeated
// Content-Length is accepted when the values agree, unlike the 5 and 3 among the broken responses.
TEST_F(ScriptedOriginTest, InterimHeadsAreSkipped)
{
    const std::string final = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
    const struct {
        const char* name;
        std::string response;
    } cases[] = {
        {"100 Continue", "HTTP/1.1 100 Continue\r\n\r\n" + final},
        {"103 Early Hints", "HTTP/1.1 103 Early Hints\r\nLink: </s.css>; rel=preload\r\n\r\n" + final},
        {"both", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 103 Early Hints\r\nLink: </a>\r\n\r\n" + final},
        {"same Content-Length twice", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Length: 2\r\n\r\nok"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            ScriptedOrigin origin(always(c.response));
            auto l = load(origin);
            EXPECT_EQ(l->finalState, ASIO::BaseHTTPLoader::Done) << l->errText;
            EXPECT_EQ(l->bodyText(), "ok");
            // The header that is kept must be the final one, not the 100 or 103 read before it.
            EXPECT_EQ(l->getResponseHeader()->status, 200u);
        }
        {
            ScriptedOrigin origin(always(c.response));
            auto d = download(origin);
            EXPECT_EQ(d->downloadState, ASIO::HTTPDownloader::Complete) << d->lastText;
            EXPECT_EQ(readFile(target), "ok");
        }
    }
}

// The range 5-9/10 would put "world" at the wrong place in a file that is still empty. A single
// request shows that the download does not ask again.
TEST_F(ScriptedOriginTest, PartialContentToAWholeFileRequestFails)
{
    // Accept-Ranges is given, yet nothing was written yet: there is nothing to continue.
    ScriptedOrigin origin(always("HTTP/1.1 206 Partial Content\r\nAccept-Ranges: bytes\r\n"
                                 "Content-Range: bytes 5-9/10\r\nContent-Length: 5\r\n\r\nworld"));
    auto d = download(origin);
    EXPECT_EQ(d->downloadState, ASIO::HTTPDownloader::DownloadFailed);
    EXPECT_EQ(d->errors, std::vector<uint32_t>{ASIO::HTTPDownloader::NetworkError});
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_EQ(origin.requests().size(), 1u);
}

namespace {

// Ignores the first 401 and asks again on the same connection.
class SecondChance : public Collector {
public:
    using Collector::Collector;
    // Returning false drops this response, and restart() must have asked for the request again by
    // then. retried makes that happen once: a second 401 is accepted like another response, so the
    // load cannot circle.
    bool acceptResponse() override
    {
        if (responseHeader->status != 401 || retried) return true;
        retried = true;
        restart(false);
        return false;
    }
    bool retried = false;
};

} // namespace

// The ignored body must be skipped to its exact end, whether it came with the head or arrives
// later. The length of 12 is that of "ignored body". In the chunked form, hex 17 is 23, the size
// of a fake response head plus "fake", and an extension and a trailer have to be passed over as
// well.
TEST_F(ScriptedOriginTest, IgnoredHeadIsSkippedAndTheRequestSentAgain)
{
    const std::string lengthHead = "HTTP/1.1 401 Unauthorized\r\nContent-Length: 12\r\n\r\n";
    const std::string chunkedHead = "HTTP/1.1 401 Unauthorized\r\nTransfer-Encoding: chunked\r\n\r\n";
    // Chunks that would read as a head (or as the next response's) if they were not skipped.
    const std::string chunks = "7\r\nignored\r\n17;x=1\r\nHTTP/1.1 200 OK\r\n\r\nfake\r\n0\r\nX-Trailer: t\r\n\r\n";
    const std::string ok = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
    const struct {
        const char* name;
        std::string head401;
        std::string body401;
        bool bodyLater; // the 401's body comes only after the second request
    } cases[] = {
        {"body in the same read", lengthHead, "ignored body", false},
        {"body in a later read", lengthHead, "ignored body", true},
        {"chunked body in the same read", chunkedHead, chunks, false},
        {"chunked body in a later read", chunkedHead, chunks, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string& head401 = c.head401;
        const std::string& body401 = c.body401;
        // Declared before origin, whose handler writes to it, so that it is destroyed after it.
        std::vector<unsigned> connections;
        RawOrigin origin([&](RawOrigin::Peer& peer) {
            if (peer.readHead().empty()) return;
            connections.push_back(peer.connection);
            // With bodyLater the handler sends just the head and then waits for the second
            // request, so the body cannot share a read with the head.
            peer.write(c.bodyLater ? head401 : head401 + body401);
            if (peer.readHead().empty()) return; // sent once the 401's head was read
            connections.push_back(peer.connection);
            // In the later case the old body and the new response go out in one write, so the
            // loader has to find the border between them by the 401's framing.
            peer.write(c.bodyLater ? body401 + ok : ok);
        });
        auto l = makeRef<SecondChance>(loop);
        // The second request has to travel on the same connection, so the loader must not ask for
        // a close.
        l->setConnectionHeader("keep-alive");
        load(origin, l);
        EXPECT_EQ(l->finalState, ASIO::BaseHTTPLoader::Done) << l->errText;
        EXPECT_EQ(l->bodyText(), "ok");
        EXPECT_TRUE(l->retried);
        ASSERT_EQ(origin.requests().size(), 2u);
        // The repeated request must match the first byte for byte, and the two zeros below show
        // that both came in on the first connection.
        EXPECT_EQ(origin.requests()[0], origin.requests()[1]);
        EXPECT_EQ(connections, (std::vector<unsigned>{0, 0}));
    }
}

namespace {

struct Bearer : ASIO::HTTPLoader::Plugin {
    // Appends a complete header line; the line end belongs to it, as the text goes into the
    // request head as it stands.
    bool addHeaders(std::string& out) override
    {
        out.append("Authorization: Bearer TOKEN\r\n");
        return false;
    }
};

bool carriesToken(const std::string& head)
{
    return head.find("Authorization: Bearer TOKEN") != std::string::npos;
}

} // namespace

// The same host on another port counts as another origin. There the redirect is still followed and
// the load completes, but the token must stay behind.
TEST_F(ScriptedOriginTest, CredentialsFollowRedirectsOnlyWithinTheOrigin)
{
    const std::string ok = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
    ScriptedOrigin other(always(ok));
    const struct {
        const char* name;
        std::string location;
        bool otherPort;
    } cases[] = {
        {"same origin", "/next", false},
        {"same host, another port", other.url("/next"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        size_t before = other.requests().size();
        // The first request gets the redirect and later ones the body. With the relative location
        // this origin sees both requests; with the other port it sees just the first.
        ScriptedOrigin origin([&](unsigned i, const std::string&) {
            return i == 0 ? "HTTP/1.1 302 Found\r\nLocation: " + c.location + "\r\nContent-Length: 0\r\n\r\n" : ok;
        });
        auto l = makeRef<Collector>(loop);
        l->setPlugin(new Bearer, false);
        load(origin, l);
        EXPECT_EQ(l->finalState, ASIO::BaseHTTPLoader::Done) << l->errText;
        auto first = origin.requests();
        ASSERT_FALSE(first.empty());
        EXPECT_TRUE(carriesToken(first[0]));
        if (c.otherPort) {
            auto reached = other.requests();
            // other serves both cases, so the count is taken relative to its value before this
            // one.
            ASSERT_EQ(reached.size(), before + 1);
            EXPECT_FALSE(carriesToken(reached.back())) << reached.back();
            // The plugin is taken off the loader altogether, so later requests of this load cannot
            // add the token either.
            EXPECT_EQ(l->getPlugin(), nullptr);
        } else {
            ASSERT_EQ(first.size(), 2u);
            EXPECT_TRUE(carriesToken(first[1]));
        }
    }
}
