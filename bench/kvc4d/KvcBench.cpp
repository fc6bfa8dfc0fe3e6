// Storage transfers through the local service's file storage on loopback TLS, ours against curl
// with the same Bearer, in one run: A B A B …, then the median of the per-pair ratios (curl's time
// over ours: above 1 means ours is faster) and their spread.
//   download: 256 MiB by file SID, SCDownloader against `curl -o`
//   upload:   64 MiB as multipart/form-data, SCUploader against `curl -F`
#include "ASIO/EventLoop.h"
#include "DevService/Server.h"
#include "DevService/Storage/Module.h"
#include "KVC4D/SCDownloader.h"
#include "KVC4D/SCUploader.h"
#include "SSL/SSLEngine.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

constexpr uint64_t kDownloadSize = 256ull << 20;
constexpr uint64_t kUploadSize = 64ull << 20;
constexpr int kPairs = 5;

using Clock = std::chrono::steady_clock;

// One random 1 MiB block is repeated until size is reached, and the last write is cut to what
// remains.
void writePattern(const std::string& path, uint64_t size, uint32_t seed)
{
    std::mt19937 gen(seed);
    std::string block(1 << 20, '\0');
    for (auto& c : block) c = static_cast<char>(gen());
    std::ofstream f(path, std::ios::binary);
    for (uint64_t done = 0; done < size; done += block.size())
        f.write(block.data(), static_cast<std::streamsize>(std::min<uint64_t>(block.size(), size - done)));
}

// An error such as a missing file counts as size 0, so a comparison with the expected size fails
// instead of throwing.
uint64_t fileSize(const std::string& path)
{
    std::error_code ec;
    auto n = std::filesystem::file_size(path, ec);
    return ec ? 0 : n;
}

// Runs the loop on this thread until done() holds (at most two minutes).
bool runUntil(ASIO::EventLoop& loop, const std::function<bool()>& done)
{
    auto& ctx = loop.ioContext();
    auto deadline = Clock::now() + std::chrono::minutes(2);
    while (!done()) {
        if (Clock::now() > deadline) return false;
        // An io_context that ran out of work stays stopped and would run no more handlers, hence
        // the restart. The 50 ms bound brings an idle loop back to the deadline test.
        if (ctx.stopped()) ctx.restart();
        ctx.run_one_for(std::chrono::milliseconds(50));
    }
    return true;
}

double seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// Sorts its own copy. The vector must not be empty, since n = 0 would index before its start; {3,
// 1, 2, 4} gives (2 + 3) / 2 = 2.5.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// start() must succeed before upload(), download() or curl() is used, since it fills the settings
// and the header and CA paths they read.
struct Bench {
    std::string dir;
    std::unique_ptr<DevService::Server> server;
    std::shared_ptr<DevService::Storage::Module> storage;
    KVC4D::StorageSettings settings;
    std::string headerFile;
    std::string caFile;
    ASIO::EventLoop loop{false};

    bool start()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "tk-bench-kvc4d-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, hence the writable buffer. dir is set only after
        // it succeeds, so the destructor has nothing to remove when it fails.
        if (!::mkdtemp(tmpl.data())) return false;
        dir = tmpl;
        server = std::make_unique<DevService::Server>(DevService::Server::Options{dir + "/svc"});
        storage = DevService::Storage::install(*server);
        server->start();
        caFile = server->certs().caCertPath();
        if (!SSLEngine::instance()->addTrustedCAFile(caFile)) return false;
        auto c = storage->credentials("bench");
        settings.url = c.baseUrl;
        settings.containerSID = c.containerSid;
        settings.authType = KVC4D::StorageSettings::Bearer;
        settings.authString = c.bearer;
        settings.lifecycleTTL = 86400;
        // curl reads the Bearer from a private file, not from its command line.
        headerFile = dir + "/auth.hdr";
        std::ofstream(headerFile) << "Authorization: Bearer " << c.bearer << "\n";
        ::chmod(headerFile.c_str(), 0600);
        return true;
    }
    // The service is stopped and released before its directory is deleted, because its data lies
    // under dir. The error_code overload keeps remove_all from throwing out of the destructor on a
    // filesystem error.
    ~Bench()
    {
        if (server) server->stop();
        storage.reset();
        server.reset();
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }

    // With -f an HTTP error status gives a non-zero exit code; without it an error response to the
    // upload would pass as success.
    std::string curl(const std::string& args) const
    {
        return "curl -s -f --cacert '" + caFile + "' -H @'" + headerFile + "' " + args;
    }

    // Our upload of path; the stored file's SID, or empty.
    std::string upload(const std::string& path)
    {
        auto up = makeRef<KVC4D::SCUploader>(loop, settings);
        up->start(path, "");
        // States from Done upward end the wait, and only Done itself is success; a timeout also
        // yields an empty SID.
        if (!runUntil(loop, [&] { return up->transferState >= KVC4D::Done; })) return {};
        return up->transferState == KVC4D::Done ? up->fileSID() : std::string();
    }

    // A finished transfer counts only if target has exactly kDownloadSize bytes, so this works for
    // the large file alone.
    bool download(const std::string& sid, const std::string& target)
    {
        auto d = makeRef<KVC4D::SCDownloader>(loop, settings);
        d->start(target, sid);
        return runUntil(loop, [&] { return d->transferState >= KVC4D::Done; }) && d->transferState == KVC4D::Done &&
               fileSize(target) == kDownloadSize;
    }
};

// Runs ours and the peer alternately; prints the medians and the ratio's median and spread.
bool pairs(const char* label, const std::function<bool()>& ours, const std::function<bool()>& peer)
{
    std::vector<double> a, b, ratio;
    for (int i = 0; i < kPairs; ++i) {
        auto t0 = Clock::now();
        if (!ours()) return std::fprintf(stderr, "%s: ours failed\n", label), false;
        auto t1 = Clock::now();
        if (!peer()) return std::fprintf(stderr, "%s: curl failed\n", label), false;
        auto t2 = Clock::now();
        a.push_back(seconds(t1 - t0));
        b.push_back(seconds(t2 - t1));
        // Each ratio compares two neighbouring runs: ours 0.50 s and curl 0.60 s give 1.20. Their
        // median need not equal the ratio of the medians.
        ratio.push_back(b.back() / a.back());
    }
    auto [lo, hi] = std::minmax_element(ratio.begin(), ratio.end());
    std::printf("  %s: ours %.3f s, curl %.3f s (medians of %d); curl/ours x%.2f (spread %.2f..%.2f)\n", label,
                median(a), median(b), kPairs, median(ratio), *lo, *hi);
    return true;
}

} // namespace

int main()
{
    Bench bench;
    if (!bench.start()) {
        std::fprintf(stderr, "the local service did not start\n");
        return 1;
    }
    const std::string big = bench.dir + "/big.bin", mid = bench.dir + "/mid.bin";
    writePattern(big, kDownloadSize, 1);
    writePattern(mid, kUploadSize, 2);
    const std::string sid = bench.upload(big);
    if (sid.empty()) {
        std::fprintf(stderr, "could not store the download file\n");
        return 1;
    }
    const std::string url = bench.settings.url + "/files/" + sid + "/data";
    const std::string oursOut = bench.dir + "/ours.bin", curlOut = bench.dir + "/curl.bin";

    std::printf("== kvc4d (local service over TLS, %d pairs A B)\n", kPairs);
    bool ok = pairs(
        "download 256 MiB", [&] { return bench.download(sid, oursOut); },
        [&] {
            // std::system blocks this thread until curl exits, so the in-process service must
            // answer from another thread. curl's time includes starting the shell and the process.
            std::string cmd = bench.curl("-o '" + curlOut + "' '" + url + "'");
            return std::system(cmd.c_str()) == 0 && fileSize(curlOut) == kDownloadSize;
        });
    const std::string fileObject = bench.dir + "/file_object.json";
    std::ofstream(fileObject) << KVC4D::SCUploader::fileObjectJSON("mid.bin", bench.settings);
    // A failed download comparison skips the upload pairs, and the exit code is then 1.
    ok = ok && pairs(
                   "multipart upload 64 MiB", [&] { return !bench.upload(mid).empty(); },
                   [&] {
                       // In curl's -F, @ attaches the file as an upload with a file name, while <
                       // puts the file's content in as a plain field value.
                       std::string cmd = bench.curl("-o /dev/null -F 'data=@" + mid +
                                                    ";type=application/octet-stream' -F 'file_object=<" + fileObject +
                                                    ";type=application/json' '" + bench.settings.url + "/files'");
                       return std::system(cmd.c_str()) == 0;
                   });
    return ok ? 0 : 1;
}
