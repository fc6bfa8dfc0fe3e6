#pragma once
// DP::RDataBuffer: the reliable-data packets sent and not yet acknowledged, in index order. At
// most `limit` wait (a push beyond refuses the packet); when nothing was acknowledged for
// resendTimeoutMs while packets wait, onTimer sends them all again. Each queued packet holds one
// reference. Thread: the loop of its stream.
#include "DP/RDataIndex.h"

#include <cstdint>
#include <deque>

namespace ASIO {
class IOStream;
}

namespace DP {

namespace Packets {
class P2PStrmRData;
}

class RDataBuffer {
public:
    static constexpr uint32_t kDefaultLimit = 1024;
    static constexpr uint32_t kDefaultResendTimeoutMs = 5000;

    RDataBuffer();
    ~RDataBuffer();
    RDataBuffer(const RDataBuffer&) = delete;
    RDataBuffer& operator=(const RDataBuffer&) = delete;

    // Queues a packet being sent (its index must be the next one); takes a reference. Only the
    // newest queued packet keeps its acknowledge-at-once bit.
    bool push(Packets::P2PStrmRData* packet, uint32_t now);
    // Drops the packets up to index.
    void ackUpTo(uint32_t index, uint32_t now);
    // Sends every queued packet again on the connection; the last one asks for an acknowledgement.
    void resendAll(ASIO::IOStream* connection);
    // Resends when acknowledgements stalled for resendTimeoutMs; true when it did.
    bool onTimer(uint32_t now, ASIO::IOStream* connection);

    uint32_t count() const noexcept { return static_cast<uint32_t>(m_queue.size()); }
    uint32_t acknowledged() const noexcept { return m_acked; }
    // The index the next packet must carry.
    uint32_t nextIndex() const noexcept { return m_index.expected(); }
    const std::deque<Packets::P2PStrmRData*>& queued() const noexcept { return m_queue; }

    uint32_t limit = kDefaultLimit;
    uint32_t resendTimeoutMs = kDefaultResendTimeoutMs;

private:
    RDataIndex m_index;
    std::deque<Packets::P2PStrmRData*> m_queue;
    uint32_t m_acked = 0;
    uint32_t m_lastProgress = 0;
};

} // namespace DP
