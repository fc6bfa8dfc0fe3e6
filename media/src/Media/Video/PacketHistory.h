#pragma once
// Media::Video::PacketHistory: the RTP packets one SSRC sent in the last window (5 s unless told), by sequence
// number, for retransmission on NACK. Bounded in count as well. Not thread-safe.

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace Media::Video {

class PacketHistory {
public:
    static constexpr int64_t kWindowMs = 5000;
    static constexpr size_t kMaxPackets = 10000;

    explicit PacketHistory(int64_t windowMs = kWindowMs) : m_windowMs(windowMs) {}

    void Put(uint16_t sequence, std::vector<uint8_t> packet, int64_t nowMs);
    // The packet's bytes when it was sent inside the window; counts a resend.
    std::optional<std::vector<uint8_t>> Get(uint16_t sequence, int64_t nowMs);
    size_t size() const { return m_packets.size(); }

private:
    struct Entry {
        uint16_t sequence;
        int64_t sentMs;
        std::vector<uint8_t> packet;
    };
    void expire(int64_t nowMs);

    int64_t m_windowMs;
    std::deque<Entry> m_packets; // in sending order
};

} // namespace Media::Video
