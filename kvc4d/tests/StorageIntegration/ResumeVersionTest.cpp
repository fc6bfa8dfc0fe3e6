// A resumed download against a loopback origin whose file changes between the first request and
// the resumed one: the file ends as one version, never as the start of one and the rest of another.
#include "ASIO/EventLoop.h"
#include "KvcRecorders.h"
#include "TestSupport/FileBytes.h"
#include "TestSupport/LoopOrigin.h"
#include "TestSupport/Pump.h"
#include "TestSupport/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using TestSupport::pattern;
using TestSupport::readFile;

constexpr size_t kCut = 3000;

// A head and body; cut: only this much of the body is sent.
std::string answer(const std::string& statusLine, const std::string& fields, const std::string& body,
                   size_t cut = std::string::npos)
{
    return "HTTP/1.1 " + statusLine + "\r\n" + fields + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
           body.substr(0, cut);
}

std::string rangeOf(const std::string& file, size_t from, const std::string& validator)
{
    return answer("206 Partial Content",
                  validator + "Content-Range: bytes " + std::to_string(from) + "-" + std::to_string(file.size() - 1) +
                      "/" + std::to_string(file.size()) + "\r\n",
                  file.substr(from));
}

bool hasLine(const std::string& head, const std::string& line)
{
    return head.find("\r\n" + line + "\r\n") != std::string::npos;
}

TEST(SCDownloaderResume, AFileThatChangedBeforeTheResumeIsWrittenWholeInItsNewVersion)
{
    const std::string v1 = pattern(10000, 1), v2 = pattern(12000, 2);
    const std::string etag1 = "ETag: \"v1\"\r\n", etag2 = "ETag: \"v2\"\r\n";
    const std::string lm1 = "Last-Modified: Sat, 26 Dec 2026 10:00:00 GMT\r\n";
    const std::string lm2 = "Last-Modified: Sun, 27 Dec 2026 10:00:00 GMT\r\n";
    const struct {
        const char* name;
        std::string firstValidator;
        std::string ifRange;                        // the line the resumed request must carry
        std::function<std::string(unsigned)> later; // answers from the resumed request on
        const std::string* expected;
        size_t requests;
    } cases[] = {
        {"same ETag: the rest is appended", etag1, "If-Range: \"v1\"",
         [&](unsigned) { return rangeOf(v1, kCut, etag1); }, &v1, 2},
        {"If-Range honoured: the whole new version", etag1, "If-Range: \"v1\"",
         [&](unsigned) { return answer("200 OK", etag2, v2); }, &v2, 2},
        {"If-Range ignored: a range of another ETag starts over", etag1, "If-Range: \"v1\"",
         [&](unsigned i) { return i == 1 ? rangeOf(v2, kCut, etag2) : answer("200 OK", etag2, v2); }, &v2, 3},
        {"a range without the ETag starts over", etag1, "If-Range: \"v1\"",
         [&](unsigned i) { return i == 1 ? rangeOf(v2, kCut, "") : answer("200 OK", etag2, v2); }, &v2, 3},
        {"Last-Modified only: a range of another date starts over", lm1, "If-Range: Sat, 26 Dec 2026 10:00:00 GMT",
         [&](unsigned i) { return i == 1 ? rangeOf(v2, kCut, lm2) : answer("200 OK", lm2, v2); }, &v2, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASIO::EventLoop loop{false};
        TestSupport::TempDir dir;
        const std::string target = dir.path + "/target.bin";
        TestSupport::LoopOrigin origin(loop.ioContext(), [&](unsigned i, const std::string&) {
            return i == 0 ? answer("200 OK", c.firstValidator, v1, kCut) : c.later(i);
        });
        auto d = makeRef<KvcTest::Downloader>(loop, KVC4D::StorageSettings{});
        d->startURL(target, origin.url("/f"));
        ASSERT_TRUE(TestSupport::pumpUntil(loop, [&] { return d->finished(); }));
        ASSERT_EQ(d->transferState, KVC4D::Failed);
        ASSERT_EQ(d->bytesInFile, kCut);
        const size_t before = d->seen.states.size();
        d->resume();
        ASSERT_TRUE(TestSupport::pumpUntil(loop, [&] { return d->seen.states.size() > before && d->finished(); }));
        EXPECT_EQ(d->transferState, KVC4D::Done) << (d->seen.errors.empty() ? "" : d->seen.errors.back().text);
        EXPECT_TRUE(readFile(target) == *c.expected) << readFile(target).size();
        EXPECT_EQ(d->expectedSize, c.expected->size());
        const auto& asked = origin.requests();
        ASSERT_EQ(asked.size(), c.requests);
        EXPECT_FALSE(hasLine(asked[0], "Range: bytes=0-"));
        EXPECT_TRUE(hasLine(asked[1], "Range: bytes=3000-")) << asked[1];
        EXPECT_TRUE(hasLine(asked[1], c.ifRange)) << asked[1];
        if (c.requests > 2) {
            EXPECT_EQ(asked[2].find("Range:"), std::string::npos) << asked[2];
        }
        origin.stop();
        d = nullptr;
        TestSupport::drain(loop);
    }
}

TEST(SCDownloaderResume, PartOfAFileAnsweredToAWholeRequestFails)
{
    ASIO::EventLoop loop{false};
    TestSupport::TempDir dir;
    const std::string v1 = pattern(5000, 3);
    TestSupport::LoopOrigin origin(loop.ioContext(),
                                   [&](unsigned, const std::string&) { return rangeOf(v1, 100, ""); });
    auto d = makeRef<KvcTest::Downloader>(loop, KVC4D::StorageSettings{});
    const std::string target = dir.path + "/target.bin";
    d->startURL(target, origin.url("/f"));
    ASSERT_TRUE(TestSupport::pumpUntil(loop, [&] { return d->finished(); }));
    EXPECT_EQ(d->transferState, KVC4D::Failed);
    ASSERT_EQ(d->seen.errors.size(), 1u);
    EXPECT_EQ(d->seen.errors[0].kind, KVC4D::HTTPError);
    EXPECT_EQ(d->seen.errors[0].code, 206);
    EXPECT_TRUE(readFile(target).empty());
    origin.stop();
    d = nullptr;
    TestSupport::drain(loop);
}

} // namespace
