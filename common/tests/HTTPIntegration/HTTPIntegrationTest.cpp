/*
 * Runs the HTTP loader and the file downloader against an nginx on this machine, over plain HTTP
 * and TLS, and compares bodies, files and error reports with known content. The folder, test CA
 * and server are made once and shared by the suite's tests, while each test gets an event loop of
 * its own. load() and download() start a recording object from Loaders.h and pump that loop until
 * the object has ended, so the checks read plain fields afterwards.
 */
#include "ASIO/HTTPDownloader.h"

#include "ASIO/EventLoop.h"
#include "Loaders.h"
#include "SSL/SSLEngine.h"
#include "Servers.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>

using namespace TestHTTP;

namespace {

// The same n and seed give the same bytes on each run. Each 32-bit output is cut to its low byte,
// so NUL and line-end bytes occur in a long result too.
std::string pattern(size_t n, uint32_t seed)
{
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(gen());
    return s;
}

} // namespace

class HTTPIntegration : public ::testing::Test {
protected:
    // Order matters: the CA and nginx are both built on the folder, and nginx gets the CA only if
    // it could be made, else null. The HTTPS test is the one that asserts ca->ok.
    static void SetUpTestSuite()
    {
        dir = new TempDir;
        ca = new TestCA(*dir);
        nginx = new Nginx(*dir, ca->ok ? ca : nullptr);
        small = "hello world\n";
        big = pattern(8 << 20, 7);
        dir->write("www/files/small.txt", small);
        dir->write("www/files/big.bin", big);
        // The echo names a variable that is not set, so its default is served: the body becomes
        // "chunked body!", which is what the tests compare with, not the bytes on disk.
        dir->write("www/ssi/page.html", "chunked body<!--# echo var=\"nothing\" default=\"!\" -->");
        dir->write("www/close/page.html", "until close<!--# echo var=\"nothing\" default=\"!\" -->");
        if (ca->ok) SSLEngine::instance()->addTrustedCAFile(ca->caFile);
    }
    // Reverse order of construction, so that the folder outlives the server and the CA built on
    // it.
    static void TearDownTestSuite()
    {
        delete nginx;
        delete ca;
        delete dir;
    }
    // A fatal failure in SetUp keeps gtest from running the test body.
    void SetUp() override { ASSERT_TRUE(nginx->running()) << "nginx did not start, see " << dir->file("error.log"); }

    // finalState stays 0 until the loader has finished, so it serves as the stop condition. A
    // time-out is a non-fatal failure: the loader is still returned, with finalState 0.
    RefObj::Ptr<Collector> load(const std::string& url)
    {
        auto l = makeRef<Collector>(loop);
        l->setURL(url);
        l->run();
        EXPECT_TRUE(pumpUntil(loop, [&] { return l->finalState != 0; }));
        return l;
    }
    RefObj::Ptr<Download> download(const std::string& url, const std::string& path,
                                   const std::function<void(Download&)>& setup = {})
    {
        auto d = makeRef<Download>(loop);
        if (setup) setup(*d);
        d->start(url, path);
        EXPECT_TRUE(pumpUntil(
            loop, [&] { return d->finished(); }, std::chrono::seconds(60)));
        return d;
    }

    ASIO::EventLoop loop{false};
    static TempDir* dir;
    static TestCA* ca;
    static Nginx* nginx;
    static std::string small, big;
};

TempDir* HTTPIntegration::dir = nullptr;
TestCA* HTTPIntegration::ca = nullptr;
Nginx* HTTPIntegration::nginx = nullptr;
std::string HTTPIntegration::small;
std::string HTTPIntegration::big;

TEST_F(HTTPIntegration, BodiesByLengthChunksCloseAndRedirects)
{
    const struct {
        const char* path;
        std::string body;
    } cases[] = {
        {"/files/small.txt", small},
        {"/ssi/page.html", "chunked body!"},
        {"/close/page.html", "until close!"},
        {"/empty204", ""},
        {"/moved/rel", small},
        {"/moved/abs", small},
        {"/files/big.bin", big},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto l = load(nginx->url(c.path));
        EXPECT_EQ(l->finalState, ASIO::BaseHTTPLoader::Done) << l->errText;
        // Compared inside EXPECT_TRUE so that a mismatch prints the size and not 8 MiB of binary
        // data.
        EXPECT_TRUE(l->bodyText() == c.body) << l->bodyText().size();
    }
}

TEST_F(HTTPIntegration, FailuresReachOnError)
{
    const struct {
        std::string url;
        uint32_t kind;
        int32_t code;
        const char* text; // null: any
    } cases[] = {
        {nginx->url("/missing"), 2, 404, "Bad HTTP response status 404 [Not Found]"},
        {nginx->url("/moved/loop"), 2, 302, "Too many redirects (5)"},
        {"http://127.0.0.1:" + std::to_string(freePort()) + "/", 1, -999, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto l = load(c.url);
        EXPECT_EQ(l->finalState, ASIO::BaseHTTPLoader::Failed);
        EXPECT_EQ(l->errKind, c.kind);
        // -999 marks a case whose code is not compared.
        if (c.code != -999) {
            EXPECT_EQ(l->errCode, c.code);
        }
        if (c.text) {
            EXPECT_EQ(l->errText, c.text);
        }
    }
}

// A body ended by the connection's close completes a load, as in the first test, but the same page
// fails as a download with BadFileSize. Failed cases must also leave no file behind.
TEST_F(HTTPIntegration, DownloadsToFiles)
{
    const struct {
        const char* path;
        std::string content;
        uint32_t state;
        std::vector<uint32_t> errors;
    } cases[] = {
        {"/files/big.bin", big, ASIO::HTTPDownloader::Complete, {}},
        {"/files/small.txt", small, ASIO::HTTPDownloader::Complete, {}},
        {"/ssi/page.html", "chunked body!", ASIO::HTTPDownloader::Complete, {}},
        {"/empty204", "", ASIO::HTTPDownloader::Complete, {}},
        {"/close/page.html", "", ASIO::HTTPDownloader::DownloadFailed, {ASIO::HTTPDownloader::BadFileSize}},
        {"/missing", "", ASIO::HTTPDownloader::DownloadFailed, {ASIO::HTTPDownloader::NetworkError}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string target = dir->file("dl.out");
        auto d = download(nginx->url(c.path), target);
        EXPECT_EQ(d->downloadState, c.state);
        EXPECT_EQ(d->errors, c.errors);
        if (c.state == ASIO::HTTPDownloader::Complete)
            EXPECT_TRUE(readFile(target) == c.content);
        else
            EXPECT_FALSE(std::filesystem::exists(target));
        // The cases share one target path; a file left here would break the next failing case's
        // check that none exists.
        std::filesystem::remove(target);
    }
}

TEST_F(HTTPIntegration, DownloadIntoMissingDirectoryFailsAtOnce)
{
    // The process logger's capture: a capture of its own would take the process logger's place
    // for the tests after it that read LogCapture::get().
    auto& log = TestSupport::LogCapture::get();
    // Drops the lines of earlier tests, so that the count of 1 below is this download's own.
    log.clear();
    const std::string target = dir->file("no/such/dir/x");
    auto d = download(nginx->url("/files/small.txt"), target);
    // The path is logged by its length, in brackets as the URL's host is.
    EXPECT_EQ(log.count(Log::DBG, "] to [<" + std::to_string(target.size()) + " bytes>]"), 1u) << log.lines();
    EXPECT_EQ(d->downloadState, ASIO::HTTPDownloader::DownloadFailed);
    ASSERT_EQ(d->errors, std::vector<uint32_t>{ASIO::HTTPDownloader::FileOpenError});
    EXPECT_EQ(d->lastCode, ENOENT);
    EXPECT_EQ(d->states, (std::vector<uint32_t>{1, 500}));
}

TEST_F(HTTPIntegration, HttpsLoadsAndDownloads)
{
    ASSERT_TRUE(ca->ok) << "openssl could not make the test CA";
    auto l = load(nginx->httpsUrl("/files/small.txt"));
    EXPECT_EQ(l->finalState, ASIO::BaseHTTPLoader::Done) << l->errText;
    EXPECT_EQ(l->bodyText(), small);

    auto r = load(nginx->httpsUrl("/moved/rel"));
    EXPECT_EQ(r->finalState, ASIO::BaseHTTPLoader::Done) << r->errText;
    EXPECT_EQ(r->bodyText(), small);

    // A redirect that leaves TLS must fail the load, while the relative one above stays on HTTPS
    // and is followed.
    auto insecure = load(nginx->httpsUrl("/moved/insecure"));
    EXPECT_EQ(insecure->finalState, ASIO::BaseHTTPLoader::Failed);
    EXPECT_NE(insecure->errText.find("to insecure"), std::string::npos) << insecure->errText;

    std::string target = dir->file("tls.out");
    auto d = download(nginx->httpsUrl("/files/big.bin"), target);
    EXPECT_EQ(d->downloadState, ASIO::HTTPDownloader::Complete) << d->lastText;
    EXPECT_TRUE(readFile(target) == big);
    std::filesystem::remove(target);
}
