#pragma once
// DP::Net::CTestSDM: the data manager of test streams: queues received packets for the user (at most
// kMaxQueued, the oldest dropped first) and raises onStrmData for each. On the source, what it
// publishes is kept like received data (the last kKept), for subscribers that come later.
// Thread: filled on the session's loop; the queue is read on any thread under its mutex.
#include "DP/TestSDM.h"

#include <deque>
#include <mutex>

namespace DP::Net {

class SessionImpl;

class CTestSDM : public TestSDM {
public:
    static constexpr size_t kMaxQueued = 100;

    CTestSDM(SessionImpl& session, BaseStream& stream);
    ~CTestSDM() override;

    void onStrmData(Packets::P2PStrmData* packet) override;
    void addLocalData(Packets::P2PStrmData* packet, bool assignIndex) override;
    // The oldest queued packet with its reference, or null.
    Packets::P2PStrmData* pop();
    size_t queued() const;

private:
    SessionImpl& m_session;
    mutable std::mutex m_mutex;
    std::deque<Packets::P2PStrmData*> m_queue;
};

} // namespace DP::Net
