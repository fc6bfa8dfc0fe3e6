// Chat messages through the local service on loopback. Round trips: alice sends, bob receives and
// answers, alice receives, in interleaved rounds with a raw TLS relay over the same four legs
// (TlsRelay), each with the CPU per round trip of the service's (relay's) thread and of the clients'
// thread. Fan-out: alice sends bursts to bob while other sessions stay connected,
// so the figures show what a message costs as the number of sessions grows (messages per second,
// and the CPU time of the service's thread per message). Every session runs on the benchmark's
// thread; the service runs on its own I/O thread.
#include "ASIO/EventLoop.h"
#include "TestSupport/DevChat.h"
#include "DevService/Chat/Module.h"
#include "DevService/Server.h"
#include "SSL/SSLEngine.h"
#include "TestSupport/NullClientListener.h"
#include "TestSupport/Pump.h"
#include "TlsRelay.h"
#include "ZAZ/BaseChat.h"
#include "ZAZ/ChatMessage.h"
#include "ZAZ/Client.h"
#include "ZAZ/ClientImpl.h"
#include "ZAZ/ClientListener.h"
#include "ZAZ/ProgressStatus.h"
#include "support/Rounds.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <pthread.h>
#include <stdlib.h>
#include <time.h>

namespace {

using TestSupport::pumpUntil;
constexpr std::chrono::milliseconds kLimit{5000};

// Counts the messages of other senders and the progress of the session's requests.
class CountingListener : public TestSupport::NullClientListener {
public:
    explicit CountingListener(uint64_t& me) : m_me(me) {}
    void zazChatMessage(uint32_t, RefObj::Ptr<ZAZ::ChatMessage>& m) override
    {
        if (m->senderId != m_me) ++received;
    }
    void loadChatProgress(uint32_t, uint32_t, ZAZ::ProgressStatus*) override { ++progress; }

    uint64_t received = 0;
    uint64_t progress = 0;

private:
    uint64_t& m_me;
};

struct Side {
    uint64_t id = 0;
    CountingListener* listener = nullptr;
    RefObj::Ptr<ZAZ::Client> client;
    std::unique_ptr<ZAZ::BaseChat> chat;
};

class Bench {
public:
    Bench()
    {
        char tmpl[] = "/tmp/bench-chat-XXXXXX";
        if (!::mkdtemp(tmpl)) throw std::runtime_error("mkdtemp failed");
        m_dir = tmpl;
        if (!TestSupport::startQuietChat(m_server, m_chat, m_dir)) throw std::runtime_error("CA not accepted");
        const pthread_t io = m_server->call([] { return ::pthread_self(); });
        if (::pthread_getcpuclockid(io, &m_serverClock) != 0)
            throw std::runtime_error("no clock of the service thread");
        const auto& demo = m_chat->demoUsers();
        open(alice, demo.at(0));
        open(bob, demo.at(1));
    }
    ~Bench()
    {
        std::vector<Side*> sides{&alice, &bob};
        for (Side& s : m_idle) sides.push_back(&s);
        for (Side* s : sides) {
            s->chat.reset();
            if (!s->client) continue;
            ZAZ::ClientImpl* impl = s->client->impl();
            s->client->disconnect();
            pumpUntil(
                loop, [&] { return impl->state() == ZAZ::Disconnected; }, kLimit);
            s->client.reset();
        }
        TestSupport::drain(loop);
        m_server->stop();
        m_chat.reset();
        m_server.reset();
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

    // One round trip; false when a leg did not arrive in time.
    bool roundTrip(const ZAZ::ChatMessage& ask, const ZAZ::ChatMessage& answer)
    {
        const uint64_t b = bob.listener->received, a = alice.listener->received;
        alice.chat->sendMessage(ask);
        if (!pumpUntil(
                loop, [&] { return bob.listener->received > b; }, kLimit))
            return false;
        bob.chat->sendMessage(answer);
        return pumpUntil(
            loop, [&] { return alice.listener->received > a; }, kLimit);
    }

    // Connects count more sessions of the third demo user, which no message reaches.
    void openIdle(size_t count)
    {
        const auto& carol = m_chat->demoUsers().at(2);
        m_idle.resize(count);
        for (Side& s : m_idle) open(s, carol, false);
        if (!pumpUntil(
                loop, [&] { return m_chat->sessionCount(carol.id) == count; }, std::chrono::milliseconds(60000)))
            throw std::runtime_error("idle sessions not established");
    }

    // Sends count messages from alice; true once bob has received them all.
    bool burst(const ZAZ::ChatMessage& m, size_t count)
    {
        const uint64_t b = bob.listener->received;
        for (size_t i = 0; i < count; ++i) alice.chat->sendMessage(m);
        return pumpUntil(
            loop, [&] { return bob.listener->received >= b + count; }, kLimit);
    }

    // CPU time the service's I/O thread has used so far.
    std::chrono::nanoseconds serverCpu() const
    {
        timespec ts{};
        ::clock_gettime(m_serverClock, &ts);
        return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
    }

    ASIO::EventLoop loop{false};
    Side alice, bob;

private:
    void open(Side& s, const DevService::Chat::Module::Demo& d, bool wait = true)
    {
        s.id = d.id;
        s.listener = new CountingListener(s.id);
        s.client = makeRef<ZAZ::Client>(loop, s.listener, std::string("BENCH_1.0.0"));
        ZAZ::ClientConnectInfo i;
        i.url = "wss://127.0.0.1:" + std::to_string(m_server->port()) + m_chat->settings().path;
        i.login = d.login;
        i.token = d.token;
        ZAZ::ClientImpl* impl = s.client->impl();
        s.client->connect(i);
        if (wait && !pumpUntil(
                        loop, [&] { return impl->state() == ZAZ::Established; }, kLimit))
            throw std::runtime_error("session not established");
    }

public:
    // Loads the private chat of the two users into both sessions.
    void loadChats()
    {
        const UCP::ChatID id = DevService::Chat::Module::privateChatId(alice.id, bob.id);
        for (Side* s : {&alice, &bob}) {
            const uint64_t before = s->listener->progress;
            s->client->loadChat(0, id, 0);
            if (!pumpUntil(
                    loop, [&] { return s->listener->progress > before; }, kLimit))
                throw std::runtime_error("chat not loaded");
            s->chat = s->client->getChat({id, s->id});
            if (!s->chat) throw std::runtime_error("no chat");
        }
    }

private:
    clockid_t m_serverClock{};
    std::vector<Side> m_idle;
    std::string m_dir;
    std::unique_ptr<DevService::Server> m_server;
    std::shared_ptr<DevService::Chat::Module> m_chat;
};

double threadCpuSeconds()
{
    timespec ts{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec / 1e9;
}

void cpuCounters(benchmark::State& state, const char* service, double serviceCpu, double clientCpu)
{
    const double n = static_cast<double>(state.iterations());
    if (n == 0) return;
    state.counters[service] = serviceCpu * 1e6 / n;
    state.counters["client_cpu_us_per_round_trip"] = clientCpu * 1e6 / n;
}

void chatRoundTrip(benchmark::State& state)
{
    Bench bench;
    bench.loadChats();
    auto ask = makeRef<ZAZ::ChatMessage>();
    ask->text = "ping";
    auto answer = makeRef<ZAZ::ChatMessage>();
    answer->text = "pong";
    const double service = bench.serverCpu().count() / 1e9, client = threadCpuSeconds();
    for (auto _ : state) {
        if (!bench.roundTrip(*ask, *answer)) {
            state.SkipWithError("a message did not arrive");
            break;
        }
    }
    cpuCounters(state, "service_cpu_us_per_round_trip", bench.serverCpu().count() / 1e9 - service,
                threadCpuSeconds() - client);
}

// The relay carries 160 bytes each way, about what a short chat message and its answer take on the wire.
void relayRoundTrip(benchmark::State& state)
{
    char tmpl[] = "/tmp/bench-relay-XXXXXX";
    if (!::mkdtemp(tmpl)) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    {
        ChatBench::TlsRelay relay(tmpl);
        const double service = relay.relayCpuSeconds(), client = threadCpuSeconds();
        for (auto _ : state) {
            if (!relay.roundTrip(160)) {
                state.SkipWithError("the relay lost a message");
                break;
            }
        }
        cpuCounters(state, "relay_cpu_us_per_round_trip", relay.relayCpuSeconds() - service,
                    threadCpuSeconds() - client);
    }
    std::error_code ec;
    std::filesystem::remove_all(tmpl, ec);
}

// Messages per second from one session to another with range(0) sessions connected in all.
void BM_ChatFanout(benchmark::State& state)
{
    constexpr size_t kBurst = 100;
    Bench bench;
    bench.openIdle(static_cast<size_t>(state.range(0)) - 2);
    bench.loadChats();
    auto m = makeRef<ZAZ::ChatMessage>();
    m->text = "hello";
    const auto cpuBefore = bench.serverCpu();
    for (auto _ : state) {
        if (!bench.burst(*m, kBurst)) {
            state.SkipWithError("a message did not arrive");
            break;
        }
    }
    const double messages = static_cast<double>(state.iterations() * kBurst);
    state.SetItemsProcessed(static_cast<int64_t>(messages));
    state.counters["messages_per_s"] = benchmark::Counter(messages, benchmark::Counter::kIsRate);
    // The service's own cost, apart from the clients that share the machine.
    const std::chrono::duration<double, std::micro> cpu = bench.serverCpu() - cpuBefore;
    state.counters["service_cpu_us_per_message"] = cpu.count() / messages;
}
BENCHMARK(BM_ChatFanout)->Arg(10)->Arg(100)->Arg(500)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return BenchSupport::runRounds(argc, argv, 5, [](int rounds) {
        BenchSupport::registerRounds("RoundTrip", {{"devservice", chatRoundTrip}, {"TLSRelay", relayRoundTrip}}, rounds,
                                     [](benchmark::internal::Benchmark* b) {
                                         b->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(0.3);
                                     });
    });
}
