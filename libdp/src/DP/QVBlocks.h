#pragma once
// DP::QVBlocks: builds and reads the payload of a BLOCKS packet (data kinds 8 and 9): entries of
// u16 block number, u16 block size and the block's bytes, the entry count at frame offset +18.
#include <cstdint>

namespace DP {

namespace Packets {
class P2PStrmData;
}

class QVBlocks {
public:
    static constexpr uint32_t kPayloadTarget = 2000;

    QVBlocks();
    ~QVBlocks();
    QVBlocks(const QVBlocks&) = delete;
    QVBlocks& operator=(const QVBlocks&) = delete;

    void add(uint16_t blockNumber, uint16_t size, const uint8_t* bytes);
    // The packet with its reference for the caller; restart: a new packet is begun.
    Packets::P2PStrmData* finish(bool restart);
    void reset();
    uint32_t payloadSize() const noexcept { return m_payload; }
    uint16_t count() const noexcept;

    // Reads the entries of a received BLOCKS packet, never past its end.
    class Reader {
    public:
        // True when standing on a whole entry.
        bool begin(const Packets::P2PStrmData& packet);
        bool next();
        uint16_t blockNumber() const noexcept { return m_block; }
        uint16_t size() const noexcept { return m_size; }
        const uint8_t* bytes() const noexcept { return m_pos + 4; }

    private:
        bool read();
        const uint8_t* m_pos = nullptr;
        const uint8_t* m_end = nullptr;
        uint16_t m_block = 0;
        uint16_t m_size = 0;
        uint32_t m_length = 0; // the frame's
        bool m_first = true;
    };

private:
    void start();
    Packets::P2PStrmData* m_packet = nullptr;
    uint32_t m_payload = 0;
};

} // namespace DP
