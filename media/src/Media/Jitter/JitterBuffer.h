#pragma once
// Media::Jitter::JitterBuffer: the adaptive playout buffer of one receive stream. Insert() takes
// packets as they arrive (any order, duplicates, late ones); Pop() gives the next piece of audio
// when the decoder needs it: a packet, a lost packet time to conceal, a short wait for a packet
// that may still come in time, or nothing yet while it buffers.
// The target delay is the 95th percentile of the packets' arrival delay relative to the fastest
// recent one (a histogram that forgets), plus one packet time. The buffer is kept at the target by
// asking the player to shorten or lengthen a decoded packet by a pitch period, never by dropping a
// received packet. When the fastest transit falls, the delays measured before it move up by the
// difference. A packet that comes after its time is measured too, and the buffer then grows to the
// target at once by waits. Each lost packet time is concealed once and moves the play position on;
// a missing packet is waited for only while the play position's delay is within the measured spread
// of the arrivals (the quantile without the packet time). A sequence jump, a
// timestamp jump or a new SSRC confirmed by the next packet starts again; the packet count and
// each payload are bounded. One thread at a time; the receive stream locks around it.

#include "Media/Jitter/JitterPacket.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>

namespace Media::Jitter {

class JitterBuffer {
public:
    struct Config {
        int clockRateHz = 8000;
        int minDelayMs = 20;
        int maxDelayMs = 400;
        size_t maxPackets = 50;
        size_t maxPayloadBytes = 1500;
        int packetMs = 20; // until the packets show their own duration
    };

    enum class InsertResult { Accepted, Resynchronised, Duplicate, Late, Held, Refused };

    struct Output {
        // Wait: play kWaitMs of stretched audio and ask again; the packet time stays where it is.
        enum class Kind { Packet, Lost, Wait, Nothing };
        // For a Packet: what to do with its decoded audio to bring the delay toward the target.
        enum class Stretch { None, Shorten, Lengthen };
        Kind kind = Kind::Nothing;
        Stretch stretch = Stretch::None;
        JitterPacket packet;             // for Packet
        std::optional<JitterPacket> next; // for Lost: the following packet when it is here (for FEC)
        uint32_t durationTs = 0;          // RTP timestamp units this output stands for
    };

    struct Stats {
        uint64_t accepted = 0;
        uint64_t duplicates = 0;
        uint64_t late = 0;
        uint64_t refused = 0;    // too large, or a jump not (yet) confirmed
        uint64_t discarded = 0;  // dropped to stay within the packet bound
        uint64_t concealed = 0;  // packet times given out as lost
        uint64_t waits = 0;      // waits given out for a missing packet
        uint64_t shortened = 0;  // packets asked to be shortened
        uint64_t lengthened = 0; // packets asked to be lengthened
        uint64_t resyncs = 0;
        int targetDelayMs = 0;
        int bufferedMs = 0; // media held after the play position
        int delayMs = 0;    // how long after the fastest recent arrival the play position plays
        size_t packets = 0;
    };

    static constexpr int kWaitMs = 10;

    explicit JitterBuffer(const Config& config);

    InsertResult Insert(JitterPacket packet, int64_t arrivalMs);
    // nowMs: the time the audio given out starts to play (the stream's clock).
    Output Pop(int64_t nowMs);
    Stats GetStats() const;
    void Reset();

private:
    static constexpr int64_t kMaxDropout = 3000;
    static constexpr int64_t kMaxMisorder = 100;
    static constexpr size_t kDelayWindow = 50; // packets over which the fastest transit is taken
    static constexpr int kUnderrunsBeforeRebuffer = 10;
    static constexpr int kBucketMs = 5;
    static constexpr size_t kBuckets = 128;
    static constexpr double kForget = 0.985; // per packet: the histogram's memory is about 70 packets
    static constexpr double kQuantile = 0.95;
    static constexpr double kExcessSmoothing = 1.0 / 25; // per packet played: about half a second
    static constexpr double kSettledExcessMs = 4.0;

    int64_t extend(uint16_t sequence) const;
    bool jumped(const JitterPacket& packet, int64_t ext) const;
    void restart(const JitterPacket& packet);
    void measure(const JitterPacket& packet, int64_t ext, int64_t arrivalMs);
    int32_t bufferedTs() const;
    uint32_t packetTs() const;
    int packetMs() const;
    double mediaMs(uint32_t timestamp) const;
    int delayMs(int64_t nowMs) const;
    Output::Stretch stretchFor(int delayMs);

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
    int m_underruns = 0; // packet times concealed in a row with nothing buffered
    int m_waited = 0;    // waits given for the packet time at m_next
    // A packet that broke the sequence; the next one confirms the jump when it follows it.
    bool m_haveProbe = false;
    uint32_t m_probeSsrc = 0;
    uint16_t m_probeNext = 0;
    std::deque<double> m_transits;          // arrival minus media time, in ms, for the last packets
    std::array<double, kBuckets> m_delays{}; // forgetting histogram of the relative delay
    double m_fastest = 0;                   // the smallest transit in m_transits
    int m_delayMs = 0;                      // at the last Pop
    int m_spreadMs = 0;      // the quantile of the relative delay: by then nearly every packet came
    bool m_growing = false;  // a packet came after its time: wait until the delay is at the target
    std::deque<int64_t> m_concealed; // the packet times last concealed
    Output::Stretch m_stretching = Output::Stretch::None;
    double m_excessMs = 0; // running mean of the delay over the target, at the packets played
    int m_targetMs = 0;
    Stats m_stats;
};

} // namespace Media::Jitter
