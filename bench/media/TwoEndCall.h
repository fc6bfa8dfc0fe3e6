#pragma once
// Both ends of a G.722 call on simulated time, each capturing babble (high-pass, echo control,
// noise suppression), encoding and packetising, and receiving (jitter buffer, decoding, mixing,
// playout). second() runs one second of audio of both ends on the calling thread.

#include "BabbleFile.h"
#include "SimulatedCall.h"

#include <cstdint>

namespace MediaBench {

class TwoEndCall {
public:
    TwoEndCall() : aToB(clock), bToA(clock), rtcpA(clock), rtcpB(clock), micA(1), micB(2),
                   a(clock, {.wavPath = micA.path}, true), b(clock, {.wavPath = micB.path}, true)
    {
        a.sendG722(kSsrcA, &aToB);
        b.sendG722(kSsrcB, &bToA);
        a.receiveG722(kSsrcB, kSsrcA, &rtcpA);
        b.receiveG722(kSsrcA, kSsrcB, &rtcpB);
    }

    void second()
    {
        for (int block = 0; block < 100; ++block) {
            a.adm->runCapture(1);
            b.adm->runCapture(1);
            for (const auto& p : aToB.rtp) b.deliver(p.bytes);
            for (const auto& p : bToA.rtp) a.deliver(p.bytes);
            aToB.rtp.clear();
            bToA.rtp.clear();
            a.adm->runPlayout(1);
            b.adm->runPlayout(1);
            for (auto* end : {&a, &b})
                for (int16_t v : end->adm->takePlayed(480)) played += v;
            clock.now += 10;
        }
    }

    // The sum of the samples played, so the playout is not optimised away.
    int64_t played = 0;

    static constexpr uint32_t kSsrcA = 0x1234abcd;
    static constexpr uint32_t kSsrcB = 0x55667788;

private:
    SimClock clock;
    RecordingTransport aToB, bToA, rtcpA, rtcpB;
    const BabbleFile micA, micB;
    End a, b;
};

} // namespace MediaBench
