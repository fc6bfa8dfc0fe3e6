// Call signalling on loopback: the call client (fake media below it) against devservice's session
// border controller, plain WebSocket. "CallSetup": a new client from startCall to call state 4
// (upgrade, hello → welcome, invite → 180 → 200). "ResumeAfterDrop": from the SBC dropping the
// TCP connection to an RT line sent right after reaching the SBC over the resumed link
// (ws2sip.<sid>?key=, resend included). "RawWebSocket": the floor, our WebSocket client's connect,
// upgrade and one 1 KiB echo round trip against a Boost.Beast server on the same loopback.
#include "../../devservice/testsupport/TestSupport/DevWebApi.h"
#include "../../voip/tests/Common/ServiceFixture.h"
#include "ASIO/ClientConnection.h"
#include "BeastServer.h"
#include "DevService/Sbc/Server.h"
#include "Protocols/WEBSocket.h"
#include "SBCInfo.h"
#include "TestSupport/TempDir.h"
#include "VoIPSession.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// One service shared by CallSetup and ResumeAfterDrop. Tokens are issued once here, so line()
// differs between calls only in its room.
struct Peers {
    TestSupport::TempDir dir{"tk-bench-sbc"};
    std::unique_ptr<DevService::Server> server;
    std::shared_ptr<DevService::WebApi::Module> webApi;
    std::unique_ptr<DevService::Sbc::Server> sbc;
    DevService::WebApi::Module::Tokens tokens;
    Peers()
    {
        TestSupport::startQuietWebApi(server, webApi, dir.path);
        // The SBC is built on *server, so startQuietWebApi must have filled that pointer first.
        sbc = std::make_unique<DevService::Sbc::Server>(*server, DevService::Sbc::Settings{});
        tokens = webApi->issueTokens(webApi->demoSubscriptionId(), "bench");
    }
    qv::VoIPClient::LineInfo line(const std::string& room) const
    {
        qv::VoIPClient::LineInfo li;
        li.sbcUrl = sbc->url();
        li.toNumber = room;
        li.userName = "Bench";
        li.userNumber = std::to_string(tokens.subscriptionId);
        li.userToken = tokens.wsToken;
        return li;
    }
};

Peers& peers()
{
    // Built on the first call and never deleted, so the service outlives every benchmark and is
    // not torn down at exit. RawWebSocket doesn't call this, so running it alone starts no
    // service.
    static Peers* p = new Peers();
    return *p;
}

std::unique_ptr<voiptest::RecordingClient> startCall(const std::string& room)
{
    auto c = std::make_unique<voiptest::RecordingClient>();
    c->addMedia({{1, qv::MediaState{1, 0, 9}}});
    c->startCall(peers().line(room), "bench");
    return c;
}

// Takes the caller's pointer by reference and leaves it null. The loop is pumped until state 7 so
// that the call can end before its client is destroyed.
void hangUp(std::unique_ptr<voiptest::RecordingClient>& c)
{
    c->terminateCall(-1);
    voiptest::pumpUntil([&] { return c->reached(7); });
    c.reset();
}

void CallSetup(benchmark::State& state)
{
    // Both calls are made for their side effect: the loop and the service exist before the first
    // t0, so no iteration pays for starting them.
    voiptest::serviceLoop();
    peers();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        auto c = startCall("900");
        // SkipWithError doesn't leave the loop body, so a failed call is still hung up below.
        if (!voiptest::pumpUntil([&] { return c->reached(4); })) state.SkipWithError("no connect");
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        // Runs after the time is set, so ending the call is not measured.
        hangUp(c);
    }
}

void ResumeAfterDrop(benchmark::State& state)
{
    voiptest::serviceLoop();
    auto c = startCall("901");
    voiptest::pumpUntil([&] { return c->reached(4); });
    // Read once under the info's lock and used for every drop. The resumed link must therefore
    // keep this sid: a line arriving under another one would not be found, and the iteration would
    // fail.
    uint32_t sid = 0;
    {
        auto info = c->session()->sbcInfo();
        Utils::MutexLock g(info->lock);
        sid = info->sid;
    }
    uint32_t n = 0;
    for (auto _ : state) {
        // Past the channel's 500 ms gap between connection attempts, which is not the resume's cost.
        const auto settle = Clock::now() + std::chrono::milliseconds(600);
        voiptest::pumpUntil([&] { return Clock::now() >= settle; });
        const std::string line = "BENCH-LINE " + std::to_string(++n);
        const auto t0 = Clock::now();
        // Dropped before the send; in the other order the line could arrive over the old
        // connection and no resume would be timed.
        peers().sbc->dropTcp(sid);
        c->sendMessage(line);
        const bool ok = voiptest::pumpUntil([&] {
            // Held in a local so that begin() and end() come from the same list.
            const auto v = peers().sbc->session(sid);
            return std::find(v.rtLines.begin(), v.rtLines.end(), line) != v.rtLines.end();
        });
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        if (!ok) state.SkipWithError("no resume");
    }
    hangUp(c);
}

// Each callback starts the next step: connected sends the handshake, open sends the 1 KiB text
// frame, and the echo raises received, which RawWebSocket waits on.
class EchoClient : public Protocols::WEBSocket {
public:
    explicit EchoClient(std::string host) : WEBSocket(4096, 0x100000), m_host(std::move(host)) {}
    void onConnected(ASIO::IOStream* stream) override
    {
        WEBSocket::onConnected(stream);
        sendHandshake("/", m_host);
    }
    void onOpen() override
    {
        const std::string text(1024, 'x');
        sendFrame(true, Text, text.data(), static_cast<uint32_t>(text.size()));
    }
    void onFrameData(uint32_t, const uint8_t*, uint32_t) override { ++received; }
    int received = 0;

private:
    std::string m_host;
};

void RawWebSocket(benchmark::State& state)
{
    // Static, so repeated runs of this function share one server and port.
    static wsit::BeastServer server;
    ASIO::EventLoop loop(false);
    const std::string host = "127.0.0.1:" + std::to_string(server.port());
    for (auto _ : state) {
        const auto t0 = Clock::now();
        auto* ws = new EchoClient(host);
        auto conn = std::make_shared<ASIO::ClientConnection>(loop, ws, "ClientConnection");
        conn->connect("127.0.0.1", server.port(), 5);
        if (!TestSupport::pumpUntil(loop, [&] { return ws->received > 0; })) state.SkipWithError("no echo");
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        conn->close();
        // Runs what close() left queued, so that it isn't charged to the next iteration.
        TestSupport::drain(loop.ioContext());
    }
}

} // namespace

BENCHMARK(RawWebSocket)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(CallSetup)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(100);
// Manual time leaves out the 600 ms settling, which still adds 6 s of real time over 10
// iterations.
BENCHMARK(ResumeAfterDrop)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

BENCHMARK_MAIN();
