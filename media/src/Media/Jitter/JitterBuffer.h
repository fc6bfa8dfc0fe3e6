#pragma once
// Media::Jitter::JitterBuffer: the adaptive playout buffer of one receive stream. Insert() takes
// packets as they arrive (any order, duplicates, late ones); Pop() gives the next packet time of
// audio when the decoder needs it: a packet, a loss to conceal, or nothing yet while it buffers.
// The target delay follows the measured arrival delay; a buffer fuller than the target drops a
// packet (the sender's clock runs fast), an empty one conceals and waits (it runs slow). A sequence
// jump, a timestamp jump or a new SSRC confirmed by the next packet starts again; the packet count
// and each payload are bounded. One thread at a time; the receive stream locks around it.

#include "Media/Jitter/JitterPacket.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>

namespace Media::Jitter {

class JitterBuffer {
public:
    struct Config {
        int clockRateHz = 8000;
        int minDelayMs = 40;
        int maxDelayMs = 400;
        size_t maxPackets = 50;
        size_t maxPayloadBytes = 1500;
        int packetMs = 20; // until the packets show their own duration
    };

    enum class InsertResult { Accepted, Resynchronised, Duplicate, Late, Held, Refused };

    struct Output {
        enum class Kind { Packet, Lost, Nothing };
        Kind kind = Kind::Nothing;
        JitterPacket packet;     // for Packet
        uint32_t durationTs = 0; // RTP timestamp units this output stands for
    };

    struct Stats {
        uint64_t accepted = 0;
        uint64_t duplicates = 0;
        uint64_t late = 0;
        uint64_t refused = 0;   // too large, or a jump not (yet) confirmed
        uint64_t discarded = 0; // dropped to shorten the delay or to stay in bounds
        uint64_t concealed = 0; // packet times given out as lost
        uint64_t resyncs = 0;
        int targetDelayMs = 0;
        int bufferedMs = 0;
        size_t packets = 0;
    };

    explicit JitterBuffer(const Config& config);

    InsertResult Insert(JitterPacket packet, int64_t arrivalMs);
    Output Pop();
    Stats GetStats() const;
    void Reset();

private:
    static constexpr int64_t kMaxDropout = 3000;
    static constexpr int64_t kMaxMisorder = 100;
    static constexpr size_t kDelayWindow = 100;
    static constexpr int kUnderrunsBeforeRebuffer = 10;

    int64_t extend(uint16_t sequence) const;
    bool jumped(const JitterPacket& packet, int64_t ext) const;
    void restart(const JitterPacket& packet);
    void measure(const JitterPacket& packet, int64_t ext, int64_t arrivalMs);
    int32_t bufferedTs() const;
    uint32_t packetTs() const;

    Config m_config;
    std::map<int64_t, JitterPacket> m_packets; // by extended sequence number
    bool m_started = false;                    // any packet seen
    bool m_playing = false;
    uint32_t m_ssrc = 0;
    int64_t m_highest = 0; // extended sequence of the highest packet
    uint32_t m_highestTs = 0;
    int64_t m_next = 0;  // extended sequence to play next
    int64_t m_floor = 0; // packets below it are late: played, lost or dropped
    uint32_t m_playTs = 0;
    uint32_t m_packetTs = 0;
    int m_underruns = 0;
    // A packet that broke the sequence; the next one confirms the jump when it follows it.
    bool m_haveProbe = false;
    uint32_t m_probeSsrc = 0;
    uint16_t m_probeNext = 0;
    std::deque<double> m_transits; // arrival minus media time, in ms, for the last packets
    int m_targetMs = 0;
    Stats m_stats;
};

} // namespace Media::Jitter
