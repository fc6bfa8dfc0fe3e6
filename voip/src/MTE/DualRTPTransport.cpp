#include "MTE/DualRTPTransport.h"

#include "Log/Log.h"

namespace qv::MTE {

bool DualRTPTransport::WEBRTCTransport::SendRtp(const uint8_t* packet, size_t length,
                                                const Media::Streams::PacketOptions& options)
{
    if (useP2P.load() && m_owner.m_direct) return m_owner.m_direct->adapter().SendRtp(packet, length, options);
    return m_owner.m_bridge->adapter().SendRtp(packet, length, options);
}

bool DualRTPTransport::WEBRTCTransport::SendRtcp(const uint8_t* packet, size_t length)
{
    if (useP2P.load() && m_owner.m_direct) return m_owner.m_direct->adapter().SendRtcp(packet, length);
    return m_owner.m_bridge->adapter().SendRtcp(packet, length);
}

DualRTPTransport::DualRTPTransport(ASIO::EventLoop& loop, std::shared_ptr<SBCInfo> sbc, RTPAgent* bridgeAgent,
                                   RTPAgent* peerAgent, int32_t media)
    : m_media(media),
      m_bridge(RefObj::Ptr<P2B::BridgeRTPTransport>::adopt(new P2B::BridgeRTPTransport(loop, std::move(sbc),
                                                                                       bridgeAgent, media))),
      m_adapter(*this)
{
    LOG_MA1("MTE::DualRTPTransport[%p]::DualRTPTransport(media: %i, b2pAgent: %p, p2pAgent: %p)",
            static_cast<void*>(this), media, static_cast<void*>(bridgeAgent), static_cast<void*>(peerAgent));
}

DualRTPTransport::~DualRTPTransport()
{
    LOG_MA1("MTE::DualRTPTransport[%p]::~DualRTPTransport()", static_cast<void*>(this));
}

void DualRTPTransport::close()
{
    m_bridge->close();
    if (m_direct) m_direct->close();
}

void DualRTPTransport::selectP2P(bool use)
{
    if (isClosed()) {
        LOG_WRN("MTE:: DualRTPTransport[%p] ignore selectP2P for closed transport", static_cast<void*>(this));
        return;
    }
    if (!m_direct) return;
    m_bridge->setSelected(!use);
    m_direct->setSelected(use);
    m_adapter.useP2P = use;
}

void DualRTPTransport::startP2P()
{
    if (isClosed()) {
        LOG_WRN("MTE:: DualRTPTransport[%p] ignore startP2P for closed transport", static_cast<void*>(this));
        return;
    }
    if (!m_direct) {
        LOG_PNC("MTE::DualRTPTransport[%p] not have a P2P transport", static_cast<void*>(this));
        return;
    }
}

void DualRTPTransport::stopP2P()
{
    if (isClosed()) {
        LOG_WRN("MTE:: DualRTPTransport[%p] ignore stopP2P for closed transport", static_cast<void*>(this));
        return;
    }
    if (!m_direct) return;
    m_bridge->setSelected(true);
    m_direct->setSelected(false);
    m_adapter.useP2P = false;
}

void DualRTPTransport::addPeerICE(const std::string&)
{
    if (isClosed()) {
        LOG_WRN("MTE:: DualRTPTransport[%p] ignore peer ice for closed transport", static_cast<void*>(this));
        return;
    }
    if (!m_direct) LOG_PNC("MTE:: DualRTPTransport[%p] not have P2P part", static_cast<void*>(this));
}

void DualRTPTransport::setPeerInfo(const std::string&)
{
    if (isClosed()) {
        LOG_WRN("MTE:: DualRTPTransport[%p] ignore peer info for closed transport", static_cast<void*>(this));
        return;
    }
    if (!m_direct) LOG_PNC("MTE:: DualRTPTransport[%p] not have P2P part", static_cast<void*>(this));
}

} // namespace qv::MTE
