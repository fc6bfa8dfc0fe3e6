#include "MTE/P2B/BridgeRTPChannel.h"

#include "Log/Log.h"
#include "MTE/P2B/BridgeRTPTransport.h"
#include "Utils/Clock.h"

namespace qv::MTE::P2B {

BridgeRTPChannel::BridgeRTPChannel(BridgeRTPTransport& transport, int32_t type, std::string name)
    : ARTPChannel(type, std::move(name)), m_transport(&transport)
{}

void BridgeRTPChannel::close()
{
    started = false;
    active = false;
    m_transport = nullptr;
}

void BridgeRTPChannel::setStatus(int32_t value)
{
    if (value == status) return;
    LOG_DBG("MTE::BridgeRTPChannel[%p]::setStatus(%i) - old status %i", static_cast<void*>(this), value, status);
    status = value;
    if (m_transport && !m_transport->isClosed()) m_transport->selectActiveChannel(false);
}

void BridgeRTPChannel::onPacket(const uint8_t* data, uint32_t length, bool rtcp)
{
    if (!m_transport) {
        LOG_WRN("MTE::UDPRTPChannel ignore RTP/RTCP packet on incavtive channel");
        return;
    }
    uint32_t now = static_cast<uint32_t>(Utils::monotonicMs());
    m_lastRecv = now;
    if (BridgeRTPTransport::isPing(data, length)) {
        m_lastPing = now;
        m_transport->onPingReceived(data, length, now, rtcp);
        int32_t bit = rtcp ? 2 : 1;
        if (!(m_pingBits & bit)) {
            LOG_EVT("MTE::BridgeRTPChannel[%p] receive initial ping for %s", static_cast<void*>(this),
                    rtcp ? "RTCP" : "RTP");
            m_pingBits |= bit;
        }
        if (m_pingBits == 3 && status != Established && mayEstablish()) {
            LOG_EVT("MTE::BridgeRTPChannel[%p] channel established by PING packets", static_cast<void*>(this));
            setStatus(Established);
        }
        return;
    }
    if (rtcp)
        m_transport->onRTCPReceived(data, length);
    else
        m_transport->onRTPReceived(data, length);
}

} // namespace qv::MTE::P2B
