/*
 * Runs the HTTP loader and downloader against a loopback origin whose raw answers each test writes
 * itself, to pin down what happens on malformed, cut, resumed, cancelled, proxied and silent
 * exchanges. A script returns bytes on the origin's own thread, the origin sends them and closes
 * the connection, and the client works on the loop that the test pumps until a final state is
 * reached. The test then compares that state, the errors, the file at target and the request heads
 * the origin recorded. Whatever a script captures by reference has to outlive its origin, whose
 * destructor joins that thread.
 */
#include "OriginFixture.h"

#include "ASIO/EventLoop.h"
#include "Loaders.h"
#include "Log/Handler.h"
#include "Log/Logger.h"
#include "TestSupport/LogCapture.h"

#include <mutex>

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <fstream>
#include <sstream>

using namespace TestHTTP;

namespace {

// The 23-letter cycle does not divide the offsets used here, so a body joined at the wrong place
// differs from this one: bytes 300 and 400 are 'B' and 'J'.
const std::string kContent = [] {
    std::string s(1000, '\0');
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<char>('A' + i % 23);
    return s;
}();

std::string whole(bool ranges)
{
    return std::string("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n") + (ranges ? "Accept-Ranges: bytes\r\n" : "") +
           "\r\n" + kContent;
}

// Cuts whole() after n body bytes while its Content-Length still says 1000. With the default n the
// client gets 400 bytes, then the connection closes with 600 missing.
std::string firstPart(bool ranges, size_t n = 400)
{
    return whole(ranges).substr(0, whole(ranges).size() - kContent.size() + n);
}

// The last position in Content-Range is inclusive, so partial(400) announces 400-999/1000 with a
// Content-Length of 600. It needs from below 1000.
std::string partial(size_t from)
{
    return "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes " + std::to_string(from) + "-999/1000\r\n" +
           "Content-Length: " + std::to_string(1000 - from) + "\r\n\r\n" + kContent.substr(from);
}

// The line breaks on both sides make this match one complete header line, so "bytes=400-" is not
// found in "bytes=400-999".
bool hasRange(const std::string& head, const char* value)
{
    return head.find(std::string("\r\nRange: ") + value + "\r\n") != std::string::npos;
}

} // namespace

TEST_F(ScriptedOriginTest, OddResponsesFailTheLoad)
{
    const struct {
        const char* name;
        std::string response;
        // In this table 2 goes with a status line that arrived but is unacceptable, and 1 with a
        // connection that ended before the message was whole. The truncated chunk announces hex
        // 10, that is 16 bytes, and delivers 3.
        uint32_t kind;
    } cases[] = {
        {"bad status line", "JUNK\r\n\r\n", 2},
        {"status 99", "HTTP/1.1 99 Odd\r\n\r\n", 2},
        {"truncated chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10\r\nabc", 1},
        {"drop mid-body", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nabc", 1},
        {"nothing at all", "", 1},
        {"head cut", "HTTP/1.1 200 OK\r\nContent-Le", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedOrigin origin([&](unsigned, const std::string&) { return c.response; });
        auto l = load(origin);
        EXPECT_EQ(l->finalState, ASIO::BaseHTTPLoader::Failed);
        EXPECT_EQ(l->errKind, c.kind) << l->errText;
    }
}

TEST_F(ScriptedOriginTest, ResumesOnlyFromTheRightRange)
{
    const struct {
        const char* name;
        std::function<std::string(unsigned, const std::string&)> script;
        size_t requests;
        // Has one entry per expected request, because the check below indexes it by request
        // number.
        std::vector<const char*> ranges; // the Range of each request ("" = none)
    } cases[] = {
        {"206 from the right offset",
         [](unsigned i, const std::string&) { return i == 0 ? firstPart(true) : partial(400); },
         2,
         {"", "bytes=400-"}},
        {"206 from a wrong offset restarts at 0",
         [](unsigned i, const std::string&) { return i == 0   ? firstPart(true)
                                                     : i == 1 ? partial(300)
                                                              : whole(true); },
         3,
         {"", "bytes=400-", ""}},
        {"range ignored: the whole body again",
         [](unsigned i, const std::string&) { return i == 0 ? firstPart(true) : whole(true); },
         2,
         {"", "bytes=400-"}},
        {"two breaks",
         [](unsigned i, const std::string&) {
             // The first answer leaves 100 bytes. The second carries the 900 from offset 100 less
             // its last 500, so the file reaches 500, and the third supplies the rest from there.
             return i == 0   ? firstPart(true, 100)
                    : i == 1 ? partial(100).substr(0, partial(100).size() - 500)
                             : partial(500);
         },
         3,
         {"", "bytes=100-", "bytes=500-"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedOrigin origin(c.script);
        auto d = download(origin);
        EXPECT_EQ(d->downloadState, ASIO::HTTPDownloader::Complete) << d->lastText;
        EXPECT_TRUE(readFile(target) == kContent);
        auto reqs = origin.requests();
        // Stops the test on a wrong count, since the loop below would otherwise read past the end
        // of c.ranges.
        ASSERT_EQ(reqs.size(), c.requests);
        for (size_t i = 0; i < reqs.size(); ++i) {
            // An empty entry demands that the head has no Range at all, which is how a restart
            // from 0 is told from a resume.
            if (*c.ranges[i])
                EXPECT_TRUE(hasRange(reqs[i], c.ranges[i])) << reqs[i];
            else
                EXPECT_EQ(reqs[i].find("Range:"), std::string::npos) << reqs[i];
        }
        // The next case has to start without an old file at the target.
        std::filesystem::remove(target);
    }
}

// A body of several of the file writer's blocks, broken inside one: while the retry is asked for,
// the file holds exactly the bytes received; the resumed or restarted file is byte-exact.
TEST_F(ScriptedOriginTest, LargeBodyResumesAtItsOffset)
{
    // The cut lies 1000 bytes into the second block, so the break leaves one full block and one
    // partly filled.
    const size_t total = 2 * ASIO::FileWriter::kBlockSize + 54321, cut = ASIO::FileWriter::kBlockSize + 1000;
    std::string content(total, '\0');
    // i * 7 alone repeats every 256 bytes; adding i / 4093 shifts the pattern as it goes on. Bytes
    // 0 and 256 are both 0 but byte 4096 is 1, so data written at a wrong multiple of 256 can show
    // up.
    for (size_t i = 0; i < total; ++i) content[i] = static_cast<char>((i * 7 + i / 4093) & 0xFF);
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(total) +
                             "\r\nAccept-Ranges: bytes\r\nETag: \"v1\"\r\n\r\n";
    auto from = [&](size_t at) {
        return "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes " + std::to_string(at) + "-" +
               std::to_string(total - 1) + "/" + std::to_string(total) +
               "\r\nContent-Length: " + std::to_string(total - at) + "\r\nETag: \"v1\"\r\n\r\n" + content.substr(at);
    };
    const struct {
        const char* name;
        size_t resumeAt; // where the 206 starts
        size_t requests;
    } cases[] = {
        {"206 from the offset", cut, 2},
        {"206 from a wrong offset restarts at 0", cut - 10, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the origin, as the script uses both the mutex and the vector on the
        // origin's thread until the origin is destroyed.
        std::mutex m;
        std::vector<uintmax_t> sizesAtRequest;
        ScriptedOrigin origin([&](unsigned i, const std::string&) {
            std::error_code ec;
            std::lock_guard<std::mutex> lock(m);
            // The script runs before its answer is sent, so this is the size of the file while the
            // client waits for the retry. With the error code overload a missing file gives the
            // largest uintmax_t instead of an exception on the server thread, and the size check
            // below then fails.
            sizesAtRequest.push_back(i ? std::filesystem::file_size(target, ec) : 0);
            return i == 0 ? head + content.substr(0, cut) : i == 1 ? from(c.resumeAt) : head + content;
        });
        auto d = download(origin);
        EXPECT_EQ(d->downloadState, ASIO::HTTPDownloader::Complete) << d->lastText;
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing both large bodies.
        EXPECT_TRUE(readFile(target) == content);
        auto reqs = origin.requests();
        ASSERT_EQ(reqs.size(), c.requests);
        // The second request asks for the true offset in both cases; only the answer differs. An
        // answer from cut - 10 costs a third request, which gets the whole body.
        EXPECT_TRUE(hasRange(reqs[1], ("bytes=" + std::to_string(cut) + "-").c_str())) << reqs[1];
        std::lock_guard<std::mutex> lock(m);
        ASSERT_GE(sizesAtRequest.size(), 2u);
        EXPECT_EQ(sizesAtRequest[1], cut);
        std::filesystem::remove(target);
    }
}

// A large file left at the target is let go off the loop; the download's file takes its place
// with the same permissions.
TEST_F(ScriptedOriginTest, LargeOldFileIsReplacedKeepingItsMode)
{
    {
        // One byte more than kSetAsideBytes. The inner scope closes the stream, so the old file is
        // completely written before its mode is set and the download starts.
        std::ofstream old(target, std::ios::binary);
        old << std::string(ASIO::HTTPDownloader::kSetAsideBytes + 1, 'x');
    }
    // This is mode 0640. Under the common umask of 022 a newly created file would normally get
    // 0644, so a mode that was not carried over shows.
    std::filesystem::permissions(target, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                             std::filesystem::perms::group_read);
    ScriptedOrigin origin([](unsigned, const std::string&) { return whole(true); });
    auto d = download(origin);
    EXPECT_EQ(d->downloadState, ASIO::HTTPDownloader::Complete) << d->lastText;
    EXPECT_TRUE(readFile(target) == kContent);
    EXPECT_EQ(std::filesystem::status(target).permissions(), std::filesystem::perms::owner_read |
                                                                 std::filesystem::perms::owner_write |
                                                                 std::filesystem::perms::group_read);
    std::filesystem::remove(target);
}

// Each case has to end in DownloadFailed with nothing left at the target, even though body bytes
// had arrived.
TEST_F(ScriptedOriginTest, BreaksWithoutRangesOrProgressFail)
{
    {
        SCOPED_TRACE("no Accept-Ranges");
        // The same break after 400 bytes as in the resume tests, but without Accept-Ranges: one
        // request is expected and no retry.
        ScriptedOrigin origin([](unsigned, const std::string&) { return firstPart(false); });
        auto d = download(origin);
        EXPECT_EQ(d->downloadState, ASIO::HTTPDownloader::DownloadFailed);
        EXPECT_EQ(d->errors, std::vector<uint32_t>{ASIO::HTTPDownloader::NetworkError});
        EXPECT_EQ(d->lastText, "Network error");
        EXPECT_EQ(origin.requests().size(), 1u);
        EXPECT_FALSE(std::filesystem::exists(target));
    }
    {
        SCOPED_TRACE("retries bounded");
        ScriptedOrigin origin([](unsigned i, const std::string&) {
            // The 503 answers bring no body bytes, so the limit of 3 passed to download() is used
            // up: 1 first request + 3 retries = 4.
            return i == 0 ? firstPart(true) : std::string("HTTP/1.1 503 Busy\r\nContent-Length: 0\r\n\r\n");
        });
        auto d = download(origin, 3);
        EXPECT_EQ(d->downloadState, ASIO::HTTPDownloader::DownloadFailed);
        EXPECT_EQ(d->errors, std::vector<uint32_t>{ASIO::HTTPDownloader::NetworkError});
        EXPECT_EQ(origin.requests().size(), 4u);
        EXPECT_FALSE(std::filesystem::exists(target));
    }
    {
        // The Range is ignored and every answer breaks where the first did: the file gets no further.
        SCOPED_TRACE("the same bytes again after each restart");
        // Every restart receives the same 400 bytes, so the count is again 1 + 3 = 4. From the
        // eleventh request on the answer is empty, so a client that took each restart for progress
        // would stop receiving bytes.
        ScriptedOrigin origin([](unsigned i, const std::string&) { return i < 10 ? firstPart(true) : std::string(); });
        auto d = download(origin, 3);
        EXPECT_EQ(d->downloadState, ASIO::HTTPDownloader::DownloadFailed);
        EXPECT_EQ(d->errors, std::vector<uint32_t>{ASIO::HTTPDownloader::NetworkError});
        EXPECT_EQ(origin.requests().size(), 4u);
        EXPECT_FALSE(std::filesystem::exists(target));
    }
    {
        SCOPED_TRACE("chunked body without its last chunk");
        ScriptedOrigin origin([](unsigned, const std::string&) {
            // The 5-byte chunk is complete, but the zero-size chunk that ends a chunked body is
            // absent, so the close must not pass for a normal end.
            return std::string("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nabcde\r\n");
        });
        auto d = download(origin);
        EXPECT_EQ(d->downloadState, ASIO::HTTPDownloader::DownloadFailed);
        EXPECT_FALSE(std::filesystem::exists(target));
    }
}

namespace {
// Declares the download complete itself once enough has arrived.
class EndsItself : public Download {
public:
    using Download::Download;
    void onProgress(uint64_t w) override
    {
        Download::onProgress(w);
        // The state check keeps later progress calls from setting Complete again once the state
        // has left Receiving.
        if (w >= 400 && downloadState == Receiving) setDownloadState(Complete);
    }
};
} // namespace

TEST_F(ScriptedOriginTest, ACompleteSetByASubclassKeepsEveryByteReceived)
{
    ScriptedOrigin origin([](unsigned, const std::string&) { return whole(false); });
    auto d = makeRef<EndsItself>(loop, 256);
    d->start(origin.url("/f"), target);
    ASSERT_TRUE(pumpUntil(loop, [&] { return d->finished(); }));
    EXPECT_EQ(d->downloadState, ASIO::HTTPDownloader::Complete);
    ASSERT_GE(d->progress, 400u);
    // Progress need not stop at exactly 400, so the expected length is taken from d->progress. The
    // file must hold exactly that prefix of the body.
    EXPECT_TRUE(readFile(target) == kContent.substr(0, d->progress)) << readFile(target).size();
    // A cancel after Complete must not turn the result into an error, hence the empty error list
    // below.
    d->cancel();
    ASSERT_TRUE(pumpUntil(loop, [&] { return d->isFinished(); }));
    EXPECT_TRUE(d->errors.empty());
}

TEST_F(ScriptedOriginTest, CancelDuringTheBodyDeletesTheFile)
{
    // The origin offers ranges and the whole body, so a single request at the end shows that a
    // cancel is not retried like a broken connection, although both report NetworkError.
    ScriptedOrigin origin([](unsigned, const std::string&) { return whole(true); });
    auto d = makeRef<Download>(loop, 256);
    d->cancelAt = 1;
    d->start(origin.url("/f"), target);
    ASSERT_TRUE(pumpUntil(loop, [&] { return d->finished(); }));
    EXPECT_EQ(d->downloadState, ASIO::HTTPDownloader::DownloadFailed);
    EXPECT_EQ(d->errors, std::vector<uint32_t>{ASIO::HTTPDownloader::NetworkError});
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_EQ(origin.requests().size(), 1u);
}

TEST_F(ScriptedOriginTest, CancelBeforeTheStartRunsSendsNoRequest)
{
    ScriptedOrigin origin([](unsigned, const std::string&) { return whole(true); });
    auto d = makeRef<Download>(loop, 256);
    // On the loop's own thread: the start is posted, the cancel runs at once.
    loop.dispatch([&] {
        d->start(origin.url("/f"), target);
        d->cancel();
    });
    ASSERT_TRUE(pumpUntil(loop, [&] { return d->finished() && d->isFinished(); }));
    EXPECT_EQ(d->downloadState, ASIO::HTTPDownloader::DownloadFailed);
    EXPECT_EQ(d->errors, std::vector<uint32_t>{ASIO::HTTPDownloader::NetworkError});
    EXPECT_FALSE(std::filesystem::exists(target));
    // The origin records only heads it has read in full, so this proves that no complete request
    // arrived; a bare connection would not show here.
    EXPECT_TRUE(origin.requests().empty());
}

TEST_F(ScriptedOriginTest, SecretsAndBodiesStayOutOfTheRequestLog)
{
    // The request carries a bearer header through a plug-in; the origin sees it, the log does not.
    struct Bearer : ASIO::HTTPLoader::Plugin {
        bool addHeaders(std::string& out) override
        {
            out.append("Authorization: Bearer SECRET-TOKEN\r\nCookie: sid=SECRET-COOKIE\r\n");
            return false;
        }
    };
    ScriptedOrigin origin([](unsigned, const std::string&) {
        return std::string("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
    });
    auto l = makeRef<Collector>(loop);
    l->setPlugin(new Bearer, false);
    l->setMethod(ASIO::BaseHTTPLoader::POST);
    l->setBody("BODY-SECRET");
    l->setURL(origin.url("/x"));
    auto& capture = TestSupport::LogCapture::get();
    // Drops lines logged earlier, so the checks below see only this run.
    capture.clear();
    l->run();
    ASSERT_TRUE(pumpUntil(loop, [&] { return l->finalState != 0; }));
    std::string log = capture.lines();
    // These two checks come first in meaning: without them an empty log would pass the search for
    // secrets. The 11 bytes are the length of "BODY-SECRET", so the log gives the size in place of
    // the body.
    EXPECT_NE(log.find("send request:"), std::string::npos); // the request head was logged
    EXPECT_NE(log.find("[body: 11 bytes]"), std::string::npos);
    EXPECT_EQ(l->finalState, ASIO::BaseHTTPLoader::Done);
    auto reqs = origin.requests();
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_NE(reqs[0].find("Authorization: Bearer SECRET-TOKEN"), std::string::npos);
    for (const char* secret : {"SECRET-TOKEN", "SECRET-COOKIE", "BODY-SECRET"})
        EXPECT_EQ(log.find(secret), std::string::npos);
}

TEST_F(ScriptedOriginTest, ProxiedRequests)
{
    {
        SCOPED_TRACE("plain URL: absolute request line to the proxy");
        ScriptedOrigin proxy([](unsigned, const std::string&) {
            return std::string("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
        });
        auto l = makeRef<Collector>(loop);
        l->setProxy("127.0.0.1", proxy.port);
        // Names under .invalid never resolve, so reaching Done shows that the host name was left
        // to the proxy.
        l->setURL("http://origin.invalid:8080/p?q=1");
        l->run();
        ASSERT_TRUE(pumpUntil(loop, [&] { return l->finalState != 0; }));
        EXPECT_EQ(l->finalState, ASIO::BaseHTTPLoader::Done) << l->errText;
        auto reqs = proxy.requests();
        ASSERT_EQ(reqs.size(), 1u);
        // rfind with position 0 can match only at the start, so the absolute request line must
        // come first, directly followed by the Host line with its port.
        EXPECT_EQ(reqs[0].rfind("GET http://origin.invalid:8080/p?q=1 HTTP/1.1\r\nHost: origin.invalid:8080\r\n", 0),
                  0u)
            << reqs[0];
    }
    {
        SCOPED_TRACE("secure URL: CONNECT refused by the proxy");
        ScriptedOrigin proxy([](unsigned, const std::string&) {
            return std::string("HTTP/1.1 407 Proxy Authentication Required\r\n\r\n");
        });
        auto l = makeRef<Collector>(loop);
        l->setProxy("127.0.0.1", proxy.port);
        // Nothing has to listen on port 8443, because the proxy refuses the tunnel first. The
        // address keeps its brackets in the CONNECT line, which separates it from the port.
        l->setURL("https://[::1]:8443/x");
        l->run();
        ASSERT_TRUE(pumpUntil(loop, [&] { return l->finalState != 0; }));
        EXPECT_EQ(l->finalState, ASIO::BaseHTTPLoader::Failed);
        EXPECT_EQ(l->errKind, ASIO::BaseHTTPLoader::TransportError);
        // The refusal is reported as a transport error, and the proxy's status is looked for in
        // the error text.
        EXPECT_NE(l->errText.find("407"), std::string::npos) << l->errText;
        auto reqs = proxy.requests();
        ASSERT_EQ(reqs.size(), 1u);
        EXPECT_EQ(reqs[0].rfind("CONNECT [::1]:8443 HTTP/1.1\r\n", 0), 0u) << reqs[0];
    }
}

TEST_F(ScriptedOriginTest, SilentServerTimesOut)
{
    std::promise<void> release;
    // A shared_future can be copied, which the std::function holding the script requires; a plain
    // future cannot.
    std::shared_future<void> released = release.get_future().share();
    ScriptedOrigin origin([released](unsigned, const std::string&) {
        released.wait(); // answers nothing until the test is done
        return std::string();
    });
    auto l = makeRef<Collector>(loop);
    l->setIOTimeout(1);
    l->setURL(origin.url("/slow"));
    l->run();
    // Must stay an EXPECT: an ASSERT would return before release is set, and the origin's
    // destructor would then wait forever for a script still blocked in released.wait(). Shutting
    // down the socket does not wake that wait.
    EXPECT_TRUE(pumpUntil(
        loop, [&] { return l->finalState != 0; }, std::chrono::seconds(20)));
    release.set_value();
    EXPECT_EQ(l->finalState, ASIO::BaseHTTPLoader::Failed);
    EXPECT_EQ(l->errKind, ASIO::BaseHTTPLoader::TransportError);
    EXPECT_EQ(l->errCode, ASIO::Error::kIOTimeout) << l->errText;
}
