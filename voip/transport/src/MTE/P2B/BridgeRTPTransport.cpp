#include "MTE/P2B/BridgeRTPTransport.h"

#include "ASIO/EventLoop.h"
#include "ASIO/Timer.h"
#include "Log/Log.h"
#include "MTE/P2B/GWRTPChannel.h"
#include "MTE/P2B/UDPRTPChannel.h"
#include "MTE/NetworkSetting.h"
#include "MTE/RTPAgent.h"
#include "MTE/Wire.h"
#include "SBCInfo.h"
#include "Utils/Clock.h"

#include <cstdlib>
#include <cstring>

namespace qv::MTE::P2B {

namespace {


bool envYes(const char* name)
{
    const char* v = std::getenv(name);
    return v && std::strcmp(v, "YES") == 0;
}

} // namespace

bool BridgeRTPTransport::isPing(const uint8_t* data, uint32_t length)
{
    if (length < 4 || getLE32(data) != 0) return false;
    return length == 16 || length == 40 || length == 44 || length == 52 || length == 80;
}

BridgeRTPTransport::BridgeRTPTransport(ASIO::EventLoop& loop, std::shared_ptr<SBCInfo> sbc, RTPAgent* agent,
                                       int32_t media)
    : ARTPTransport(loop, std::move(sbc), agent, media, toWire(TransportType::Bridge))
{
    LOG_DBG("MTE::BridgeRTPTransport[%p] create transport for media %i", static_cast<void*>(this), media);
    m_stats->selected = true;
    if (envYes("ZN_FORCE_USE_GW"))
        LOG_WRN("MTE:: ZN_FORCE_USE_GW set to YES");
    else
        appendChannel(ARTPChannel::Ptr::adopt(new UDPRTPChannel(*this)));
    if (envYes("ZN_FORCE_USE_PROXY"))
        LOG_WRN("MTE:: ZN_FORCE_USE_PROXY set to YES");
    else
        appendChannel(ARTPChannel::Ptr::adopt(new GWRTPChannel(*this, false)));
    appendChannel(ARTPChannel::Ptr::adopt(new GWRTPChannel(*this, true)));
    if (const NetworkSetting& network = NetworkSetting::process(); network.proxyAllowed) m_proxy = network.proxy;
    std::memset(m_rtpPing, 0, sizeof(m_rtpPing));
    std::memset(m_rtcpPing, 0, sizeof(m_rtcpPing));
    uint32_t sid = 0, key = 0;
    if (m_sbc) {
        Utils::MutexLock guard(m_sbc->lock);
        sid = m_sbc->sid;
        key = m_sbc->mediaKey;
    }
    for (uint8_t* ping : {m_rtpPing, m_rtcpPing}) {
        putLE32(ping + 4, sid);
        putLE32(ping + 8, key);
        putLE32(ping + 16, m_stats->id);
    }
}

BridgeRTPTransport::~BridgeRTPTransport() = default;

void BridgeRTPTransport::setDST(const std::string& host, uint16_t port)
{
    if (isClosed()) {
        LOG_FLT("MTE:: Ignore setDST on closed transport");
        return;
    }
    if (port == m_dstPort && host == m_dstHost) {
        LOG_DBG("MTE::BridgeRTPTransport ignore same destination address [%s:%u]", host.c_str(),
                static_cast<unsigned>(port));
        return;
    }
    LOG_DBG("MTE::BridgeRTPTransport change destination address [%s:%u] to [%s:%u]", m_dstHost.c_str(),
            static_cast<unsigned>(m_dstPort), host.c_str(), static_cast<unsigned>(port));
    m_dstHost = host;
    m_dstPort = port;
    if (state() == OFF) setState(PROBE);
    for (auto& channel : m_channels) static_cast<BridgeRTPChannel&>(*channel).restart();
    if (!m_timer->isActive()) {
        RefObj::Ptr<BridgeRTPTransport> self(this);
        m_timer->startRepeating(250, [self] { self->onTimer(); });
    }
    if (activeChannel()) {
        for (int i = 0; i < 3; ++i) sendPings();
    } else {
        selectActiveChannel(false);
    }
}

void BridgeRTPTransport::onTimer()
{
    if (isClosed()) return;
    ARTPTransport::onTimer();
    if (m_pingSkip > 0) {
        --m_pingSkip;
        return;
    }
    sendPings();
    auto active = activeChannel();
    if (active && active->status == ARTPChannel::Established) m_pingSkip = 1;
}

void BridgeRTPTransport::onNewActiveChannel()
{
    for (int i = 0; i < 3; ++i) sendPings();
}

void BridgeRTPTransport::close()
{
    if (!isClosed())
        for (int i = 0; i < 3; ++i) sendPings();
    ARTPTransport::close();
}

void BridgeRTPTransport::sendPings()
{
    m_stats->exportRTP(m_rtpPing + 24);
    m_stats->exportRTCP(m_rtcpPing + 24);
    putLE32(m_rtpPing + 32, getLE32(m_rtpPing + 32) + 1);
    putLE32(m_rtcpPing + 32, getLE32(m_rtcpPing + 32) + 1);
    uint32_t baseFlags = 0;
    uint32_t length = kPingShort;
    if (m_peerStats) {
        m_peerStats->exportRTP(m_rtpPing + 52);
        m_peerStats->exportRTCP(m_rtcpPing + 52);
        if (m_peerStats->rtpSent.load() || m_peerStats->rtpRecv.load()) {
            baseFlags = m_peerStats->selected.load() ? 6 : 2;
            length = kPingLong;
        }
    }
    uint32_t now = static_cast<uint32_t>(Utils::monotonicMs());
    putLE32(m_rtpPing + 20, now);
    putLE32(m_rtcpPing + 20, now);
    auto active = activeChannel();
    for (auto& channel : m_channels) {
        if (!channel->started) continue;
        uint32_t flags = baseFlags | (channel.get() == active.get() ? 1u : 0u);
        putLE32(m_rtpPing + 12, flags);
        putLE32(m_rtcpPing + 12, flags);
        if (channel->sendRTPPing(m_rtpPing, length)) {
            m_stats->rtpSent.fetch_add(1);
            m_stats->rtpPing.fetch_add(1);
            putLE32(m_rtpPing + 32, getLE32(m_rtpPing + 32) + 1);
        }
        if (channel->sendRTCPPing(m_rtcpPing, length)) {
            m_stats->rtcpSent.fetch_add(1);
            m_stats->rtcpPing.fetch_add(1);
            putLE32(m_rtcpPing + 32, getLE32(m_rtcpPing + 32) + 1);
        }
    }
}

} // namespace qv::MTE::P2B
