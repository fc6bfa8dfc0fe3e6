#pragma once
// LossRun: CallRun's two programs on a lossy network. Each program runs with the UDP loss library
// preloaded (UdpLossShim.cxx), which loses a share of the datagrams it sends and of those it
// receives, so a packet from A to B meets the loss twice: on A's hop to the bridge and on the
// bridge's hop to B. TCP (the SBC's link, the RTP gateway it announces) is untouched. A calls B,
// B answers, and from the moment both legs are in one room each speaker is recorded (LossEar)
// while the bridge's counters of each leg are read every 0.5 s: a leg whose gateway count grows by
// 15 or more in those 0.5 s carries its media through the TCP RTP gateway then.
#include "CallDial.h"
#include "LossEar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace CallRun {

// What one side heard of the other.
struct Hearing {
    size_t windows = 0;      // complete 0.5 s windows recorded
    double heardWindows = 0; // share of the windows in which at least 3 of the 5 parts hear the peer
    double heardParts = 0;   // share of the 100 ms parts that hear the peer
    double longestGapS = 0;  // the longest run of parts that do not hear the peer, in seconds
};

inline Hearing hearingOf(const std::vector<double>& parts)
{
    Hearing h;
    h.windows = parts.size() / 5;
    size_t heardParts = 0, heardWindows = 0, gap = 0, longest = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        const bool heard = parts[i] > 0.3;
        heardParts += heard;
        gap = heard ? 0 : gap + 1;
        longest = std::max(longest, gap);
    }
    for (size_t w = 0; w < h.windows; ++w)
        heardWindows += std::count_if(parts.begin() + std::ptrdiff_t(w * 5), parts.begin() + std::ptrdiff_t(w * 5 + 5),
                                      [](double s) { return s > 0.3; }) >= 3;
    if (!parts.empty()) h.heardParts = double(heardParts) / double(parts.size());
    if (h.windows) h.heardWindows = double(heardWindows) / double(h.windows);
    h.longestGapS = double(longest) * 0.1;
    return h;
}

class LossRun : public Run {
public:
    LossRun() : Run(true) {}

    // The first codec of the audio line of an SDP, as its rtpmap names it; empty without one.
    static std::string audioCodec(const std::string& sdp)
    {
        const size_t line = sdp.find("m=audio ");
        if (line == std::string::npos) return {};
        const size_t end = sdp.find('\n', line);
        const std::string m = sdp.substr(line, end == std::string::npos ? std::string::npos : end - line);
        const size_t proto = m.find("RTP/");
        const size_t first = proto == std::string::npos ? std::string::npos : m.find(' ', proto);
        if (first == std::string::npos) return {};
        const std::string pt = m.substr(first + 1, m.find_first_of(" \r", first + 1) - first - 1);
        const size_t map = sdp.find("a=rtpmap:" + pt + " ");
        if (map == std::string::npos) return "payload " + pt;
        const size_t from = map + 10 + pt.size();
        return sdp.substr(from, sdp.find_first_of("\r\n", from) - from);
    }

    // A leg's media path over the measurement, one entry every 0.5 s.
    struct Leg {
        uint32_t sid = 0;
        std::vector<bool> viaGateway;
        double firstGatewayS = -1;      // seconds from the start to the first 0.5 s on the gateway; -1 never
        uint32_t rtpIn = 0, rtcpIn = 0; // RTP and RTCP the bridge received from the leg meanwhile (either path)
        uint32_t gatewayIn = 0;         // of those, the packets that came through the gateway
        std::string codec;              // the answer's audio codec ("opus/48000/2")
    };
    struct Figures {
        Hearing bHearsA, aHearsB;
        std::vector<double> bParts, aParts; // the peer tone's share of each 100 ms part each side played
        Leg legA, legB;
    };

    // A program's environment with the loss library preloaded, share of its UDP datagrams lost
    // each way (the generator seeded with seed).
    static std::vector<std::string> lossyEnv(double share, int seed)
    {
        const std::string s = std::to_string(share);
        return {std::string("LD_PRELOAD=") + TK_UDP_LOSS_SHIM, "TK_UDP_LOSS_SEND=" + s, "TK_UDP_LOSS_RECV=" + s,
                "TK_UDP_LOSS_SEED=" + std::to_string(seed)};
    }
    // Both programs signed in with share of their UDP datagrams lost each way.
    void signInLossy(double share)
    {
        signIn({{&a, &soundA, demoId, &demoUser, lossyEnv(share, 1)}, {&b, &soundB, bobId, &bobUser, lossyEnv(share, 2)}});
    }

    // A calls B and B answers; returns once both legs are in one room.
    void call()
    {
        ASSERT_NO_FATAL_FAILURE(aDialsB(*this));
        ASSERT_NO_FATAL_FAILURE(bAnswers(*this, waitWindowShowing(b, "incomingCallAccept")));
    }

    // Records both speakers and the legs' paths for seconds from now.
    Figures measure(int seconds)
    {
        Figures f;
        for (const auto& leg : inCall()) {
            Leg& l = leg.userNumber.find("2025550177") != std::string::npos ? f.legB : f.legA;
            l.sid = leg.sid;
            l.codec = audioCodec(leg.lastAnswer);
        }
        LossEar earA(soundA.pulse.address(), soundB.tone), earB(soundB.pulse.address(), soundA.tone);
        EXPECT_TRUE(earA.running() && earB.running()) << "no recording of the speakers";
        const auto start = std::chrono::steady_clock::now();
        const auto first = [this](const Leg& leg) { return bridge.view(leg.sid); };
        const DevService::Media::ConferenceBridge::View startA = first(f.legA), startB = first(f.legB);
        uint32_t lastA = startA.gatewayPackets, lastB = startB.gatewayPackets;
        for (int tick = 1; tick <= seconds * 2; ++tick) {
            std::this_thread::sleep_until(start + std::chrono::milliseconds(500 * tick));
            for (auto [leg, last, from] :
                 {std::tuple{&f.legA, &lastA, &startA}, std::tuple{&f.legB, &lastB, &startB}}) {
                const auto v = bridge.view(leg->sid);
                const bool gateway = v.gatewayPackets >= *last + 15;
                *last = v.gatewayPackets;
                leg->rtpIn = v.rtpRecv - from->rtpRecv;
                leg->rtcpIn = v.rtcpRecv - from->rtcpRecv;
                leg->gatewayIn = v.gatewayPackets - from->gatewayPackets;
                leg->viaGateway.push_back(gateway);
                if (gateway && leg->firstGatewayS < 0) leg->firstGatewayS = 0.5 * (tick - 1);
            }
        }
        f.aParts = earA.parts();
        f.bParts = earB.parts();
        f.aHearsB = hearingOf(f.aParts);
        f.bHearsA = hearingOf(f.bParts);
        return f;
    }
};

} // namespace CallRun
