#include "MTE/ARTPTransport.h"

#include "ASIO/EventLoop.h"
#include "ASIO/Timer.h"
#include "Log/Log.h"
#include "MTE/MTEDebugPlugin.h"
#include "MTE/RTPAgent.h"
#include "MTE/Wire.h"
#include "SBCInfo.h"

#include <exception>

namespace qv::MTE {

bool ARTPTransport::WEBRTCTransport::SendRtp(const uint8_t* packet, size_t length, const Media::Streams::PacketOptions&)
{
    return m_owner.send(packet, length, false);
}

bool ARTPTransport::WEBRTCTransport::SendRtcp(const uint8_t* packet, size_t length)
{
    return m_owner.send(packet, length, true);
}

ARTPTransport::ARTPTransport(ASIO::EventLoop& loop, std::shared_ptr<SBCInfo> sbc, RTPAgent* agent, int32_t media,
                             int32_t type)
    : m_loop(loop),
      m_sbc(std::move(sbc)),
      m_agent(agent),
      m_media(media),
      m_type(type),
      m_adapter(*this),
      m_stats(RTPStats::Ptr::adopt(new RTPStats(media, type))),
      m_timer(RefObj::Ptr<ASIO::Timer>::adopt(new ASIO::Timer(loop.ioContext())))
{
    LOG_MA1("MTE::ARTPTransport[%p]::ARTPTransport(media: %i, type: %i)", static_cast<void*>(this), media, type);
    MTEDebugPlugin::instance().registerRTPStream(m_stats.get());
}

ARTPTransport::~ARTPTransport()
{
    LOG_MA1("MTE::ARTPTransport[%p]::~ARTPTransport()", static_cast<void*>(this));
    MTEDebugPlugin::instance().unregisterRTPStream(m_stats.get());
}

void ARTPTransport::setState(int32_t state)
{
    int32_t old = m_stats->state.load();
    if (old == state) return;
    LOG_EVT("MTE::ARTPTransport[%p] state changed from %i to %i", static_cast<void*>(this), old, state);
    m_stats->state = state;
    onStateChanged();
}

void ARTPTransport::setSelected(bool selected)
{
    if (m_stats->selected.load() == selected) return;
    m_stats->selected = selected;
    if (m_agent) m_agent->onTransportSelected(m_type, selected);
    int32_t s = m_stats->state.load();
    if (selected && s == ESTABLISHED)
        setState(ACTIVE);
    else if (!selected && s == ACTIVE)
        setState(ESTABLISHED);
}

void ARTPTransport::setMediaEncryption(MediaEncryption::Ptr encryption)
{
    Utils::MutexLock guard(m_lock);
    m_encryption = std::move(encryption);
}

bool ARTPTransport::hasEncryption() const
{
    Utils::MutexLock guard(m_lock);
    return m_encryption != nullptr;
}

ARTPChannel::Ptr ARTPTransport::activeChannel() const
{
    Utils::MutexLock guard(m_lock);
    return m_active;
}

bool ARTPTransport::send(const uint8_t* packet, size_t length, bool rtcp)
{
    ARTPChannel::Ptr channel;
    MediaEncryption::Ptr encryption;
    {
        Utils::MutexLock guard(m_lock);
        channel = m_active;
        encryption = m_encryption;
    }
    bool ok = false;
    if (channel && (encryption || !m_requireEncryption)) {
        if (encryption) {
            uint8_t work[kWorkBuffer];
            uint32_t out = 0;
            if (length <= kWorkBuffer &&
                encryption->encrypt(packet, static_cast<uint32_t>(length), work, kWorkBuffer, out, rtcp))
                ok = rtcp ? channel->sendRTCP(work, out) : channel->sendRTP(work, out);
        } else if (length <= UINT32_MAX) {
            ok = rtcp ? channel->sendRTCP(packet, static_cast<uint32_t>(length))
                      : channel->sendRTP(packet, static_cast<uint32_t>(length));
        }
    }
    if (rtcp)
        (ok ? m_stats->rtcpSent : m_stats->rtcpSentFail).fetch_add(1);
    else
        (ok ? m_stats->rtpSent : m_stats->rtpSentFail).fetch_add(1);
    return ok;
}

void ARTPTransport::deliver(const uint8_t* data, uint32_t length, bool rtcp)
{
    (rtcp ? m_stats->rtcpRecv : m_stats->rtpRecv).fetch_add(1);
    MediaEncryption::Ptr encryption;
    {
        Utils::MutexLock guard(m_lock);
        encryption = m_encryption;
    }
    uint8_t work[kWorkBuffer];
    if (!encryption && m_requireEncryption) {
        (rtcp ? m_stats->rtcpRecvFail : m_stats->rtpRecvFail).fetch_add(1);
        return;
    }
    if (encryption) {
        uint32_t out = 0;
        if (!encryption->decrypt(data, length, work, kWorkBuffer, out, rtcp)) {
            (rtcp ? m_stats->rtcpRecvFail : m_stats->rtpRecvFail).fetch_add(1);
            return;
        }
        data = work;
        length = out;
    }
    if (m_agent && m_receiving) {
        if (rtcp)
            m_agent->onRTCPPacket(data, length);
        else
            m_agent->onRTPPacket(data, length);
    }
}

void ARTPTransport::onRTPReceived(const uint8_t* data, uint32_t length)
{
    deliver(data, length, false);
}

void ARTPTransport::onRTCPReceived(const uint8_t* data, uint32_t length)
{
    deliver(data, length, true);
}

void ARTPTransport::onPingReceived(const uint8_t* record, uint32_t length, uint32_t now, bool rtcp)
{
    if (length < 24) {
        // A short ping carries no time stamp: it is only counted.
        (rtcp ? m_stats->rtcpRecv : m_stats->rtpRecv).fetch_add(1);
        return;
    }
    uint32_t stamp = getLE32(record + 20);
    m_stats->addRoundTrip(now - stamp);
    if (length >= 52) {
        m_stats->onPing(record + 24, rtcp);
    } else {
        (rtcp ? m_stats->rtcpRecv : m_stats->rtpRecv).fetch_add(1);
    }
}

void ARTPTransport::onTimer()
{
    for (auto& channel : m_channels)
        if (channel->started) channel->onTimer();
}

void ARTPTransport::selectActiveChannel(bool quiet)
{
    if (m_selecting) return;
    if (m_stats->state.load() == OFF) {
        LOG_DBG("MTE::ARTPTransport[%p] skip select active channel for OFF transport", static_cast<void*>(this));
        return;
    }
    m_selecting = true;
    bool switched = false;
    try {
        ARTPChannel* best = nullptr;
        for (auto& channel : m_channels)
            if (channel->isBetterThan(best)) best = channel.get();
        int32_t index = 0;
        for (auto& channel : m_channels) {
            bool run = channel->shouldRun(best);
            if (run && !channel->started) {
                LOG_DBG("MTE::ARTPTransport[%p] start channel %s[%p], type: %i, start idx: %i",
                        static_cast<void*>(this), channel->name.c_str(), static_cast<void*>(channel.get()),
                        channel->type, index);
                channel->start(index);
                ++index;
            } else if (!run && channel->started) {
                LOG_DBG("MTE::ARTPTransport[%p] stop channel %s[%p], type: %i", static_cast<void*>(this),
                        channel->name.c_str(), static_cast<void*>(channel.get()), channel->type);
                channel->stop();
            }
        }
        if (best && best->status == ARTPChannel::Established)
            setState(m_stats->selected.load() ? ACTIVE : ESTABLISHED);
        else
            setState(PROBE);
        ARTPChannel::Ptr previous = activeChannel();
        if (best == previous.get()) {
            if (!quiet)
                LOG_DBG("MTE::ARTPTransport[%p] select same channel %s[%p] (type: %i) as active",
                        static_cast<void*>(this), best ? best->name.c_str() : "NONE", static_cast<void*>(best),
                        best ? best->type : 0);
        } else {
            LOG_DBG("MTE::ARTPTransport[%p] select channel %s[%p], type: %i as active (prev %s[%p], type: %u)",
                    static_cast<void*>(this), best ? best->name.c_str() : "NONE", static_cast<void*>(best),
                    best ? best->type : 0, previous ? previous->name.c_str() : "NONE",
                    static_cast<void*>(previous.get()), previous ? static_cast<unsigned>(previous->type) : 0u);
            {
                Utils::MutexLock guard(m_lock);
                if (m_active) m_active->deactivate();
                m_active = ARTPChannel::Ptr(best);
                if (m_active) m_active->activate();
            }
            int32_t newType = best ? best->type : 0;
            m_stats->activeChannelType = newType;
            if (m_agent)
                m_agent->onActiveChannelChanged(previous ? previous->type : 0, newType);
            else
                LOG_PNC("MTE:: ARTPTransport[%p] select active channel but agent is NULL", static_cast<void*>(this));
            switched = true;
        }
    } catch (const std::exception& e) {
        LOG_PNC("MTE:: exception in selectActiveChannel %s", e.what());
    }
    m_selecting = false;
    if (switched) onNewActiveChannel();
}

void ARTPTransport::close()
{
    m_agent = nullptr;
    m_timer->stop();
    {
        Utils::MutexLock guard(m_lock);
        if (m_active) m_active->deactivate();
        m_active = nullptr;
    }
    m_stats->activeChannelType = 0;
    LOG_DBG("MTE::ARTPTransport[%p]::close()", static_cast<void*>(this));
    if (Log::enabled(Log::EVT))
        LOG_EVT("MTE::ARTPTransport[%p] type: %i, media %i stats:\r\n%s", static_cast<void*>(this), m_type, m_media,
                m_stats->print().c_str());
    MTEDebugPlugin::instance().unregisterRTPStream(m_stats.get());
    for (auto& channel : m_channels) channel->close();
}

} // namespace qv::MTE
