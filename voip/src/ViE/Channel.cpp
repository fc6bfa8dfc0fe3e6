#include "ViE/Channel.h"

#include "ASIO/EventLoop.h"
#include "Log/Log.h"
#include "MTE/DualRTPTransport.h"
#include "MTE/RTPHeader.h"
#include "SBCInfo.h"
#include "VoIPSession.h"

#include <boost/asio/post.hpp>

#include <algorithm>
#include <vector>

namespace qv::ViE {

Channel::Channel(uint32_t id, ASIO::EventLoop& serviceLoop)
    : MediaEngine(8, serviceLoop),
      OveruseObserver(id),
      m_id(id),
      m_sendStream(std::make_unique<SendStream>(id, nullptr,
                                                [this](const Device& device, const DevCapability& capability,
                                                       int flag) { notifyCaptureDevice(device, capability, flag); }))
{}

Channel::~Channel()
{
    if (Engine* engine = Engine::instance()) engine->destroyChannel(m_id);
    // Nothing else holds the channel: its posted work is done or was never going to run. A posted
    // encoder reconfiguration may keep the stream a little longer; after this it does nothing.
    m_sendStream->stopAndReset();
    m_sendStream.reset();
    m_call.reset();
}

void Channel::setVideoSettings(const VideoEngine::Settings& settings)
{
    {
        std::lock_guard lock(m_lock);
        if (isStopped()) return;
        const bool own = m_videoSettings.dispatcherOwned;
        m_videoSettings = settings;
        m_videoSettings.dispatcherOwned = own;
        m_haveSettings = true;
    }
    postConfigure();
}

VideoEngine::Settings Channel::videoSettings() const
{
    std::lock_guard lock(m_lock);
    return m_videoSettings;
}

std::shared_ptr<Frame> Channel::lockRenderFrame(uint32_t sourceType)
{
    std::lock_guard lock(m_slotsLock);
    auto it = m_slots.find(sourceType);
    return it == m_slots.end() ? nullptr : it->second.sink->lockFrame();
}

// A lent frame holds its own reference on its picture: giving it back only drops that reference.
void Channel::releaseRenderFrame(const std::shared_ptr<Frame>&) {}

void Channel::setSendQuality(int32_t quality)
{
    m_sendQuality = quality;
    LOG_EVT("Channel(id=%u) updated send quality to %d", m_id, quality);
    Engine* engine = Engine::instance();
    if (!engine) return;
    std::weak_ptr<MediaEngine> weak = weak_from_this();
    boost::asio::post(engine->eventLoop(), [weak] {
        auto self = std::static_pointer_cast<Channel>(weak.lock());
        if (self && !self->isStopped()) self->announceClientConfig();
    });
}

void Channel::notifyCaptureDevice(const Device& device, const DevCapability& capability, int flag)
{
    std::weak_ptr<VoIPSession> owner;
    {
        std::lock_guard lock(m_lock);
        owner = m_owner;
    }
    m_loop.post([owner, device, capability, flag] {
        if (auto session = owner.lock())
            VideoEngine::withAgent(session.get(), [&](VideoEngine::Agent& agent) {
                agent.onStartCaptureDeviceFailure(device, capability, flag != 0);
            });
    });
}

void Channel::setDestination(const Endpoint& endpoint)
{
    MediaEngine::setDestination(endpoint);
    if (isStopped()) return;
    uint32_t sid = 0;
    if (m_sbc) {
        std::lock_guard lock(m_sbc->lock);
        sid = m_sbc->sid;
    }
    {
        std::lock_guard lock(m_lock);
        m_sendTransport = MediaEngine::m_transport ? &MediaEngine::m_transport->adapter() : nullptr;
        m_ownerId = sid & 0x0FFFFFFFu;
        m_owner = m_session;
        // A channel that joins after the call code applied its settings starts from them.
        if (!m_haveSettings && m_session)
            m_haveSettings = VideoEngine::appliedSettings(m_session.get(), m_videoSettings);
    }
    postConfigure();
}

void Channel::stop()
{
    MediaEngine::stop();
    Engine* engine = Engine::instance();
    if (!engine) return;
    auto self = std::static_pointer_cast<Channel>(shared_from_this());
    boost::asio::post(engine->eventLoop(), [self] {
        self->m_sendStream->stopAndReset();
        self->stopReceiving();
    });
}

void Channel::onRTPPacket(const uint8_t* data, uint32_t length)
{
    MediaEngine::onRTPPacket(data, length);
    Engine* engine = Engine::instance();
    if (!engine || isStopped() || m_paused || length < 12) return;
    std::weak_ptr<MediaEngine> weak = weak_from_this();
    boost::asio::post(engine->eventLoop(), [weak, packet = std::vector<uint8_t>(data, data + length)] {
        auto self = std::static_pointer_cast<Channel>(weak.lock());
        if (self && !self->isStopped()) self->onSlotPacket(packet);
    });
}

void Channel::onSlotPacket(const std::vector<uint8_t>& packet)
{
    MTE::RTPHeader header;
    try {
        header.parse(packet.data(), uint32_t(packet.size()));
    } catch (const std::exception&) {
        return;
    }
    uint32_t owner;
    {
        std::lock_guard lock(m_lock);
        owner = m_ownerId;
    }
    // A slot's stream: the slot, then bits 8-15 of our session id; anything else is not for us.
    const uint32_t slot = header.ssrc >> 24;
    if (slot >= kSourceTypeCount || ((header.ssrc >> 16) & 0xFF) != ((owner >> 8) & 0xFF)) {
        if (!m_foreignLogged) LOG_WRN("Channel(id=%u): dropping RTP of ssrc=0x%x (no slot of ours)", m_id, header.ssrc);
        m_foreignLogged = true;
        return;
    }
    if (!m_call) {
        Engine* engine = Engine::instance();
        if (!engine) return;
        m_call = engine->createCall();
    }
    bool added = false;
    {
        std::lock_guard lock(m_slotsLock);
        Slot& entry = m_slots[slot];
        if (!entry.stream || entry.stream->GetConfig().rtp.remote_ssrc != header.ssrc) {
            StreamSource source;
            try {
                source = StreamSource::fromCsrc(header.ssrc, header.csrcs);
            } catch (const std::exception&) {
                source = StreamSource::fromSsrc(header.ssrc, 0, int32_t(slot));
            }
            if (entry.stream) m_call->DestroyVideoReceiveStream(entry.stream);
            entry.sink = std::make_shared<ReceiveSlot>(source);
            Media::Video::VideoReceiveStream::Config config;
            config.rtp.remote_ssrc = header.ssrc;
            config.rtp.local_ssrc = owner;
            config.rtp.payload_type = header.payloadType;
            config.codec =
                header.payloadType == 121 ? Media::Video::VideoCodecType::kVP9 : Media::Video::VideoCodecType::kVP8;
            {
                std::lock_guard settingsLock(m_lock);
                config.rtcp_send_transport = m_sendTransport;
            }
            config.renderer = entry.sink.get();
            entry.stream = m_call->CreateVideoReceiveStream(config);
            entry.stream->Start();
            LOG_EVT("Channel(id=%u): receiving slot %u %s", m_id, slot, source.toString().c_str());
            added = true;
        }
    }
    m_call->Receiver()->DeliverPacket(Media::Streams::MediaType::VIDEO, packet.data(), packet.size(), -1);
    if (!added) return;
    announceClientConfig();
    reportStreams();
}

void Channel::reportStreams()
{
    std::map<uint32_t, uint32_t> streams;
    {
        std::lock_guard lock(m_slotsLock);
        for (const auto& entry : m_slots) streams[entry.first] = entry.second.sink->source().owner;
    }
    if (streams.empty()) return;
    std::weak_ptr<VoIPSession> owner;
    {
        std::lock_guard lock(m_lock);
        owner = m_owner;
    }
    const uint32_t mask = clientConfigMask();
    m_loop.post([owner, streams, mask] {
        if (auto session = owner.lock())
            VideoEngine::withAgent(session.get(),
                                   [&](VideoEngine::Agent& agent) { agent.onVideoStreamsChanged(streams, mask); });
    });
}

uint32_t Channel::clientConfigMask() const
{
    uint32_t streams;
    {
        std::lock_guard lock(m_lock);
        streams = m_videoSettings.receiveStreams;
    }
    streams = std::min<uint32_t>(std::max<uint32_t>(streams, 1), kSourceTypeCount);
    return (1u << streams) - 1;
}

void Channel::stopReceiving()
{
    std::lock_guard lock(m_slotsLock);
    for (auto& [slot, entry] : m_slots)
        if (entry.stream && m_call) m_call->DestroyVideoReceiveStream(entry.stream);
    m_slots.clear();
}

void Channel::announceClientConfig()
{
    VideoEngine::Settings settings;
    {
        std::lock_guard lock(m_lock);
        if (!m_haveSettings) return;
        settings = m_videoSettings;
    }
    const uint32_t mask = clientConfigMask();
    // The lower of two qualities is the larger number.
    const int32_t allowed = renderStats().quality;
    const int32_t q = std::max(qualityTypeForSize(settings.minTileSize), allowed);
    const int32_t p = std::max(qualityTypeForSize(settings.maxTileSize), allowed);
    std::map<uint32_t, int32_t> requested;
    for (const auto& [key, quality] : settings.sourcesQuality)
        if (key < kSourceTypeCount) requested[key] = quality;
    m_sourcesQuality.update(int32_t(settings.viewLayout), q, p, mask, requested);
    ClientConfig config;
    config.mask = mask;
    config.txQuality = m_sendQuality.load();
    config.slots = m_sourcesQuality.activeSlots();
    updateClientConfig(config);
}

void Channel::onRTCPPacket(const uint8_t* data, uint32_t length)
{
    Engine* engine = Engine::instance();
    if (!engine || isStopped() || length == 0) return;
    std::weak_ptr<MediaEngine> weak = weak_from_this();
    boost::asio::post(engine->eventLoop(), [weak, packet = std::vector<uint8_t>(data, data + length)] {
        auto self = std::static_pointer_cast<Channel>(weak.lock());
        if (!self || self->isStopped()) return;
        self->handleRtcp(packet.data(), packet.size());
        // NACK, PLI and receiver reports of the sent layers.
        if (self->m_call)
            self->m_call->Receiver()->DeliverPacket(Media::Streams::MediaType::VIDEO, packet.data(), packet.size(), -1);
    });
}

void Channel::onStatsTimer()
{
    if (isStopped()) return;
    ChannelStats stats;
    m_sendStream->captureStats(stats.send, stats.capture);
    m_sendStream->checkNoPicture();
    if (m_forcedCaptureOveruse) stats.capture.reduce();
    {
        // Each slot that receives pictures, under the quality type of their size.
        std::lock_guard lock(m_slotsLock);
        for (const auto& entry : m_slots) {
            const ReceiveSlot::Rates r = entry.second.sink->rates();
            if (r.received > 0 && r.size.width && r.size.height)
                stats.render.add(uint32_t(r.received), uint32_t(std::max(r.rendered, 0)), qualityTypeForSize(r.size));
        }
    }
    std::optional<NetworkTotals> network;
    {
        std::lock_guard lock(m_lock);
        network = m_networkTotals;
    }
    onCaptureStats(stats.capture);
    onRenderStats(stats.render);
    onNetworkStats(network);
    stats.captureDownscaled = isCaptureDownscaled();
    stats.render = renderStats();
    m_stats = stats;
    std::weak_ptr<MediaEngine> weak = weak_from_this();
    m_loop.post([weak] {
        if (auto self = std::static_pointer_cast<Channel>(weak.lock())) self->readNetworkTotals();
    });
}

void Channel::readNetworkTotals()
{
    MTE::DualRTPTransport* transport = this->transport();
    std::optional<NetworkTotals> totals;
    if (transport && !transport->isClosed()) {
        const MTE::RTPStats& s =
            transport->usesP2P() && transport->direct() ? transport->direct()->stats() : transport->bridge().stats();
        NetworkTotals t;
        t.ping = s.rttAvg;
        t.received = s.rtpRecv + s.rtcpRecv;
        t.lostReceived = s.rtpLost + s.rtcpLost;
        t.sent = s.rtpSent + s.rtcpSent;
        t.lostSent = s.peerRtp.lost + s.peerRtcp.lost;
        totals = t;
    }
    std::lock_guard lock(m_lock);
    m_networkTotals = totals;
}

void Channel::onOveruseChanged(uint32_t mask)
{
    std::weak_ptr<VoIPSession> owner;
    {
        std::lock_guard lock(m_lock);
        owner = m_owner;
    }
    m_loop.post([owner, mask] {
        if (auto session = owner.lock())
            VideoEngine::withAgent(session.get(),
                                   [mask](VideoEngine::Agent& agent) { agent.onVideoOveruseDetected(mask); });
    });
}

void Channel::onCaptureScaleChanged(float scale)
{
    if (scale == m_captureScale) return;
    LOG_EVT("Channel(id=%u): capture scaling factor is %g", m_id, double(scale));
    m_captureScale = scale;
    configure();
}

void Channel::postConfigure()
{
    Engine* engine = Engine::instance();
    if (!engine) return;
    std::weak_ptr<MediaEngine> weak = weak_from_this();
    boost::asio::post(engine->eventLoop(), [weak] {
        if (auto self = std::static_pointer_cast<Channel>(weak.lock())) self->configure();
    });
}

void Channel::configure()
{
    VideoEngine::Settings settings;
    Media::Streams::Transport* transport;
    uint32_t owner;
    {
        std::lock_guard lock(m_lock);
        if (!m_haveSettings || isStopped()) return;
        settings = m_videoSettings;
        transport = m_sendTransport;
        owner = m_ownerId;
    }
    if (!m_call) {
        Engine* engine = Engine::instance();
        if (!engine) return;
        m_call = engine->createCall();
    }
    RtcpObserver::setTransport(transport, false);
    RtcpObserver::setSsrc(owner, owner & 0xFF00);
    announceClientConfig();
    setCaptureOveruseHandling(settings.captureOveruseHandling);
    setRenderOveruseHandling(settings.renderOveruseHandling);
    setForceCaptureOveruse(settings.captureOveruse);
    setForceRenderOveruse(settings.renderOveruse);
    m_forcedCaptureOveruse = settings.captureOveruse;
    SendStreamSettings next = m_sendStream->settings();
    next.device = settings.captureDevice;
    next.capability = settings.captureCapability;
    next.ownerId = owner;
    next.call = m_call.get();
    next.transport = transport;
    next.external = settings.externalCapture;
    next.externalCapability = settings.externalCapability;
    next.stillFrame = settings.externalFrame;
    next.viewLayout = settings.viewLayout;
    next.captureCallback = settings.captureCallback;
    next.preview = settings.selfViewStream;
    next.captureScale = m_captureScale;
    if (!(next != m_sendStream->settings())) return;
    try {
        m_sendStream->configure(next);
    } catch (const std::exception& e) {
        LOG_FLT("Channel(id=%u) failed to setup video send stream: %s", m_id, e.what());
        notifyCaptureDevice(settings.captureDevice, settings.captureCapability, 0);
    }
}

void Channel::onPictureLossRequest(uint32_t) {}

void Channel::onFlowsRequested(uint32_t flows)
{
    try {
        m_sendStream->setEnabledFlows(int32_t(flows));
    } catch (const std::exception& e) {
        LOG_FLT("Channel(id=%u) failed to enable flows 0x%x: %s", m_id, flows, e.what());
    }
}

void Channel::onSlotMaskChanged(uint32_t mask)
{
    m_slotMask = mask;
}

} // namespace qv::ViE
