#pragma once
// DP::Net::RDataSender: the reliable-data manager of a stream another node started. Numbers the
// packets, keeps them until acknowledged (capped, resent when acknowledgements stall) and sends
// them to the conference's system proxy, following its link as it comes, changes and goes.
// Thread: the session's loop.
#include "DP/RDataBuffer.h"
#include "DP/RDataManager.h"

#include "ASIO/Timer.h"

#include <cstdint>
#include <memory>

namespace DP::Net {

class SessionImpl;
class Stream;

class RDataSender : public RDataManager {
public:
    RDataSender(SessionImpl& session, Stream& stream);
    ~RDataSender() override;

    void onDstConnectionChanged(ASIO::IOStream* oldConnection, ASIO::IOStream* newConnection) override;
    void sendNewData(Packets::P2PStrmRData* packet, bool requestAck) override;
    void onDataAckReceived(Packets::P2PStrmRDataAck* packet) override;
    void dump(std::string& text) override;

    // The stream closed: no more resends.
    void stop() { m_resendTimer->stop(); }
    void onSystemProxyChanged(uint32_t proxyNodeId, ASIO::IOStream* oldConnection, ASIO::IOStream* newConnection);
    // Chooses the first system proxy of the conference (other than excluded) that joined the stream.
    void useSystemProxy(uint32_t excluded);

    ASIO::IOStream* proxyConnection() const noexcept { return m_proxyConnection.get(); }
    const RDataBuffer& buffer() const noexcept { return m_buffer; }

private:
    uint32_t now() const;
    void resendAll();
    void armResend();

    SessionImpl& m_session;
    Stream& m_stream;
    const uint32_t m_myId;
    std::shared_ptr<ASIO::IOStream> m_proxyConnection;
    uint32_t m_nextIndex = 1;
    RDataBuffer m_buffer;
    ASIO::Timer::Ptr m_resendTimer;
};

} // namespace DP::Net
