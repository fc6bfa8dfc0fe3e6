// The data network on loopback: libnode sessions against devservice's data-network server and its
// system proxy, the service on its own I/O thread.
// - Throughput/proxy: a host's test stream to a viewer on another network, so every byte goes
//   host -> system proxy -> viewer; 16 KiB packets, at most 32 in flight (the viewer's queue holds
//   100). Throughput/raw_tcp: the same frames copied over one loopback TCP connection.
//   "bytes_per_second" of each; their ratio is the proxy path's cost.
// - FanOut/<viewers>/<seeders>: one screen stream to 10 or 50 viewers, each viewer's session on a
//   thread of its own (as a viewer is a program of its own), the host on the benchmark's thread;
//   each iteration the host sends one application-data item of its screen state and waits until
//   every viewer's handle has it. "p50_ms"/"p99_ms": the time from the send to each viewer's sight
//   of it (its thread reads the handle after each batch of ready handlers), over all viewers and
//   iterations. Seeders on: one
//   network with P2P links, so viewers feed viewers (the host feeds 6 at most); off: P2P off,
//   every viewer takes the stream from the system proxy.
//   "from_host", "from_proxy", "from_viewers": where the viewers take the stream from, once no
//   viewer changed its seeder for 6 s; "settle_s": how long after the first item the last change
//   came.
//   "hops_mean", "hops_most": the hops from the host to a viewer along the seeders.
//   "cpu_per_item_ms": the CPU of every thread of the process (host, viewers, service) per item.
//   "heap_per_viewer_KiB": the allocator's heap grown per viewer once all receive (the service's
//   share of a node included, it runs in this process).
#include "DPTest/Member.h"
#include "DPTest/ScreenState.h"

#include "ASIO/EventLoop.h"
#include "DP/Net/CTestSDM.h"
#include "DP/Packets/P2PPackets.h"
#include "DP/Net/Stream.h"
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
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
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

bool subscriberReady(ASIO::EventLoop& loop, DP::Net::Stream& s)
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
    need(host.session->startStream(cnf, DPTest::kTest, "test") == DP::Net::Session::Done, "stream");
    need(pumpUntil(
             loop, [&] { return !host.listener.started.empty(); }, kLimit),
         "started");
    const uint32_t sid = host.listener.started.begin()->first;
    need(pumpUntil(
             loop, [&] { return viewer.seederOf(sid) == service.net->proxyNode().did; }, kLimit),
         "seeder");
    RefObj::Ptr<DP::Net::Stream> own = host.session->cnfManager().findStream(cnf, sid);
    need(own && pumpUntil(
                    loop, [&] { return subscriberReady(loop, *own); }, kLimit),
         "subscriber");
    RefObj::Ptr<DP::Net::Stream> seen = viewer.session->cnfManager().findStream(viewer.listener.cnf, sid);
    auto* sdm = seen ? dynamic_cast<DP::Net::CTestSDM*>(seen->sdm()) : nullptr;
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
        loop, [] { return DP::Net::SessionImpl::liveCount() == 0; }, kLimit);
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

// Like pumpUntil, but runs everything that is ready before each look at cond(): handles are read
// once a batch, not after every handler (a handle with nothing new scans its data list).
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

// The fan-out runs' figures by viewers and seeders on, for the summary after all runs.
struct FanOutRun {
    double p50 = 0, p99 = 0, fromViewers = 0, load = 0;
};
std::map<std::pair<int, bool>, std::vector<FanOutRun>> g_fanOutRuns;

// The process's CPU on every thread: the host's, the viewers', the service's.
double processCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double loadNow()
{
    double load[3] = {0, 0, 0};
    return getloadavg(load, 3) < 0 ? -1 : load[0];
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

// Runs the loop until every session is gone, or until it has nothing left to run: then its own
// sessions are gone, and waiting on would spin.
void runUntilEnded(ASIO::EventLoop& loop)
{
    const Clock::time_point deadline = Clock::now() + kLimit;
    boost::asio::io_context& io = loop.ioContext();
    while (DP::Net::SessionImpl::liveCount() > 0 && Clock::now() < deadline) {
        io.restart();
        if (io.run_one_for(std::chrono::milliseconds(5)) == 0 && io.stopped()) return;
    }
}

// What the host's thread and the viewers' threads of one fan-out share.
struct FanOutShared {
    uint16_t port = 0;
    DP::Net::Session::Options options;
    ASIO::EventLoop* hostLoop = nullptr; // woken when the last viewer sees an item
    int viewers = 0;
    std::atomic<uint32_t> sid{0};
    std::atomic<int> joined{0}, failed{0}, haveState{0};
    std::atomic<bool> sampleSeeders{false}, stop{false};
    std::atomic<uint32_t> item{0};     // the item being measured (0: none)
    std::atomic<Clock::rep> sentAt{0}; // its send time
    std::atomic<int> seen{0};          // viewers' sights of items, all items together
};

// One viewer as a program of its own: its session on its own loop and thread, so what it forwards
// to the viewers it seeds costs its own thread. The handle is read after each batch of handlers.
class Viewer {
public:
    Viewer(FanOutShared& shared, std::string name) : m_shared(shared), m_thread([this, name] { run(name); }) {}
    ~Viewer() { join(); }
    Viewer(const Viewer&) = delete;
    Viewer& operator=(const Viewer&) = delete;

    uint32_t seeder() const { return m_seeder.load(); }
    uint32_t node() const { return m_node.load(); }
    // Waits for the thread, which ends once stop is set and every session is gone.
    void join()
    {
        if (m_thread.joinable()) m_thread.join();
    }
    // Read once joined.
    const std::vector<double>& latencies() const { return m_latencies; }

private:
    void run(const std::string& name)
    {
        ASIO::EventLoop loop{false};
        DPTest::Member member(loop, "2:" + name, m_shared.options);
        if (member.joined(m_shared.port, "BENCH")) {
            m_node = member.session->getMyNodeId();
            ++m_shared.joined;
        } else {
            ++m_shared.failed;
        }
        boost::asio::io_context& io = loop.ioContext();
        while (!m_shared.stop.load()) {
            io.restart();
            io.run_one_for(std::chrono::milliseconds(5));
            io.poll();
            look(member);
        }
        m_handle.reset();
        member.end();
        runUntilEnded(loop);
    }

    void look(DPTest::Member& member)
    {
        const uint32_t sid = m_shared.sid.load();
        if (sid == 0) return;
        if (!m_handle) m_handle.reset(member.session->getQVStream(member.listener.cnf, sid));
        if (!m_handle) return;
        if (!m_hasState) {
            const std::vector<std::string> v = DPTest::pulled(*m_handle);
            if (v.empty() || v.back() != "0") return;
            m_hasState = true;
            ++m_shared.haveState;
        }
        if (m_shared.sampleSeeders.load()) m_seeder = member.seederOf(sid);
        const uint32_t want = m_shared.item.load();
        if (want == 0 || want == m_lastSeen) return;
        const std::string item = std::to_string(want);
        while (RefObj::Ptr<DP::Net::Data> d = m_handle->getNextData()) {
            if (std::string(reinterpret_cast<const char*>(d->data()), d->size()) != item) continue;
            const Clock::time_point sent{Clock::duration(m_shared.sentAt.load())};
            m_latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
            m_lastSeen = want;
            if (m_shared.seen.fetch_add(1) + 1 == int(want) * m_shared.viewers) m_shared.hostLoop->post([] {});
            break;
        }
    }

    FanOutShared& m_shared;
    std::unique_ptr<DP::Net::QVStream> m_handle;
    bool m_hasState = false;
    uint32_t m_lastSeen = 0;
    std::atomic<uint32_t> m_seeder{0};
    std::atomic<uint32_t> m_node{0};
    std::vector<double> m_latencies;
    std::thread m_thread; // last: starts once the rest is made
};

void fanOut(benchmark::State& state)
{
    const int viewers = int(state.range(0));
    const bool seeders = state.range(1) != 0;
    FanOutShared shared;
    shared.options.allowSameNetP2P = shared.options.listenP2P = seeders;
    shared.viewers = viewers;
    Service service;
    shared.port = service.net->port();
    ASIO::EventLoop loop{false};
    shared.hostLoop = &loop;
    DPTest::Member host(loop, "1:host", shared.options);
    need(host.joined(service.net->port(), "BENCH"), "host join");
    const size_t heapBefore = heapInUse();
    std::vector<std::unique_ptr<Viewer>> members;
    for (int i = 0; i < viewers; ++i) members.push_back(std::make_unique<Viewer>(shared, "v" + std::to_string(i)));
    // Stops the viewers' threads before they are waited for, also when a step below fails.
    struct StopViewers {
        FanOutShared& shared;
        ~StopViewers() { shared.stop = true; }
    } stopViewers{shared};
    need(pumpUntil(
             loop, [&] { return shared.joined + shared.failed == viewers; }, std::chrono::milliseconds(60000)) &&
             shared.failed == 0,
         "viewer join");
    need(host.session->startStream(host.listener.cnf, DPTest::kScreen, "screen") == DP::Net::Session::Done, "stream");
    uint32_t sid = 0;
    need(pumpUntil(
             loop, [&] { return (sid = host.streamNamed(DPTest::kScreen, "screen")) != 0; }, kLimit),
         "sid");
    std::unique_ptr<DP::Net::QVStream> sender(host.session->getQVStream(host.listener.cnf, sid));
    need(sender && pumpUntil(
                       loop, [&] { return DPTest::readySubscriber(loop, *sender); }, kLimit),
         "subscriber");
    DPTest::sendState(*sender, "0");
    shared.sid = sid;
    need(pumpUntil(
             loop, [&] { return shared.haveState == viewers; }, std::chrono::milliseconds(60000)),
         "every viewer has the state");
    state.counters["heap_per_viewer_KiB"] = double(heapInUse() - heapBefore) / 1024.0 / viewers;
    // The figures are of the settled network: links measured while the viewers joined may have
    // been too slow to feed (their first round trips), and the next samples come with the pings
    // of every 5 s, so the seeders may still change after every viewer has the stream. Settled:
    // no viewer changed its seeder for longer than a ping period (at most a minute in all).
    shared.sampleSeeders = true;
    std::vector<uint32_t> seederOf(members.size(), 0);
    Clock::time_point changed = Clock::now();
    const Clock::time_point settling = changed;
    pumpUntil(
        loop,
        [&] {
            for (size_t i = 0; i < members.size(); ++i) {
                const uint32_t now = members[i]->seeder();
                if (now != seederOf[i]) {
                    seederOf[i] = now;
                    changed = Clock::now();
                }
            }
            return Clock::now() - changed > std::chrono::milliseconds(6000);
        },
        std::chrono::milliseconds(60000));
    shared.sampleSeeders = false;
    state.counters["settle_s"] = std::chrono::duration<double>(changed - settling).count();
    // Where the viewers take the stream from.
    int fromHost = 0, fromProxy = 0;
    for (const uint32_t seeder : seederOf) {
        fromHost += seeder == host.session->getMyNodeId();
        fromProxy += seeder == service.net->proxyNode().did;
    }
    state.counters["from_host"] = fromHost;
    state.counters["from_proxy"] = fromProxy;
    state.counters["from_viewers"] = viewers - fromHost - fromProxy;
    // Hops from the host to each viewer along its seeders (the proxy path is two).
    std::map<uint32_t, size_t> byNode;
    for (size_t i = 0; i < members.size(); ++i) byNode[members[i]->node()] = i;
    double hops = 0, mostHops = 0;
    for (size_t i = 0; i < members.size(); ++i) {
        int h = 1;
        for (uint32_t seeder = seederOf[i]; seeder != host.session->getMyNodeId() && h <= viewers; ++h) {
            const auto up = byNode.find(seeder);
            if (up == byNode.end()) { // the proxy
                ++h;
                break;
            }
            seeder = seederOf[up->second];
        }
        hops += h;
        mostHops = std::max(mostHops, double(h));
    }
    state.counters["hops_mean"] = hops / viewers;
    state.counters["hops_most"] = mostHops;
    uint32_t n = 0;
    const double cpuStart = processCpuMs();
    for (auto _ : state) {
        const std::string item = std::to_string(++n);
        shared.sentAt = Clock::now().time_since_epoch().count();
        shared.item = n;
        sender->sendAppData(reinterpret_cast<const uint8_t*>(item.data()), uint32_t(item.size()));
        need(pumpBatchesUntil(
                 loop, [&] { return shared.seen.load() == int(n) * viewers; }, kLimit),
             "every viewer sees the item");
    }
    state.counters["cpu_per_item_ms"] = (processCpuMs() - cpuStart) / n;
    sender.reset();
    host.end();
    shared.stop = true;
    runUntilEnded(loop);
    std::vector<double> latencies;
    for (auto& m : members) {
        m->join();
        latencies.insert(latencies.end(), m->latencies().begin(), m->latencies().end());
    }
    state.counters["p50_ms"] = percentile(latencies, 0.50);
    state.counters["p99_ms"] = percentile(latencies, 0.99);
    g_fanOutRuns[{viewers, seeders}].push_back({state.counters["p50_ms"], state.counters["p99_ms"],
                                                state.counters["from_viewers"], loadNow()});
}
// A step that fails ends the case with its reason; the other cases still run.
void FanOut(benchmark::State& state)
{
    try {
        fanOut(state);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

BENCHMARK(FanOut)
    ->ArgsProduct({{10, 50}, {1, 0}})
    ->ArgNames({"viewers", "seeders"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(200);

double median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Seeding against proxy-only for each viewer count that ran both: medians over the runs.
void printFanOutRatios()
{
    for (const auto& [key, on] : g_fanOutRuns) {
        if (!key.second) continue;
        const auto off = g_fanOutRuns.find({key.first, false});
        if (off == g_fanOutRuns.end()) continue;
        const auto pick = [](const std::vector<FanOutRun>& runs, double FanOutRun::*field) {
            std::vector<double> v;
            for (const FanOutRun& r : runs) v.push_back(r.*field);
            return v;
        };
        const double p50On = median(pick(on, &FanOutRun::p50)), p50Off = median(pick(off->second, &FanOutRun::p50));
        const double p99On = median(pick(on, &FanOutRun::p99)), p99Off = median(pick(off->second, &FanOutRun::p99));
        std::vector<double> loads = pick(on, &FanOutRun::load);
        for (const FanOutRun& r : off->second) loads.push_back(r.load);
        std::printf("fan-out to %d viewers, seeders on / proxy-only (medians of %zu / %zu runs): p50 %.2f / %.2f ms "
                    "(proxy-only / seeding %.2f), p99 %.2f / %.2f ms (%.2f), from viewers %.0f; load %.1f-%.1f\n",
                    key.first, on.size(), off->second.size(), p50On, p50Off, p50On > 0 ? p50Off / p50On : 0.0, p99On,
                    p99Off, p99On > 0 ? p99Off / p99On : 0.0, median(pick(on, &FanOutRun::fromViewers)),
                    *std::min_element(loads.begin(), loads.end()), *std::max_element(loads.begin(), loads.end()));
    }
}

} // namespace

// Without --benchmark_repetitions each case runs three times, the cases interleaved in random order.
int main(int argc, char** argv)
{
    std::vector<char*> args(argv, argv + argc);
    static char repetitions[] = "--benchmark_repetitions=3";
    static char interleaved[] = "--benchmark_enable_random_interleaving=true";
    if (std::none_of(args.begin(), args.end(),
                     [](const char* a) { return std::string(a).rfind("--benchmark_repetitions", 0) == 0; })) {
        args.push_back(repetitions);
        args.push_back(interleaved);
    }
    int n = int(args.size());
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printFanOutRatios();
    return 0;
}
