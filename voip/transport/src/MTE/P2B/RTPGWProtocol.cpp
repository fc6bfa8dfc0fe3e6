#include "MTE/P2B/RTPGWProtocol.h"

#include "ASIO/IOStream.h"
#include "Log/Log.h"
#include "MTE/P2B/GWRTPChannel.h"

namespace qv::MTE::P2B {

RTPGWProtocol::RTPGWProtocol(GWRTPChannel* channel, std::string path, std::string host)
    : WEBSocket(1400, 32768), m_path(std::move(path)), m_host(std::move(host)), m_channel(channel)
{
    // Every reserved data opcode (3..7) is a frame of the gateway's: 3 and 4 carry the media, the
    // others are logged and dropped without failing the connection.
    extraDataOpcodes = kReservedDataOpcodes;
    LOG_MA1("MTE::RTPGWProtocol[%p]::RTPGWProtocol(%p)", static_cast<void*>(this), static_cast<void*>(channel));
}

RTPGWProtocol::~RTPGWProtocol()
{
    LOG_MA1("MTE::RTPGWProtocol[%p]::~RTPGWProtocol()", static_cast<void*>(this));
}

void RTPGWProtocol::onConnected(ASIO::IOStream* stream)
{
    WEBSocket::onConnected(stream);
    if (m_channel)
        sendHandshake(m_path, m_host);
    else
        LOG_WRN("MTE:: RTPGWProtocol connected but channel is NULL");
}

void RTPGWProtocol::onOpen()
{
    if (!m_channel) {
        LOG_WRN("MTE:: RTPGWProtocol ready but channel is NULL");
        return;
    }
    sendText("SETDST " + m_channel->dstHost() + ":" + std::to_string(m_channel->dstPort()));
}

void RTPGWProtocol::onFrameData(uint32_t op, const uint8_t* data, uint32_t size)
{
    if (!m_channel) {
        LOG_DBG("MTE::RTPGWProtocol[%p] ignore WS frame %u", static_cast<void*>(this), op);
        return;
    }
    switch (op) {
    case Text: onCommand(std::string(reinterpret_cast<const char*>(data), size)); break;
    case kRtpOpcode: m_channel->onPacket(data, size, false); break;
    case kRtcpOpcode: m_channel->onPacket(data, size, true); break;
    default: LOG_PNC("MTE::RTPGWProtocol[%p] unknown frame data type=%u", static_cast<void*>(this), op); break;
    }
}

void RTPGWProtocol::onCommand(const std::string& text)
{
    LOG_DBG("MTE::RTPGWProtocol[%p] command [%s]", static_cast<void*>(this), text.c_str());
    if (text == "READY" && m_channel) m_channel->onGatewayReady(this);
}

void RTPGWProtocol::onDisconnected(ASIO::IOStream* stream)
{
    WEBSocket::onDisconnected(stream);
    if (m_channel) m_channel->onConnectionLost();
}

void RTPGWProtocol::sendText(const std::string& text)
{
    if (m_stream) sendFrame(true, Text, text.data(), static_cast<uint32_t>(text.size()));
}

void RTPGWProtocol::sendActivate()
{
    sendText("ACTIVATE");
}

void RTPGWProtocol::sendDeactivate()
{
    sendText("DEACTIVATE");
}

void RTPGWProtocol::sendPacket(bool rtcp, const uint8_t* data, uint32_t size)
{
    if (m_stream && connState == Open) sendFrame(true, rtcp ? kRtcpOpcode : kRtpOpcode, data, size);
}

void RTPGWProtocol::detachChannel()
{
    m_channel = nullptr;
    if (m_stream) close(m_stream);
}

} // namespace qv::MTE::P2B
