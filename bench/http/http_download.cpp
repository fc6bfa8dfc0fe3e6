// HTTPS download of one 256 MiB file from nginx on loopback (a test CA made with the openssl CLI),
// four ways: ASIO::HTTPDownloader, the curl command, and a Boost.Beast client streaming to a file,
// with blocking calls and asynchronous on one io_context like ours. The contenders run in turn,
// round after round ("--rounds=N").
#include "ASIO/HTTPDownloader.h"

#include "ASIO/EventLoop.h"
#include "SSL/SSLEngine.h"
#include "support/Rounds.h"

#include <benchmark/benchmark.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uint64_t kFileSize = 256ull << 20;

// The constructor builds the test bed in order, since later steps need the files and the port of
// earlier ones. ok turns true only once nginx has accepted a connection; after an early return it
// stays false and the benchmarks skip themselves.
struct Setup {
    std::string dir, caFile, url, path = "/big.bin", outFile;
    uint16_t port = 0;
    pid_t pid = -1;
    bool ok = false;

    Setup()
    {
        // In memory when /dev/shm is there: the disk's write-back (of any process) would decide
        // the figures otherwise; every contender writes the same file into the page cache.
        char shm[] = "/dev/shm/tk-bench-http-XXXXXX";
        char tmp[] = "/tmp/tk-bench-http-XXXXXX";
        const char* made = mkdtemp(shm);
        dir = made ? made : mkdtemp(tmp);
        caFile = dir + "/ca.pem";
        outFile = dir + "/out.bin";
        std::filesystem::create_directories(dir + "/www");
        std::filesystem::create_directories(dir + "/tmp");
        {
            // The fixed seed gives the same bytes in every run. One 1 MiB block is generated and
            // written 256 times (268,435,456 / 1,048,576).
            std::mt19937 gen(1);
            std::string block(1 << 20, '\0');
            for (auto& c : block) c = static_cast<char>(gen());
            std::ofstream f(dir + "/www/big.bin", std::ios::binary);
            for (uint64_t i = 0; i < kFileSize / block.size(); ++i)
                f.write(block.data(), static_cast<std::streamsize>(block.size()));
        }
        // The temporary stream closes at the end of this statement, so the file is complete before
        // openssl reads it through -extfile.
        std::ofstream(dir + "/ext.cnf") << "subjectAltName=DNS:localhost,IP:127.0.0.1\n";
        // Three steps joined by &&: a self-signed CA, a server key with its signing request, and
        // the server certificate signed by that CA. The first failure ends the chain with a
        // nonzero status.
        const std::string cmd =
            "cd '" + dir +
            "' && "
            "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout ca.key -out ca.pem "
            "-days 2 -subj /CN=TallikBenchCA >/dev/null 2>&1 && "
            "openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout server.key -out server.csr "
            "-subj /CN=localhost >/dev/null 2>&1 && "
            "openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out server.pem -days 2 "
            "-extfile ext.cnf >/dev/null 2>&1";
        if (std::system(cmd.c_str()) != 0) return;
        {
            // Binding to port 0 lets the kernel pick a free port. The block ends the acceptor's
            // life so that nginx can listen on that port.
            boost::asio::io_context ctx;
            boost::asio::ip::tcp::acceptor a(ctx, {boost::asio::ip::make_address("127.0.0.1"), 0});
            port = a.local_endpoint().port();
        }
        const std::string t = dir + "/tmp";
        // With daemon and master_process off, nginx stays the process forked below, so pid is the
        // one that serves requests: serverCpuNs() reads its CPU time and the destructor's signal
        // reaches it. The tls log format writes just the protocol and cipher, the line lastTls()
        // returns.
        std::ofstream(dir + "/nginx.conf")
            << "daemon off;\nmaster_process off;\npid " << dir << "/nginx.pid;\nerror_log " << dir
            << "/error.log warn;\nevents {}\nhttp {\n log_format tls '$ssl_protocol $ssl_cipher';\n access_log " << dir
            << "/access.log tls;\n client_body_temp_path " << t << ";\n proxy_temp_path " << t
            << ";\n fastcgi_temp_path " << t << ";\n uwsgi_temp_path " << t << ";\n scgi_temp_path " << t
            << ";\n server {\n  listen 127.0.0.1:" << port << " ssl;\n"
            << "  ssl_certificate " << dir << "/server.pem;\n  ssl_certificate_key " << dir << "/server.key;\n"
            << "  root " << dir << "/www;\n }\n}\n";
        pid = fork();
        if (pid == 0) {
            execl("/usr/sbin/nginx", "nginx", "-p", dir.c_str(), "-c", (dir + "/nginx.conf").c_str(), "-e",
                  (dir + "/error.log").c_str(), static_cast<char*>(nullptr));
            // Reached only when execl fails. _exit skips the exit handlers and stdio buffers
            // inherited from the parent.
            _exit(127);
        }
        // Connects are refused until nginx listens. Each try uses a new socket; the first success
        // ends the loop, and after 20 seconds without one ok stays false.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline && !ok) {
            boost::asio::io_context ctx;
            boost::asio::ip::tcp::socket s(ctx);
            boost::system::error_code ec;
            s.connect({boost::asio::ip::make_address("127.0.0.1"), port}, ec);
            ok = !ec;
            if (!ok) std::this_thread::yield();
        }
        url = "https://localhost:" + std::to_string(port) + path;
        SSLEngine::instance()->addTrustedCAFile(caFile);
    }
    ~Setup()
    {
        // pid is still -1 after an early return or a failed fork, and kill(-1) would signal every
        // process the user may signal. Waiting for nginx to end keeps it from writing to the
        // directory while that is removed.
        if (pid > 0) {
            kill(pid, SIGTERM);
            int st = 0;
            waitpid(pid, &st, 0);
        }
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// The first call builds the test bed, ahead of that caller's timed loop; later calls share it, and
// it is torn down at process exit.
Setup& setup()
{
    static Setup s;
    return s;
}

// CPU time nginx's one process has used so far, in nanoseconds (0 when unknown).
uint64_t serverCpuNs()
{
    std::ifstream f("/proc/" + std::to_string(setup().pid) + "/schedstat");
    uint64_t ns = 0;
    f >> ns;
    return ns;
}

// The TLS version and cipher nginx logged for the last request.
std::string lastTls()
{
    // The log collects lines from all contenders, but they run in turn, so the last one belongs to
    // the client that just finished.
    std::ifstream f(setup().dir + "/access.log");
    std::string line, last;
    while (std::getline(f, line))
        if (!line.empty()) last = line;
    return last;
}

// Per download: the server's CPU (if it is near the time, the server sets the pace) and the TLS
// version and cipher it negotiated with this client.
struct ServerMeter {
    benchmark::State& state;
    // Sampled on construction, so a meter has to be created after the check of ok and before the
    // timed loop.
    uint64_t start = serverCpuNs();
    explicit ServerMeter(benchmark::State& s) : state(s) {}
    ~ServerMeter()
    {
        if (state.iterations() == 0) return;
        // Nanoseconds become milliseconds per download: 900,000,000 ns over 2 iterations gives
        // 450. The return above avoids dividing by zero.
        state.counters["server_ms"] =
            static_cast<double>(serverCpuNs() - start) / 1e6 / static_cast<double>(state.iterations());
        state.SetLabel(lastTls());
    }
};

bool checkFile(benchmark::State& state, const std::string& path)
{
    std::error_code ec;
    // On an error, such as a missing file, file_size returns the largest uintmax_t, which never
    // equals kFileSize, so one comparison covers both cases. The contents are not compared.
    if (std::filesystem::file_size(path, ec) != kFileSize) {
        state.SkipWithError("downloaded file has the wrong size");
        return false;
    }
    return true;
}

void ours(benchmark::State& state, uint32_t readChunk)
{
    Setup& s = setup();
    if (!s.ok) return state.SkipWithError("nginx did not start");
    ServerMeter meter(state);
    ASIO::EventLoop loop(false);
    for (auto _ : state) {
        auto d = makeRef<ASIO::HTTPDownloader>(loop, readChunk);
        d->start(s.url, s.outFile);
        auto& ctx = loop.ioContext();
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        // This thread drives the event loop itself until the downloader reports an end state or
        // 120 seconds pass. A timeout leaves the state short of Complete and so counts as a failed
        // download.
        while (d->downloadState != ASIO::HTTPDownloader::Complete &&
               d->downloadState != ASIO::HTTPDownloader::DownloadFailed &&
               std::chrono::steady_clock::now() < deadline) {
            // An io_context that ran out of work is stopped, and run_one_for would return at once
            // until it is restarted. The 50 ms limit brings control back to the state and deadline
            // checks even when no handler is ready.
            if (ctx.stopped()) ctx.restart();
            ctx.run_one_for(std::chrono::milliseconds(50));
        }
        if (d->downloadState != ASIO::HTTPDownloader::Complete) return state.SkipWithError("download failed");
        if (!checkFile(state, s.outFile)) return;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
}

void curl(benchmark::State& state)
{
    Setup& s = setup();
    if (!s.ok) return state.SkipWithError("nginx did not start");
    ServerMeter meter(state);
    // -f turns an HTTP error status into a nonzero exit code. The measured time includes starting
    // the shell and curl.
    const std::string cmd = "curl -s -f --cacert '" + s.caFile + "' -o '" + s.outFile + "' '" + s.url + "'";
    for (auto _ : state) {
        if (std::system(cmd.c_str()) != 0) return state.SkipWithError("curl failed");
        if (!checkFile(state, s.outFile)) return;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
}

namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = boost::asio::ssl;
using BeastStream = beast::ssl_stream<beast::tcp_stream>;

// A verifying client context for the bench CA and a stream on it that names localhost.
void prepareBeast(const Setup& s, ssl::context& tls, BeastStream& stream)
{
    tls.load_verify_file(s.caFile);
    tls.set_verify_mode(ssl::verify_peer);
    // The server name goes out in the first handshake message, so it must be set before the
    // handshake.
    SSL_set_tlsext_host_name(stream.native_handle(), "localhost");
    stream.set_verify_callback(ssl::host_name_verification("localhost"));
}

http::request<http::empty_body> beastRequest(const Setup& s)
{
    http::request<http::empty_body> req{http::verb::get, s.path, 11};
    req.set(http::field::host, "localhost");
    req.set(http::field::connection, "close");
    return req;
}

bool openBody(benchmark::State& state, const Setup& s, http::response_parser<http::file_body>& parser)
{
    // Beast's default limit for a response body is 8 MiB, so the read would fail without this. The
    // file must be open before reading starts, because the parser writes the body into it as it
    // arrives.
    parser.body_limit(kFileSize + 1);
    beast::error_code ec;
    parser.get().body().open(s.outFile.c_str(), beast::file_mode::write, ec);
    if (ec) state.SkipWithError("cannot open output");
    return !ec;
}

void beastBlocking(benchmark::State& state)
{
    Setup& s = setup();
    if (!s.ok) return state.SkipWithError("nginx did not start");
    ServerMeter meter(state);
    for (auto _ : state) {
        boost::asio::io_context ctx;
        ssl::context tls(ssl::context::tls_client);
        BeastStream stream(ctx, tls);
        prepareBeast(s, tls, stream);
        boost::asio::ip::tcp::resolver resolver(ctx);
        beast::get_lowest_layer(stream).connect(resolver.resolve("127.0.0.1", std::to_string(s.port)));
        stream.handshake(ssl::stream_base::client);
        http::write(stream, beastRequest(s));
        // The argument caps the buffer at 64 KiB. Body bytes pass through it to the file, so it
        // need not hold the download.
        beast::flat_buffer buffer(1 << 16);
        http::response_parser<http::file_body> parser;
        if (!openBody(state, s, parser)) return;
        beast::error_code ec;
        http::read(stream, buffer, parser, ec);
        if (ec) return state.SkipWithError(ec.message().c_str());
        parser.get().body().close();
        if (!checkFile(state, s.outFile)) return;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
}

// The same client as completion handlers on one io_context, as our loader runs.
void beastAsync(benchmark::State& state)
{
    Setup& s = setup();
    if (!s.ok) return state.SkipWithError("nginx did not start");
    ServerMeter meter(state);
    for (auto _ : state) {
        boost::asio::io_context ctx;
        ssl::context tls(ssl::context::tls_client);
        BeastStream stream(ctx, tls);
        prepareBeast(s, tls, stream);
        // A named object, because async_write refers to the request until its handler has run.
        auto req = beastRequest(s);
        beast::flat_buffer buffer(1 << 16);
        http::response_parser<http::file_body> parser;
        if (!openBody(state, s, parser)) return;
        beast::error_code failure;
        bool done = false;
        // Ends the chain on success too: the read handler passes its error code here either way,
        // and an empty one leaves failure false with done set.
        auto fail = [&](beast::error_code ec) {
            failure = ec;
            done = true;
        };
        boost::asio::ip::tcp::endpoint ep(boost::asio::ip::make_address("127.0.0.1"), s.port);
        // Each handler starts the next step: connect, handshake, write, read. The captures by
        // reference hold because ctx.run() below returns only when no work is left, while these
        // locals still exist.
        beast::get_lowest_layer(stream).async_connect(ep, [&](beast::error_code ec) {
            if (ec) return fail(ec);
            stream.async_handshake(ssl::stream_base::client, [&](beast::error_code ec2) {
                if (ec2) return fail(ec2);
                http::async_write(stream, req, [&](beast::error_code ec3, std::size_t) {
                    if (ec3) return fail(ec3);
                    http::async_read(stream, buffer, parser, [&](beast::error_code ec4, std::size_t) { fail(ec4); });
                });
            });
        });
        ctx.run();
        if (!done || failure) return state.SkipWithError(failure ? failure.message().c_str() : "no answer");
        parser.get().body().close();
        if (!checkFile(state, s.outFile)) return;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileSize));
}

} // namespace

int main(int argc, char** argv)
{
    return BenchSupport::runRounds(argc, argv, 7, [](int rounds) {
        std::vector<BenchSupport::Contender> contenders = {
            // Reads of 128 KiB as the update service asks for, and of 16 KiB.
            {"tallik", [](benchmark::State& st) { ours(st, 131072); }},
            {"tallik_16k", [](benchmark::State& st) { ours(st, 16384); }},
            {"curl", curl},
            {"beast", beastBlocking},
            {"beast_async", beastAsync},
        };
        BenchSupport::registerRounds("HTTPSDownload256MiB", contenders, rounds, [](benchmark::internal::Benchmark* b) {
            // Two downloads per run, 512 MiB in all. Wall time is used because much of the work
            // happens in other processes, nginx and curl, which this thread's CPU time would miss.
            b->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
        });
    });
}
