// Many two-party calls through one devservice (its session border controller and conference
// bridge, in this process), made by the call client with the product's media half below it (fake
// voice channels that send and receive real SRTP through the transport): each call's two legs
// dial a room of their own and send a 20 ms packet every 20 ms for the whole run. Every second
// each leg must have heard its peer; a second in which a leg heard nothing is a gap. The service's
// threads are the ones that start with the server and the bridge; their CPU time over the run is
// devservice's cost. Memory is the process's resident set once the service runs and at its peak
// with the calls up: the growth holds both the service's and the call clients' share.
// Usage: bench_service_calls [--calls=N] [--seconds=S]   prints key=value lines
#include "../../devservice/testsupport/TestSupport/DevWebApi.h"
#include "../../voip/tests/Common/ServiceFixture.h"
#include "../../voip/tests/MediaTestSupport/FakeEngines.h"
#include "../../voip/tests/MediaTestSupport/ScopedMediaHalf.h"
#include "../calls/ProcessCpu.h"
#include "SbcIntegration/SbcDial.h"
#include "DevService/Media/ConferenceBridge.h"
#include "DevService/Sbc/Server.h"
#include "MTE/DualRTPTransport.h"
#include "MTE/RTPHeader.h"
#include "SBCInfo.h"
#include "TestSupport/TempDir.h"
#include "VoIPSession.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using voiptest::RecordingClient;

// The ids of this process's live threads.
std::set<pid_t> threadIds(const CallCost::ProcessCpu& self)
{
    std::set<pid_t> out;
    for (const auto& [tid, t] : self.sample().threads) out.insert(tid);
    return out;
}

// The CPU seconds the given threads ran, as one sample of the process has them.
double secondsOf(const CallCost::ProcessCpu::Sample& s, const std::set<pid_t>& tids)
{
    double sum = 0;
    for (pid_t t : tids)
        if (auto it = s.threads.find(t); it != s.threads.end()) sum += it->second.seconds;
    return sum;
}

struct Leg {
    std::unique_ptr<RecordingClient> client;
    std::shared_ptr<MediaTest::FakeVoiceChannel> voice;
    uint32_t ssrc = 0;
    uint16_t seq = 0;
    size_t heardBefore = 0;
};

std::shared_ptr<MediaTest::FakeVoiceChannel> voiceOf(MediaTest::ScopedFakeEngines& engines, RecordingClient& c)
{
    for (auto& v : engines.factory->voices)
        if (v->transport() && v->lastSessionId() == c.getSessionId() && v->transport()->bridge().state() == 201)
            return v;
    return nullptr;
}

size_t heard(MediaTest::FakeVoiceChannel& v)
{
    std::lock_guard<std::mutex> g(v.lock);
    const size_t n = v.received.size();
    v.received.clear();
    return n;
}

} // namespace

int main(int argc, char** argv)
{
    int calls = 50, seconds = 60;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--calls=", 8) == 0) calls = std::max(1, std::atoi(argv[i] + 8));
        if (std::strncmp(argv[i], "--seconds=", 10) == 0) seconds = std::max(1, std::atoi(argv[i] + 10));
    }

    const CallCost::ProcessCpu self(::getpid());
    const auto rssKb = [&self] { return long(self.residentMiB() * 1024); };
    const std::set<pid_t> before = threadIds(self);
    TestSupport::TempDir dir{"tk-bench-calls"};
    std::unique_ptr<DevService::Server> server;
    std::shared_ptr<DevService::WebApi::Module> webApi;
    if (!TestSupport::startQuietWebApi(server, webApi, dir.path)) {
        std::fprintf(stderr, "the service's certificate is not trusted\n");
        return 1;
    }
    DevService::Media::ConferenceBridge bridge;
    DevService::Sbc::Settings settings;
    settings.bridge = &bridge;
    auto sbc = std::make_unique<DevService::Sbc::Server>(*server, settings);
    std::set<pid_t> service;
    for (pid_t t : threadIds(self))
        if (!before.count(t)) service.insert(t);
    const long serviceRssKb = rssKb();

    auto& loop = voiptest::serviceLoop();
    MediaTest::ScopedFakeEngines engines;
    engines.factory->carryMedia = true;
    MediaTest::ScopedMediaHalf media(loop);

    // PCMU, index 5 of the engine's codec list; each call in a room of its own.
    std::vector<Leg> legs(size_t(calls) * 2);
    for (int c = 0; c < calls; ++c)
        for (int side = 0; side < 2; ++side) {
            Leg& leg = legs[size_t(c) * 2 + size_t(side)];
            leg.client = sbctest::dial(*webApi, *sbc, std::to_string(9000 + c), (side ? "B" : "A") + std::to_string(c), 5);
            leg.ssrc = 0x10000u + uint32_t(c) * 2 + uint32_t(side);
        }
    const auto setUpStart = Clock::now();
    const bool up = voiptest::pumpUntil([&] {
        for (Leg& leg : legs)
            if (!leg.voice && leg.client->reached(4)) leg.voice = voiceOf(engines, *leg.client);
        return std::all_of(legs.begin(), legs.end(), [](const Leg& l) { return bool(l.voice); });
    });
    const double setUpMs = std::chrono::duration<double, std::milli>(Clock::now() - setUpStart).count();
    if (!up) {
        const auto ready = std::count_if(legs.begin(), legs.end(), [](const Leg& l) { return bool(l.voice); });
        std::fprintf(stderr, "only %ld of %zu legs reached the bridge\n", long(ready), legs.size());
        return 1;
    }

    // 20 ms packets (mu-law, level 15) from every leg, paced by the clock; each second every leg
    // must have heard its peer.
    std::vector<uint8_t> packet(12 + 160, 0x80);
    const double cpuStart = secondsOf(self.sample(), service);
    const long rssStartKb = rssKb();
    const auto start = Clock::now();
    long gaps = 0, sent = 0, received = 0, peakRssKb = rssStartKb;
    auto nextPacket = start;
    auto nextCheck = start + std::chrono::seconds(1);
    const auto end = start + std::chrono::seconds(seconds);
    while (Clock::now() < end) {
        for (Leg& leg : legs) {
            qv::MTE::RTPHeader h;
            h.payloadType = 0;
            h.sequenceNumber = ++leg.seq;
            h.timestamp = uint32_t(leg.seq) * 160u;
            h.ssrc = leg.ssrc;
            h.serialize(packet.data(), 12).value();
            leg.voice->transport()->adapter().SendRtp(packet.data(), packet.size(), {});
            ++sent;
        }
        nextPacket += std::chrono::milliseconds(20);
        while (Clock::now() < nextPacket) {
            TestSupport::pumpUntil(loop, [&] { return Clock::now() >= nextPacket; });
        }
        if (Clock::now() >= nextCheck) {
            for (Leg& leg : legs) {
                const size_t n = heard(*leg.voice);
                received += long(n);
                if (n == 0) ++gaps;
            }
            peakRssKb = std::max(peakRssKb, rssKb());
            nextCheck += std::chrono::seconds(1);
        }
    }
    const double wallS = std::chrono::duration<double>(Clock::now() - start).count();
    const double cpuS = secondsOf(self.sample(), service) - cpuStart;

    std::printf("calls=%d\nlegs=%zu\nseconds=%.1f\nset_up_ms=%.0f\n", calls, legs.size(), wallS, setUpMs);
    std::printf("packets_sent=%ld\npackets_heard=%ld\nsilent_leg_seconds=%ld\n", sent, received, gaps);
    std::printf("service_threads=%zu\nservice_cpu_pct=%.2f\nservice_cpu_pct_per_call=%.3f\n", service.size(),
                100.0 * cpuS / wallS, 100.0 * cpuS / wallS / calls);
    std::printf("rss_service_start_mb=%.1f\nrss_with_calls_mb=%.1f\nrss_peak_mb=%.1f\nrss_per_call_kb=%.0f\n",
                serviceRssKb / 1024.0, rssStartKb / 1024.0, peakRssKb / 1024.0,
                double(peakRssKb - serviceRssKb) / calls);

    for (Leg& leg : legs) leg.client->terminateCall(-1);
    voiptest::pumpUntil([&] {
        return std::all_of(legs.begin(), legs.end(), [](const Leg& l) { return l.client->reached(7); });
    });
    legs.clear();
    TestSupport::drain(loop.ioContext());
    return gaps == 0 ? 0 : 2;
}
