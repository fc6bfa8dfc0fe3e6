/*
 * Packs numbered blocks into the payload of one P2PStrmData packet and reads them back. A block is
 * stored as a 2-byte number, a 2-byte size and its bytes, without padding. The builder owns the
 * packet in progress until finish() hands it over; reset() and the destructor release it. The
 * Reader walks by the stored sizes and does not consult the block count.
 */
#include "DP/QVBlocks.h"

#include "DP/Packets/P2PPackets.h"
#include "Log/Log.h"

#include <cstring>

namespace DP {

using Packets::P2PStrmData;

QVBlocks::QVBlocks()
{
    start();
}

QVBlocks::~QVBlocks()
{
    if (m_packet) m_packet->release();
}

void QVBlocks::start()
{
    // Overwrites m_packet without releasing it, so callers must have released or handed over the
    // old one.
    m_packet = new P2PStrmData(0, 0, 0, 0, nullptr, kPayloadTarget);
    m_packet->resize(P2PStrmData::kPayload);
    m_payload = 0;
}

uint16_t QVBlocks::count() const noexcept
{
    return m_packet ? m_packet->blockCount() : 0;
}

void QVBlocks::add(uint16_t blockNumber, uint16_t size, const uint8_t* bytes)
{
    if (!m_packet) start();
    // The 4 header bytes count too: a 100-byte block adds 104. Passing the target only logs a
    // warning, and the packet still grows.
    m_payload += size + 4u;
    if (m_payload > kPayloadTarget)
        LOG_WRN("Grow BLOCKS packet to %u (block size is %u bytes)", m_payload, static_cast<uint32_t>(size));
    const uint32_t at = m_packet->size();
    m_packet->resize(P2PStrmData::kPayload + m_payload);
    uint8_t* p = m_packet->data() + at;
    std::memcpy(p, &blockNumber, 2);
    std::memcpy(p + 2, &size, 2);
    if (size) std::memcpy(p + 4, bytes, size);
    m_packet->setBlockCount(static_cast<uint16_t>(m_packet->blockCount() + 1));
}

P2PStrmData* QVBlocks::finish(bool restart)
{
    P2PStrmData* p = m_packet;
    // Ownership passes to the caller, who gets null if no packet was open. Without restart, the
    // next add() opens a new one.
    m_packet = nullptr;
    if (p) p->resize(P2PStrmData::kPayload + m_payload);
    if (restart) start();
    return p;
}

void QVBlocks::reset()
{
    if (m_packet) {
        LOG_PNC("Packet already exsist, drop old packet");
        m_packet->release();
    }
    start();
}

bool QVBlocks::Reader::begin(const P2PStrmData& packet)
{
    m_pos = packet.data() + P2PStrmData::kPayload;
    m_end = packet.data() + packet.size();
    m_length = packet.size();
    m_first = true;
    return read();
}

bool QVBlocks::Reader::read()
{
    // What is left after the entry's header and bytes; negative when the packet ends inside them.
    int64_t remain = int64_t(m_end - m_pos) - 4;
    // The size field is read only if all 4 header bytes are there. With 10 bytes left and a size
    // of 8, remain ends at 10 - 4 - 8 = -2.
    if (remain >= 0) {
        std::memcpy(&m_block, m_pos, 2);
        std::memcpy(&m_size, m_pos + 2, 2);
        remain -= m_size;
    }
    if (remain >= 0) return true;
    // A packet without even one whole block is logged. After that, -4 means that no bytes were
    // left, which is the regular end.
    if (m_first)
        LOG_PNC("Too small bytes remain (%i of %u) in data packet", static_cast<int>(remain), m_length);
    else if (remain != -4)
        LOG_PNC("Too small bytes (%i) remain in data packet", static_cast<int>(remain));
    // Makes further next() calls return false.
    m_pos = m_end;
    return false;
}

bool QVBlocks::Reader::next()
{
    if (m_pos >= m_end) return false;
    // Stays within the packet because read() has already checked that this block fits.
    m_pos += 4 + m_size;
    m_first = false;
    return read();
}

} // namespace DP
