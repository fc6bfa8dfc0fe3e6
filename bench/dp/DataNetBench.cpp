// The data network on loopback: libnode sessions against devservice's data-network server and its
// system proxy, all sessions on the benchmark's thread, the service on its own I/O thread.
// - Throughput/proxy: a host's test stream to a viewer on another network, so every byte goes
//   host -> system proxy -> viewer; 16 KiB packets, at most 32 in flight (the viewer's queue holds
//   100). Throughput/raw_tcp: the same frames copied over one loopback TCP connection.
//   "bytes_per_second" of each; their ratio is the proxy path's cost.
// - FanOut/<viewers>/<seeders>: one screen stream to 10 or 50 viewers; each iteration the host
//   sends one application-data item of its screen state and waits until every viewer's handle has
//   it. "p50_ms"/"p99_ms": the time from the send to each viewer's sight of it (the handles are
//   read after each batch of ready handlers), over all viewers and iterations. Seeders on: one
//   network with P2P links, so viewers feed viewers (the host feeds 6 at most); off: P2P off,
//   every viewer takes the stream from the system proxy.
//   "from_host", "from_proxy", "from_viewers": where the viewers take the stream from, once no
//   viewer changed its seeder for 6 s; "settle_s": how long after the first item the last change
//   came.
//   "heap_per_viewer_KiB": the allocator's heap grown per viewer once all receive (the service's
//   share of a node included, it runs in this process).
#include "DPTest/Member.h"
#include "DPTest/ScreenState.h"

#include "ASIO/EventLoop.h"
#include "DP/CTestSDM.h"
#include "DP/Packets/P2PPackets.h"
#include "DP/Stream.h"
#include "DP/Subscriber.h"
#include "DevService/DataNet/Server.h"
#include "DevService/Server.h"
#include "TestSupport/Pump.h"
#include "TestSupport/TempDir.h"

#include <benchmark/benchmark.h>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using TestSupport::pumpUntil;
constexpr std::chrono::milliseconds kLimit{30000};
constexpr uint32_t kPacket = 16 * 1024;
constexpr uint32_t kPerIteration = 256; // 4 MiB
constexpr uint32_t kWindow = 32;

void need(bool ok, const char* what)
{
    if (!ok) throw std::runtime_error(what);
}

// The service with its data-network server on loopback.
struct Service {
    TestSupport::TempDir dir{"tk-bench-dp"};
    DevService::Server host{[this] {
        DevService::Server::Options o;
        o.dataDir = dir.path;
        return o;
    }()};
    std::unique_ptr<DevService::DataNet::Server> net;
    Service()
    {
        DevService::DataNet::Settings s;
        s.startTlsWindow = std::chrono::milliseconds(0);
        net = std::make_unique<DevService::DataNet::Server>(host, s);
        host.start();
    }
    ~Service()
    {
        net.reset();
        host.stop();
    }
};

size_t heapInUse()
{
    return mallinfo2().uordblks;
}

bool subscriberReady(ASIO::EventLoop& loop, DP::Stream& s)
{
    bool ready = false, asked = false;
    loop.post([&] {
        for (const auto& [c, sub] : s.subscribers()) ready = ready || sub->ready;
        asked = true;
    });
    pumpUntil(loop, [&] { return asked; });
    return ready;
}

void ThroughputProxy(benchmark::State& state)
{
    Service service;
    service.net->setNetwork("2:", 0x0B000001);
    ASIO::EventLoop loop{false};
    DPTest::Member host(loop, "1:host"), viewer(loop, "2:viewer");
    need(host.joined(service.net->port(), "BENCH") && viewer.joined(service.net->port(), "BENCH"), "join");
    const uint32_t cnf = host.listener.cnf;
    need(host.session->startStream(cnf, DPTest::kTest, "test") == DP::Session::Done, "stream");
    need(pumpUntil(
             loop, [&] { return !host.listener.started.empty(); }, kLimit),
         "started");
    const uint32_t sid = host.listener.started.begin()->first;
    need(pumpUntil(
             loop, [&] { return viewer.seederOf(sid) == service.net->proxyNode().did; }, kLimit),
         "seeder");
    RefObj::Ptr<DP::Stream> own = host.session->cnfManager().findStream(cnf, sid);
    need(own && pumpUntil(
                    loop, [&] { return subscriberReady(loop, *own); }, kLimit),
         "subscriber");
    RefObj::Ptr<DP::Stream> seen = viewer.session->cnfManager().findStream(viewer.listener.cnf, sid);
    auto* sdm = seen ? dynamic_cast<DP::CTestSDM*>(seen->sdm()) : nullptr;
    need(sdm, "viewer's data manager");
    const std::vector<char> payload(kPacket, 'x');
    uint32_t index = 0;
    for (auto _ : state) {
        uint32_t sent = 0, got = 0;
        while (got < kPerIteration) {
            while (sent < kPerIteration && sent - got < kWindow) {
                own->publish(new DP::Packets::P2PStrmData(cnf, sid, 4, ++index, payload.data(), kPacket));
                ++sent;
            }
            loop.ioContext().restart();
            loop.ioContext().run_one_for(std::chrono::milliseconds(5));
            while (DP::Packets::P2PStrmData* p = sdm->pop()) {
                benchmark::DoNotOptimize(p->payload());
                p->release();
                ++got;
            }
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kPerIteration * kPacket);
    own.reset();
    seen.reset();
    host.end();
    viewer.end();
    pumpUntil(
        loop, [] { return DP::SessionImpl::liveCount() == 0; }, kLimit);
}
BENCHMARK(ThroughputProxy)->Name("Throughput/proxy")->Unit(benchmark::kMillisecond)->UseRealTime();

void ThroughputRawTcp(benchmark::State& state)
{
    namespace asio = boost::asio;
    using tcp = asio::ip::tcp;
    asio::io_context io;
    tcp::acceptor acceptor(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    tcp::socket out(io), in(io);
    out.connect(acceptor.local_endpoint());
    acceptor.accept(in);
    // The same frames as the proxy path carries: header and stream data.
    const std::vector<char> payload(kPacket, 'x');
    const DP::Packets::P2PStrmData frame(1, 1, 4, 1, payload.data(), kPacket);
    const size_t frameSize = frame.size();
    std::vector<uint8_t> buffer(frameSize * kWindow);
    for (auto _ : state) {
        const size_t total = frameSize * kPerIteration;
        size_t written = 0, read = 0;
        bool writing = false, reading = false;
        while (read < total) {
            if (!writing && written < total && written - read < frameSize * kWindow) {
                writing = true;
                asio::async_write(out, asio::buffer(frame.data(), frameSize), [&](boost::system::error_code, size_t n) {
                    written += n;
                    writing = false;
                });
            }
            if (!reading) {
                reading = true;
                in.async_read_some(asio::buffer(buffer), [&](boost::system::error_code, size_t n) {
                    read += n;
                    reading = false;
                });
            }
            io.restart();
            io.run_one();
        }
        io.restart();
        io.poll();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kPerIteration * kPacket);
}
BENCHMARK(ThroughputRawTcp)->Name("Throughput/raw_tcp")->Unit(benchmark::kMillisecond)->UseRealTime();

// Like pumpUntil, but runs everything that is ready before each look at cond(): the viewers' handles
// are read once a batch, not after every handler (with 50 viewers and their links the reads would
// cost the thread more than the stream does).
bool pumpBatchesUntil(ASIO::EventLoop& loop, const std::function<bool()>& cond, std::chrono::milliseconds limit)
{
    const Clock::time_point deadline = Clock::now() + limit;
    boost::asio::io_context& io = loop.ioContext();
    while (!cond()) {
        if (Clock::now() >= deadline) return cond();
        io.restart();
        io.run_one_for(std::chrono::milliseconds(5));
        io.poll();
    }
    return true;
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

void FanOut(benchmark::State& state)
{
    const int viewers = int(state.range(0));
    const bool seeders = state.range(1) != 0;
    DP::Session::Options options;
    options.allowSameNetP2P = options.listenP2P = seeders;
    Service service;
    ASIO::EventLoop loop{false};
    DPTest::Member host(loop, "1:host", options);
    need(host.joined(service.net->port(), "BENCH"), "host join");
    const size_t heapBefore = heapInUse();
    std::vector<std::unique_ptr<DPTest::Member>> members;
    for (int i = 0; i < viewers; ++i) {
        members.push_back(std::make_unique<DPTest::Member>(loop, "2:v" + std::to_string(i), options));
        need(members.back()->joined(service.net->port(), "BENCH"), "viewer join");
    }
    need(host.session->startStream(host.listener.cnf, DPTest::kScreen, "screen") == DP::Session::Done, "stream");
    uint32_t sid = 0;
    need(pumpUntil(
             loop, [&] { return (sid = host.streamNamed(DPTest::kScreen, "screen")) != 0; }, kLimit),
         "sid");
    std::unique_ptr<DP::QVStream> sender(host.session->getQVStream(host.listener.cnf, sid));
    need(sender && pumpUntil(
                       loop, [&] { return DPTest::readySubscriber(loop, *sender); }, kLimit),
         "subscriber");
    std::vector<std::unique_ptr<DP::QVStream>> handles(members.size());
    auto allHave = [&](const std::string& item) {
        return std::all_of(handles.begin(), handles.end(), [&](const std::unique_ptr<DP::QVStream>& h) {
            const std::vector<std::string> v = h ? DPTest::pulled(*h) : std::vector<std::string>();
            return !v.empty() && v.back() == item;
        });
    };
    DPTest::sendState(*sender, "0");
    need(pumpUntil(
             loop,
             [&] {
                 for (size_t i = 0; i < members.size(); ++i)
                     if (!handles[i]) handles[i].reset(members[i]->session->getQVStream(members[i]->listener.cnf, sid));
                 return allHave("0");
             },
             std::chrono::milliseconds(60000)),
         "every viewer has the state");
    state.counters["heap_per_viewer_KiB"] = double(heapInUse() - heapBefore) / 1024.0 / viewers;
    // The figures are of the settled network: links measured while the viewers joined may have
    // been too slow to feed (their first round trips), and the next samples come with the pings
    // of every 5 s, so the seeders may still change after every viewer has the stream. Settled:
    // no viewer changed its seeder for longer than a ping period (at most a minute in all).
    std::vector<uint32_t> seederOf(members.size(), 0);
    Clock::time_point changed = Clock::now();
    const Clock::time_point settling = changed;
    pumpUntil(
        loop,
        [&] {
            for (size_t i = 0; i < members.size(); ++i) {
                const uint32_t now = members[i]->seederOf(sid);
                if (now != seederOf[i]) {
                    seederOf[i] = now;
                    changed = Clock::now();
                }
            }
            return Clock::now() - changed > std::chrono::milliseconds(6000);
        },
        std::chrono::milliseconds(60000));
    state.counters["settle_s"] = std::chrono::duration<double>(changed - settling).count();
    // Where the viewers take the stream from.
    int fromHost = 0, fromProxy = 0;
    for (auto& m : members) {
        const uint32_t seeder = m->seederOf(sid);
        fromHost += seeder == host.session->getMyNodeId();
        fromProxy += seeder == service.net->proxyNode().did;
    }
    state.counters["from_host"] = fromHost;
    state.counters["from_proxy"] = fromProxy;
    state.counters["from_viewers"] = viewers - fromHost - fromProxy;
    std::vector<double> latencies;
    uint32_t n = 0;
    for (auto _ : state) {
        const std::string item = std::to_string(++n);
        const Clock::time_point sent = Clock::now();
        sender->sendAppData(reinterpret_cast<const uint8_t*>(item.data()), uint32_t(item.size()));
        std::vector<bool> seen(handles.size(), false);
        size_t left = handles.size();
        need(pumpBatchesUntil(
                 loop,
                 [&] {
                     for (size_t i = 0; i < handles.size(); ++i) {
                         if (seen[i]) continue;
                         while (RefObj::Ptr<DP::Data> d = handles[i]->getNextData()) {
                             if (std::string(reinterpret_cast<const char*>(d->data()), d->size()) != item) continue;
                             seen[i] = true;
                             --left;
                             latencies.push_back(
                                 std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
                             break;
                         }
                     }
                     return left == 0;
                 },
                 kLimit),
             "every viewer sees the item");
    }
    state.counters["p50_ms"] = percentile(latencies, 0.50);
    state.counters["p99_ms"] = percentile(latencies, 0.99);
    handles.clear();
    sender.reset();
    for (auto& m : members) m->end();
    host.end();
    pumpUntil(
        loop, [] { return DP::SessionImpl::liveCount() == 0; }, kLimit);
}
BENCHMARK(FanOut)
    ->ArgsProduct({{10, 50}, {1, 0}})
    ->ArgNames({"viewers", "seeders"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(200);

} // namespace

BENCHMARK_MAIN();
