#pragma once
// DP::Net::RDataReceiver: the reliable-data manager of a stream that the local node started. Takes each
// sender's packets in index order, acknowledges what it took, queues them for the user and raises
// onStrmRData. Thread: filled on the session's loop; pop from the user's thread (the queue's
// mutex guards it).
#include "DP/RDataIndex.h"
#include "DP/RDataManager.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>

namespace DP::Net {

class SessionImpl;

class RDataReceiver : public RDataManager {
public:
    explicit RDataReceiver(SessionImpl& session);
    ~RDataReceiver() override;

    void release() override;
    void onDstConnectionChanged(ASIO::IOStream* oldConnection, ASIO::IOStream* newConnection) override;
    void onNewDataReceived(Packets::P2PStrmRData* packet, ASIO::IOStream* connection) override;
    void dump(std::string& text) override;

    // The oldest queued packet with its reference, or null.
    Packets::P2PStrmRData* pop();
    size_t queued() const;

    // The millisecond clock of the senders' gap time-outs; tests replace it.
    std::function<uint32_t()> clock;

private:
    SessionImpl& m_session;
    mutable std::mutex m_mutex;
    std::deque<Packets::P2PStrmRData*> m_queue;
    std::map<uint32_t, RDataIndex> m_senders;
};

} // namespace DP::Net
