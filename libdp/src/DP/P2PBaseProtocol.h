#pragma once
// DP::P2PBaseProtocol: the stream level of a peer-to-peer link: the local streams the peer is
// subscribed to over this link, stream pings and statistics, reliable data. Pings the peer at
// every I/O-timer tick once the previous ping was answered. Thread: the loop of its stream.
#include "DP/BaseProtocol.h"
#include "RefObj.h"

#include <cstdint>
#include <set>

namespace DP {

class BaseStream;

class P2PBaseProtocol : public BaseProtocol {
public:
    P2PBaseProtocol();
    ~P2PBaseProtocol() override;

    bool onIOTimer(uint32_t readTicksLeft, uint32_t writeTicksLeft, uint32_t ticksSinceWrite) override;
    void onAllDataSent(ASIO::IOStream* stream) override;
    void onDisconnected(ASIO::IOStream* stream) override;
    Packets::BasePacket* makePacket(uint32_t type, uint32_t bodySize) override;
    void applyPacket(Packets::BasePacket* packet) override;

    // The stream of a packet, or null (logged).
    virtual RefObj::Ptr<BaseStream> getStream(uint32_t conferenceId, uint32_t streamId) = 0;

    // Throws when the stream is already listed / not listed.
    void onSubscribed(BaseStream* stream);
    void onUnsubscribed(BaseStream* stream);
    void sendSubscribe(uint32_t conferenceId, uint32_t streamId, uint32_t fromIndex);
    void sendUnSubscribe(uint32_t conferenceId, uint32_t streamId);

    const std::set<BaseStream*>& subscribedStreams() const noexcept { return m_streams; }

protected:
    std::set<BaseStream*> m_streams;
};

} // namespace DP
