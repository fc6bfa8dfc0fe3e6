// The client model against the local chat service over TLS on loopback (the service on its own
// I/O thread, the client's loop and UI queue on theirs): the time from connect to ready, and 100
// users named by tasks at once, resolved in one batched request and published to the UI side.
#include "ClientSupport/ClientHarness.h"
#include "DevService/Chat/Module.h"
#include "DevService/Server.h"
#include "TestSupport/DevChat.h"
#include "UCP/PKT/ResolveRequest.h"
#include "ZAZ/UI/Session/MainClientFTask.h"
#include "ZAZ/UI/Session/Resolver.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

using namespace ClientTest;

namespace {

// Starts a local chat server in a temporary folder and keeps what a client needs to log in: the
// url and the demo user "alice". The constructor throws if there is no folder or the server does
// not start, so a built Service has a started server.
struct Service {
    Service()
    {
        if (tmp.path.empty() || !TestSupport::startQuietChat(server, chat, tmp.path))
            throw std::runtime_error("no local service");
        url = "wss://127.0.0.1:" + std::to_string(server->port()) + chat->settings().path;
        for (const auto& d : chat->demoUsers())
            if (d.login == "alice") alice = d;
    }
    ~Service() { server->stop(); }

    // Declared first so that it is destroyed last, after the server and the chat module that were
    // started with its path.
    TempDir tmp{"tk-bench-client"};
    std::unique_ptr<DevService::Server> server;
    std::shared_ptr<DevService::Chat::Module> chat;
    DevService::Chat::Module::Demo alice;
    std::string url;
};

// Built on the first call and shared by both benchmarks, so the server is started before their
// timed loops and stopped when the process exits.
Service& service()
{
    static Service s;
    return s;
}

// One client connected to the service; ready() waits for it.
struct Connected {
    explicit Connected(Service& s)
    {
        w.ui.run([&] {
            client = std::make_unique<RecordingClient>(w.io.loop, w.ui, w.clock, 3);
            client->init(s.alice.id);
            client->connect(chatLogin(s.url, s.alice.login, s.alice.token), false);
        });
    }
    // The order matters: the client is shut down and destroyed on the UI side while the I/O loop
    // it was built with still exists, and only then is the loop stopped.
    ~Connected()
    {
        w.ui.run([&] { client->shutdown(); });
        w.settle();
        w.ui.run([&] { client.reset(); });
        w.io.stop();
    }
    bool ready()
    {
        return w.ui.waitFor([&] { return client->saw("ready"); });
    }

    World w;
    std::unique_ptr<RecordingClient> client;
};

void BM_ConnectToReady(benchmark::State& state)
{
    Service& s = service();
    for (auto _ : state) {
        // Building the client's world and tearing it down stay outside the measured time; the
        // clock has to run again before the next pass of the loop.
        state.PauseTiming();
        auto c = std::make_unique<Connected>(s);
        state.ResumeTiming();
        if (!c->ready()) state.SkipWithError("not ready");
        state.PauseTiming();
        c.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ConnectToReady)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

void BM_HundredUsersToUI(benchmark::State& state)
{
    Service& s = service();
    Connected c(s);
    if (!c.ready()) {
        state.SkipWithError("not ready");
        return;
    }
    // Runs on across iterations, so no id is asked for twice: the first batch ends at 5000000099
    // and the second starts at 5000000100. Nothing learned in one batch can answer the next.
    uint64_t next = 5000000000ull;
    size_t requests = 0;
    for (auto _ : state) {
        std::atomic<bool> done{false};
        // The service's count is cumulative, so each batch is measured as a difference.
        const size_t before = s.chat->receivedCount(UCP::PKT::ResolveRequest::kType);
        c.w.io.loop.post([&] {
            ZAZ::UI::NetClient* nc = c.client->netClient();
            ZAZ::UI::Resolver* r = nc->mainResolver();
            for (int i = 0; i < 100; ++i) r->needUserInfo(next++);
            // Added after the hundred requests; its run is taken as the sign that the batch has
            // been delivered.
            r->addTask(new ZAZ::UI::MainClientFTask([&done](ZAZ::UI::NetClient&) { done = true; }));
        });
        if (!c.w.ui.waitFor([&] { return done.load(); })) state.SkipWithError("users not delivered");
        requests += s.chat->receivedCount(UCP::PKT::ResolveRequest::kType) - before;
    }
    state.counters["users_per_s"] =
        benchmark::Counter(100.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // 50 requests over 50 iterations give 1.0, meaning that each batch of 100 went out as one
    // request on average. The max keeps the divisor above zero.
    state.counters["resolves_per_batch"] =
        static_cast<double>(requests) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_HundredUsersToUI)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(50);

} // namespace

BENCHMARK_MAIN();
