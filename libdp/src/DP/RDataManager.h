#pragma once
// DP::RDataManager: the reliable-data side of one stream. The sending and receiving managers
// derive from it; the defaults log that the operation is not supported. The destination is the
// connection towards the stream's N0 node (the conference's system proxy).
// Thread: the loop of its stream.
#include <cstdint>
#include <memory>
#include <string>

namespace ASIO {
class IOStream;
}

namespace DP {

namespace Packets {
class P2PStrmRData;
class P2PStrmRDataAck;
} // namespace Packets

class RDataManager {
public:
    explicit RDataManager(const char* name) : m_name(name) {}
    virtual ~RDataManager();
    RDataManager(const RDataManager&) = delete;
    RDataManager& operator=(const RDataManager&) = delete;

    virtual void release();
    virtual void onDstConnectionChanged(ASIO::IOStream* oldConnection, ASIO::IOStream* newConnection);
    // Takes over the packet's reference.
    virtual void sendNewData(Packets::P2PStrmRData* packet, bool requestAck);
    virtual void onNewDataReceived(Packets::P2PStrmRData* packet, ASIO::IOStream* connection);
    virtual void onDataAckReceived(Packets::P2PStrmRDataAck* packet);
    virtual void dump(std::string& text);

    const char* name() const noexcept { return m_name; }

    // Acknowledges a sender's data up to index (the last one taken in order) on the connection that
    // delivered the packet. An acknowledgement never covers a packet that was refused.
    static void sendRDataAck(const Packets::P2PStrmRData& packet, uint32_t index, ASIO::IOStream* connection);

protected:
    // A new connection replaces the destination; without one, losing the current destination
    // clears it. True when the destination changed.
    bool updateDstConnection(std::shared_ptr<ASIO::IOStream>& destination, ASIO::IOStream* lost,
                             ASIO::IOStream* newConnection);

    const char* m_name;
};

} // namespace DP
