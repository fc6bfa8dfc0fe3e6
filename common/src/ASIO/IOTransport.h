#pragma once
// ASIO::IOTransport: a layer of the transport chain (proxy, TLS). Towards the stream below it is
// the protocol; towards the protocol above it is a stream. Holds itself (released by release())
// and, once connected, the stream below. Stream queries go down the chain.
// Thread: the event loop of the bottom connection.
#include "ASIO/IOStream.h"
#include "Protocols/IProtocol.h"

namespace ASIO {

class EventLoop;

class IOTransport : public IOStream, public Protocols::IProtocol {
public:
    IOTransport(EventLoop& loop, const char* name, Protocols::IProtocol* upperProtocol);
    ~IOTransport() override;

    // Both bases name some operations alike; the stream side and the protocol side are told
    // apart by their arguments.
    using IOStream::close;
    using IOStream::onConnected;
    using IOStream::onDataReceived;
    using IOStream::topStream;
    using Protocols::IProtocol::close;
    using Protocols::IProtocol::onConnected;
    using Protocols::IProtocol::onDataReceived;
    using Protocols::IProtocol::topStream;

    // Stream side.
    IOStream* lowestStream() override;
    std::string localAddress() override;
    std::string remoteAddress() override;
    void setIOTimeOut(uint32_t seconds, uint32_t ticks) override;
    uint32_t getIOTimeOutSec() override;
    void setNoDelay(bool on) override;
    int setSysSNDBuf(int size) override;
    int getSysSNDBuf() override;
    int setSysRCVBuf(int size) override;
    int getSysRCVBuf() override;
    bool isSendQueueEmpty() override;
    uint32_t sendQueueCount() override;
    uint32_t sendQueueSize() override;
    // Throws: a transport that supports pushed-back data overrides it.
    void returnData(const uint8_t* data, uint32_t size) override;
    void reportProtocolError(uint32_t op, const Error& error) override;
    void reportIOError(uint32_t op, const Error& error) override;
    void close() override;
    boost::asio::io_context& ioContext() override;
    // requestData, sendBuffer: each concrete transport.

    // Protocol side (towards the stream below).
    const char* operationName(uint32_t op) override;
    IOStream* topStream(IOStream* stream) override;
    // Stream side and protocol side at once: the upper protocol's answer while connected.
    bool onIOTimer(uint32_t readTicksLeft, uint32_t writeTicksLeft, uint32_t writeIdleTicks) override;
    void onConnected(IOStream* stream) override;
    void onAllDataSent(IOStream* stream) override;
    void onIOError(IOStream* stream, uint32_t op, const Error& error) override;
    void onDisconnected(IOStream* stream) override;
    void release(IOStream* stream) override;
    // onDataReceived(stream, ...): each concrete transport.

    IOStream* lowerStream() const noexcept { return m_lower.get(); }
    EventLoop& eventLoop() const noexcept { return m_loop; }

protected:
    EventLoop& m_loop;
    std::shared_ptr<IOStream> m_lower;
    std::shared_ptr<IOTransport> m_self;
    bool m_destroying = false;
};

} // namespace ASIO
