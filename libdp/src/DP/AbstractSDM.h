#pragma once
// DP::AbstractSDM: what a stream stores, how it numbers data and what it sends to a new or
// resumed subscriber, by stream type. The defaults below; the stream is not owned.
// Thread: the session's loop, unless a derived manager says otherwise.
#include <cstdint>
#include <string>

namespace ASIO {
class IOStream;
}

namespace DP {

class BaseStream;
class Subscriber;

namespace Packets {
class P2PStrmData;
class P2PStrmDataAck;
class P2PStrmStat;
class P2PStrmSubscribed;
} // namespace Packets

class AbstractSDM {
public:
    explicit AbstractSDM(BaseStream& stream) : m_stream(stream) {}
    virtual ~AbstractSDM();
    AbstractSDM(const AbstractSDM&) = delete;
    AbstractSDM& operator=(const AbstractSDM&) = delete;

    virtual Subscriber* createSubscriber(ASIO::IOStream* connection, uint32_t peerVersion);
    // Publisher side: data produced on this node.
    virtual void addLocalData(Packets::P2PStrmData* packet, bool assignIndex);
    // False when the subscriber is not ready; else one reference sent on its connection.
    virtual bool sendToSubscriber(Subscriber* subscriber, Packets::P2PStrmData* packet);
    virtual void onIgnorePacket(Packets::P2PStrmData* packet, uint32_t lastIndex);
    virtual void onDataLost(uint32_t lastIndex, uint32_t newIndex);
    virtual void onSubscriberAllBuffersWriten(Subscriber* subscriber);
    // Sets +16 of an outgoing P2PStrmSubscribed.
    virtual void fillSubscribed(Packets::P2PStrmSubscribed* packet) = 0;
    virtual void onSubscribe(Subscriber* subscriber, uint32_t fromIndex) = 0;
    virtual void onUnindexedData(Packets::P2PStrmData* packet);
    virtual void onStrmData(Packets::P2PStrmData* packet) = 0;
    virtual void fillStat(Subscriber* subscriber, Packets::P2PStrmStat* stat);
    virtual void onStat(Packets::P2PStrmStat* stat);
    virtual void onDataAck(Subscriber* subscriber, Packets::P2PStrmDataAck* packet, ASIO::IOStream* connection) = 0;
    virtual void onSubscriberRemoved(Subscriber* subscriber);
    virtual void release();
    virtual void dump(std::string& text);

    BaseStream& stream() const noexcept { return m_stream; }

protected:
    BaseStream& m_stream;
};

} // namespace DP
