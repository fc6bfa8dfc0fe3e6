#pragma once
// DP::TestSDM: the data manager of test streams (type 1): keeps the last 5 received packets and
// replays them to a new subscriber.
#include "DP/AbstractSDM.h"

#include <deque>

namespace DP {

class TestSDM : public AbstractSDM {
public:
    static constexpr size_t kKept = 5;

    using AbstractSDM::AbstractSDM;
    ~TestSDM() override;

    void fillSubscribed(Packets::P2PStrmSubscribed* packet) override;
    void onSubscribe(Subscriber* subscriber, uint32_t fromIndex) override;
    void onStrmData(Packets::P2PStrmData* packet) override;
    void onDataAck(Subscriber*, Packets::P2PStrmDataAck*, ASIO::IOStream*) override {}

    const std::deque<Packets::P2PStrmData*>& stored() const noexcept { return m_packets; }

protected:
    std::deque<Packets::P2PStrmData*> m_packets;
};

} // namespace DP
