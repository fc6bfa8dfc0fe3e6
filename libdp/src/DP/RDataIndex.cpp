/*
 * Judges an index without moving past it: after a true result the caller must call next(), which
 * advances m_expected and ends any gap.
 */
#include "DP/RDataIndex.h"

#include "DP/Packets/P2PPackets.h"
#include "Log/Log.h"

namespace DP {

bool RDataIndex::accept(const Packets::P2PStrmRData& p, uint32_t now)
{
    const uint32_t i = p.seqIndex();
    const uint32_t s = p.sender();
    if (i < m_expected) {
        LOG_WRN("DP ignore RData from %u, idx %u (expected %u)", s, i, m_expected);
        return false;
    }
    if (i == m_expected) {
        m_started = true;
        return true;
    }
    if (!m_started && m_expected == 1) {
        // A receiver that joins late starts at whatever index arrives first.
        LOG_DBG("Init RDataBuffer with IDX %u", i);
        m_expected = i;
        m_started = true;
        return true;
    }
    // The age of a gap is checked only when a packet arrives. With 5 expected, index 8 at 1000 ms
    // is refused; from 16000 ms on, an arriving 8 is taken and 3 packets are logged as lost.
    if (!m_inGap) {
        m_inGap = true;
        m_gapSince = now;
    } else if (now - m_gapSince >= gapTimeoutMs) {
        LOG_PNC("DP RData from %u lost %u packet(s) before idx %u, resynchronise", s, i - m_expected, i);
        m_expected = i;
        m_inGap = false;
        return true;
    }
    LOG_PNC("DP ignore RData from %u, idx %u (expected %u)", s, i, m_expected);
    return false;
}

} // namespace DP
