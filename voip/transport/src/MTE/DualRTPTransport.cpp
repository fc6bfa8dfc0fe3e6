#include "MTE/DualRTPTransport.h"

#include "Log/Log.h"
#include "MTE/MTEDebugPlugin.h"
#include "MTE/RTFilterPlugin.h"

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
                                   RTPAgent* peerAgent, int32_t media, P2P::P2PSignals* signals)
    : m_media(media),
      // The construction line comes before the lines of the transports it makes.
      m_bridge([&] {
          LOG_MA1("MTE::DualRTPTransport[%p]::DualRTPTransport(media: %i, b2pAgent: %p, p2pAgent: %p)",
                  static_cast<void*>(this), media, static_cast<void*>(bridgeAgent), static_cast<void*>(peerAgent));
          return RefObj::Ptr<P2B::BridgeRTPTransport>::adopt(new P2B::BridgeRTPTransport(loop, sbc, bridgeAgent, media));
      }()),
      m_signals(signals),
      m_adapter(*this)
{
    if (peerAgent) {
        m_direct =
            RefObj::Ptr<P2P::DirectRTPTransport>::adopt(new P2P::DirectRTPTransport(loop, sbc, peerAgent, media));
        if (auto* plugin = dynamic_cast<RTFilterPlugin*>(signals)) {
            m_plugin = RefObj::Ptr<RTFilterPlugin>(plugin);
            m_plugin->attachTransport(Ptr(this));
        }
        m_bridge->setPeerStats(m_direct->statsPtr());
    }
    MTEDebugPlugin::instance().registerDualTransport(this);
}

DualRTPTransport::~DualRTPTransport()
{
    LOG_MA1("MTE::DualRTPTransport[%p]::~DualRTPTransport()", static_cast<void*>(this));
    MTEDebugPlugin::instance().unregisterDualTransport(this);
}

void DualRTPTransport::close()
{
    MTEDebugPlugin::instance().unregisterDualTransport(this);
    m_bridge->close();
    if (m_direct) m_direct->close();
    if (m_plugin) m_plugin->detachTransport(this);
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
    if (m_direct->isStarted()) {
        LOG_PNC("MTE::DualRTPTransport[%p] P2P transport already started", static_cast<void*>(this));
        return;
    }
    if (!m_signals) LOG_PNC("No MTE::RT filter plugin for media %i", m_media);
    m_direct->start(m_signals);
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
    if (m_direct->isStarted())
        m_direct->stop();
    else
        LOG_DBG("MTE:: DualRTPTransport[%p] P2P transport already stoped", static_cast<void*>(this));
}

void DualRTPTransport::addPeerICE(const std::string& text)
{
    if (isClosed()) {
        LOG_WRN("MTE:: DualRTPTransport[%p] ignore peer ice for closed transport", static_cast<void*>(this));
        return;
    }
    if (!m_direct) {
        LOG_PNC("MTE:: DualRTPTransport[%p] not have P2P part", static_cast<void*>(this));
        return;
    }
    m_direct->addPeerICE(text);
}

void DualRTPTransport::setPeerInfo(const std::string& text)
{
    if (isClosed()) {
        LOG_WRN("MTE:: DualRTPTransport[%p] ignore peer info for closed transport", static_cast<void*>(this));
        return;
    }
    if (!m_direct) {
        LOG_PNC("MTE:: DualRTPTransport[%p] not have P2P part", static_cast<void*>(this));
        return;
    }
    m_direct->setPeerInfo(text);
}

} // namespace qv::MTE
