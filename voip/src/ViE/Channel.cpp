/*
 * Carries the video of one call: incoming RTP is sorted into receive streams held per slot, while
 * settings, link state and load figures are folded into the configuration of one send stream.
 * Transport callbacks and setters post their work to the engine's event loop, where packets are
 * routed and streams opened; notices for the session's agent are posted to m_loop. m_lock covers
 * settings and ownership, m_slotsLock the slot tables and locked frames. Receive streams are moved
 * out of their table under m_slotsLock and stopped after it is released. RTP is dropped until an
 * owner id is known, and no client configuration is announced before settings exist.
 */
#include "ViE/Channel.h"

#include "ASIO/EventLoop.h"
#include "Log/Log.h"
#include "MTE/DualRTPTransport.h"
#include "MTE/RTPHeader.h"
#include "SBCInfo.h"
#include "VoIPSession.h"
#include "VoIPException.h"
#include "ViE/Vp8PayloadDescriptor.h"

#include <boost/asio/post.hpp>

#include <algorithm>
#include <vector>

namespace qv::ViE {

// The send stream holds a bare pointer to m_previewSink and a lambda over this, which is why the
// destructor clears the sink and stops the stream before the members go.
Channel::Channel(uint32_t id, ASIO::EventLoop& serviceLoop)
    : MediaEngine(8, serviceLoop),
      OveruseObserver(id),
      m_id(id),
      m_selfStream(std::make_shared<RenderStream>(this, StreamSource{}, 0)),
      m_sendStream(std::make_unique<SendStream>(id, &m_previewSink,
                                                [this](const Device& device, const DevCapability& capability,
                                                       int flag) { notifyCaptureDevice(device, capability, flag); }))
{
    m_selfStream->attach();
}

Channel::~Channel()
{
    if (Engine* engine = Engine::instance()) engine->destroyChannel(m_id);
    // Nothing else holds the channel: its posted work is done or was never going to run. A posted
    // encoder reconfiguration may keep the stream a little longer; after this it does nothing.
    m_sendStream->clearPreviewSink();
    m_sendStream->stopAndReset();
    m_sendStream.reset();
    stopReceiving();
    m_selfStream->detach();
    // This comes after both kinds of stream are stopped, because they were given the call as a
    // bare pointer.
    m_call.reset();
}

void Channel::setVideoSettings(const VideoEngine::Settings& settings)
{
    {
        std::lock_guard lock(m_lock);
        if (isStopped()) return;
        // The caller's dispatcherOwned is discarded: the block is replaced as a whole, but this
        // flag keeps the value the channel already had.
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

// The value is stored first, so without an engine it still goes out with the next announcement.
// The task holds a weak reference: a queued announcement does not keep the channel alive, and a
// channel stopped in the meantime announces nothing.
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

// Reached from the send stream's callback and from configure when setup fails. Only a weak session
// reference travels with the task, so a session that ends first simply gets no notice.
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
    // The id is read under the other object's lock, and that lock is released before m_lock is
    // taken, so the two are never held together here. Without m_sbc the id stays 0, and
    // handleSlotPacket then drops all RTP.
    if (m_sbc) {
        std::lock_guard lock(m_sbc->lock);
        sid = m_sbc->sid;
    }
    {
        std::lock_guard lock(m_lock);
        m_sendTransport = MediaEngine::m_transport ? &MediaEngine::m_transport->adapter() : nullptr;
        // The top four bits are cut off: 0x12345678 becomes 0x02345678. This shortened id is what
        // the SSRC checks and the send stream use.
        m_ownerId = sid & 0x0FFFFFFFu;
        m_owner = m_session;
        // A channel that joins after the call code applied its settings starts from them.
        if (!m_haveSettings && m_session)
            m_haveSettings = VideoEngine::appliedSettings(m_session.get(), m_videoSettings);
    }
    postConfigure();
}

// Unlike the other posted tasks, this one holds a strong reference, so the channel lives until its
// streams have been stopped on the engine's loop. The channel must therefore be owned by a
// shared_ptr when this is called, which rules out a call from the destructor.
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

// The base class sees the packet first, even when the video side then ignores it. Anything under
// 12 bytes cannot hold the fixed RTP header. The bytes are copied because the task runs after this
// call has returned, and isStopped is asked again there since a stop may come in between.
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

uint32_t Channel::ownSessionId() const
{
    std::lock_guard lock(m_lock);
    return m_ownerId;
}

std::weak_ptr<VoIPSession> Channel::owner() const
{
    std::lock_guard lock(m_lock);
    return m_owner;
}

// Malformed packets are refused by exceptions, which end here so that one bad packet does not
// disturb the event loop. The set of logged texts stops growing at 16 entries, and the "prefix"
// entry of handleSlotPacket counts among them.
void Channel::onSlotPacket(const std::vector<uint8_t>& packet)
{
    try {
        handleSlotPacket(packet);
    } catch (const std::exception& e) {
        // Outside input: one line per kind of refusal, not one per packet.
        if (m_refusalsLogged.size() < 16 && m_refusalsLogged.insert(e.what()).second)
            LOG_WRN("Channel(id=%u): dropping RTP: %s", m_id, e.what());
    }
}

void Channel::handleSlotPacket(const std::vector<uint8_t>& packet)
{
    const uint32_t sid = ownSessionId();
    if (sid == 0) return;
    MTE::RTPHeader header;
    header.parse(packet.data(), uint32_t(packet.size()));
    const bool p2p = m_p2p.load();
    StreamSource source;
    // An SSRC carries the session id with its bytes reversed, so bits 16 to 23 must equal bits 8
    // to 15 of our id. With id 0x1234 the byte is 0x12, and 0x34120000 passes. A peer on a direct
    // link uses its own SSRC, so the test is skipped there.
    if (((header.ssrc >> 16) & 0xFF) != ((sid >> 8) & 0xFF) && !p2p) {
        if (m_refusalsLogged.size() < 16 && m_refusalsLogged.insert("prefix").second)
            LOG_WRN("Channel(id=%u): dropping RTP of ssrc=0x%x (no slot of ours)", m_id, header.ssrc);
        return;
    }
    if (p2p) {
        // The peer's own SSRC: its session id and bss bit, least significant byte first.
        const uint32_t word = __builtin_bswap32(header.ssrc);
        source = StreamSource::fromSsrc(header.ssrc, word, 0);
        // A direct packet is not asked for a CSRC, so the slot is looked up by owner in the
        // routing table. If the owner is not found, the type stays as fromSsrc set it; the last
        // slot is never picked here.
        std::lock_guard lock(m_slotsLock);
        for (const auto& [slot, owner] : m_slotOwners)
            if (owner == source.owner && slot + 1 < kSourceTypeCount) {
                source.type = slot;
                break;
            }
    } else {
        // A relayed packet names its source in the CSRC list. Without one it cannot be placed, and
        // the exception makes onSlotPacket drop it.
        if (header.csrcs.empty()) throw VoIPException("Unindentified source");
        source = StreamSource::fromCsrc(header.ssrc, header.csrcs);
    }
    const Vp8PayloadDescriptor descriptor(header.payload, header.payloadSize);
    bool open = false, deliver = false, pli = false;
    {
        std::lock_guard lock(m_slotsLock);
        // A packet of the source already in the slot is just delivered. A different source takes
        // the slot over only with a key frame, with its bss bit set or on a direct link. Any other
        // packet is dropped, and at most a key frame is requested, because decoding cannot begin
        // in the middle of a picture sequence.
        const auto& place = m_places[source.type];
        if (place && place->source() == source) {
            deliver = true;
        } else if (descriptor.isKeyFrame() || source.bss || p2p) {
            open = deliver = true;
        } else {
            // At most one request per SSRC and age period.
            auto it = m_keyFrameRequests.find(source.ssrc);
            // The first dropped packet stores false and sends a request. The next onStatsTimer
            // tick turns it to true, and a packet after that asks again and sets it back to false.
            // If no packet comes before the following tick, the entry is erased, and a later
            // packet starts afresh.
            if (it == m_keyFrameRequests.end()) {
                m_keyFrameRequests.emplace(source.ssrc, false);
                pli = true;
            } else if (it->second) {
                it->second = false;
                pli = true;
            }
        }
    }
    if (pli) {
        LOG_DBG("Channel(id=%u): asking for a key frame of %s", m_id, source.toString().c_str());
        sendPli(source.ssrc);
    }
    // Opening comes before delivery, so the key frame that opened the stream is also the first
    // packet handed to it.
    if (open) openReceiveStream(source);
    if (deliver) deliverPacket(packet.data(), packet.size());
}

// Until configure or openReceiveStream has created the call there is nothing to deliver to, and
// packets are dropped silently.
void Channel::deliverPacket(const uint8_t* data, size_t length)
{
    if (!m_call) return;
    const auto status = m_call->Receiver()->DeliverPacket(Media::Streams::MediaType::VIDEO, data, length, -1);
    if (status != Media::Streams::PacketReceiver::DELIVERY_OK)
        LOG_FLT("Channel(id=%u): packet delivery status is %d", m_id, int(status));
}

// Takes m_lock, and several callers already hold m_slotsLock. The order is therefore m_slotsLock
// first, then m_lock; taking them the other way round elsewhere could deadlock.
uint32_t Channel::allowedSlotMask() const
{
    uint32_t streams;
    bool discardPrimary;
    {
        std::lock_guard lock(m_lock);
        streams = m_videoSettings.receiveStreams;
        discardPrimary = m_videoSettings.discardPrimary;
    }
    // The result lies between 1 and kSourceTypeCount, so a setting or limit of 0 still leaves one
    // slot. With 5 streams set and a limit of 3, the mask is 0x7; with the primary discarded it is
    // 0xE, provided that many slots exist.
    streams = std::min<uint32_t>(std::max<uint32_t>(std::min(streams, m_streamLimit.load()), 1), kSourceTypeCount);
    if (!discardPrimary) return (1u << streams) - 1;
    // Slot 0 closed, slots 1..streams open.
    const uint32_t top = std::min<uint32_t>(streams + 1, kSourceTypeCount);
    return ((1u << top) - 1) & ~1u;
}

// The caller must hold m_slotsLock, because m_slotOwners and m_slotMaskSet are read here. Slot 0
// and direct links pass without a look at the routing.
bool Channel::slotWanted(uint32_t slot) const
{
    if (m_p2p.load() || slot == 0) return true;
    // Before any chain routed slots, the slots the settings keep open; then the routed ones.
    if (!m_slotMaskSet) return (allowedSlotMask() >> slot) & 1u;
    return m_slotOwners.count(slot) != 0;
}

void Channel::openReceiveStream(const StreamSource& source)
{
    const bool p2p = m_p2p.load();
    std::vector<std::shared_ptr<ReceiveStream>> out;
    bool wanted;
    {
        // Everything that the new source displaces is collected: the stream in its slot, a stream
        // of the same SSRC in another slot, and on a direct link all of them. The pending key
        // frame request goes too, so a later loss can ask again at once.
        std::lock_guard lock(m_slotsLock);
        for (auto& place : m_places)
            if (place && (p2p || place->source().type == source.type || place->source().ssrc == source.ssrc))
                out.push_back(std::move(place));
        m_keyFrameRequests.erase(source.ssrc);
        wanted = slotWanted(source.type);
    }
    // The displaced streams are stopped before the new one starts, and also when the new source is
    // not wanted. Doing it without m_slotsLock keeps other users of the slot table from waiting.
    for (auto& stream : out) stream->stop();
    if (!wanted) {
        LOG_EVT("Skipping receive stream(%u)", source.type);
        return;
    }
    // The call is created on first need, here or in configure. m_call has no lock of its own, so
    // code that touches it belongs on the engine's event loop.
    if (!m_call) {
        Engine* engine = Engine::instance();
        if (!engine) return;
        m_call = engine->createCall();
    }
    ReceiveStream::Parameters parameters;
    uint32_t format;
    RateMeter::Clock clock;
    {
        std::lock_guard lock(m_lock);
        parameters.rtcpTransport = m_sendTransport;
        // The byte swap turns our id into the SSRC form that handleSlotPacket expects: 0x1234
        // becomes 0x34120000.
        parameters.localSsrc = __builtin_bswap32(m_ownerId);
        format = m_videoSettings.renderFormat;
        clock = m_renderClock;
    }
    parameters.sourceType = source.type;
    parameters.call = m_call.get();
    parameters.remoteSsrc = source.ssrc;
    parameters.placeholder = false;
    parameters.p2p = p2p;
    auto stream = std::make_shared<ReceiveStream>(m_id, this, source, ownSessionId(), nullptr, clock);
    stream->setRenderFormat(format);
    {
        std::lock_guard lock(m_slotsLock);
        m_places[source.type] = stream;
    }
    try {
        stream->start(parameters);
    } catch (const std::exception& e) {
        LOG_FLT("Channel(id=%u) failed to open receive stream %s: %s", m_id, source.toString().c_str(), e.what());
        std::lock_guard lock(m_slotsLock);
        // The lock was free while start ran, so the place is cleared only if it still holds this
        // stream and not a successor.
        if (m_places[source.type] == stream) m_places[source.type].reset();
        return;
    }
    announceClientConfig();
}

// The caller must hold m_slotsLock and must stop the streams in out after releasing it, as
// onRenderStreamLimitChanged does. Entries are appended, so whatever out already holds stays.
void Channel::trimReceiveStreams(std::vector<std::shared_ptr<ReceiveStream>>& out)
{
    const uint32_t allowed = allowedSlotMask();
    for (uint32_t slot = 0; slot < kSourceTypeCount; ++slot) {
        auto& place = m_places[slot];
        if (!place || ((allowed >> slot) & 1u)) continue;
        m_keyFrameRequests.erase(place->source().ssrc);
        out.push_back(std::move(place));
    }
}

std::shared_ptr<ReceiveStream> Channel::receiveStream(uint32_t slot) const
{
    if (slot >= kSourceTypeCount) return nullptr;
    std::lock_guard lock(m_slotsLock);
    return m_places[slot];
}

// Only streams opened afterwards use the new clock, since openReceiveStream copies it into each
// stream it creates.
void Channel::setRenderClockForTests(RateMeter::Clock clock)
{
    std::lock_guard lock(m_lock);
    m_renderClock = std::move(clock);
}

void Channel::stopReceiving()
{
    std::vector<std::shared_ptr<ReceiveStream>> out;
    {
        std::lock_guard lock(m_slotsLock);
        for (auto& place : m_places)
            if (place) out.push_back(std::move(place));
        m_keyFrameRequests.clear();
    }
    try {
        for (auto& stream : out) stream->stop();
    } catch (const std::exception& e) {
        LOG_FLT("Failed to close receiving streams: %s", e.what());
    }
    // A flow is stored as 0 or as its own bit, so -1 matches neither. The next onFlowsChanged
    // therefore sees all three as changed and passes the mask to the send stream again.
    m_flows = {-1, -1, -1};
}

void Channel::onTransportSelected(int32_t transportType, bool selected)
{
    if (transportType != 2) return;
    Engine* engine = Engine::instance();
    if (!engine) return;
    std::weak_ptr<MediaEngine> weak = weak_from_this();
    boost::asio::post(engine->eventLoop(), [weak, selected] {
        auto self = std::static_pointer_cast<Channel>(weak.lock());
        if (!self || self->isStopped()) return;
        LOG_EVT(selected ? "Channel(id=%u) is connected to p2p" : "Channel(id=%u) is disconnected from p2p", self->m_id);
        // The order matters: m_p2p is set first because onSlotMask and configure read it. With the
        // flows reset, the mask 1 is sure to count as a change and leaves only flow 0 on.
        // configure comes last and picks the transport for the new link state.
        self->m_p2p = selected;
        self->m_flows = {-1, -1, -1};
        self->onFlowsChanged(1);
        self->onSlotMask(0xFFFF);
        self->configure();
    });
}

// Render streams.

void Channel::registerStream(const std::shared_ptr<RenderStream>& stream)
{
    std::lock_guard lock(m_slotsLock);
    const uint32_t type = stream->source().type;
    // Held frames of the stream being replaced are forgotten, together with those whose stream is
    // gone. Releasing such a frame later finds no entry and only drops the reference.
    for (auto it = m_lockedFrames.begin(); it != m_lockedFrames.end();) {
        auto held = it->second.stream.lock();
        it = !held || held->source().type == type ? m_lockedFrames.erase(it) : std::next(it);
    }
    m_renderStreams[type] = stream;
    LOG_EVT("Registered render stream(%u,%p)", type, static_cast<const void*>(stream.get()));
}

void Channel::unregisterStream(const RenderStream* stream)
{
    std::shared_ptr<RenderStream> self;
    {
        std::lock_guard lock(m_slotsLock);
        const uint32_t type = stream->source().type;
        auto it = m_renderStreams.find(type);
        // A stream that was already replaced under the same type must not remove its successor, so
        // the registered pointer has to match.
        if (it == m_renderStreams.end() || it->second.lock().get() != stream) return;
        for (auto f = m_lockedFrames.begin(); f != m_lockedFrames.end();)
            f = f->second.stream.lock().get() == stream ? m_lockedFrames.erase(f) : std::next(f);
        m_renderStreams.erase(it);
        LOG_EVT("Unregistered render stream(%u,%p)", type, static_cast<const void*>(stream));
        // When another self view leaves, the channel's own one takes the place back. attach runs
        // after the lock is released, because registerStream takes the same lock.
        if (type == kNoSourceType && stream != m_selfStream.get()) self = m_selfStream;
    }
    if (self) self->attach();
}

void Channel::setFrameReady()
{
    notifyStreamsChanged();
}

// Frames are counted by their picture pointer. The first call locks the stream's frame with count
// 1; a second call while it is locked returns the current frame and makes the count 2. Each frame
// returned needs one releaseRenderFrame, and null means there is no stream or no frame.
std::shared_ptr<Frame> Channel::lockRenderFrame(uint32_t sourceType)
{
    std::lock_guard lock(m_slotsLock);
    auto it = m_renderStreams.find(sourceType);
    auto stream = it == m_renderStreams.end() ? nullptr : it->second.lock();
    if (!stream) return nullptr;
    std::shared_ptr<Frame> frame;
    if (stream->isLocked()) {
        frame = stream->currentFrame();
        if (frame) {
            auto held = m_lockedFrames.find(frame->picture().get());
            if (held != m_lockedFrames.end()) ++held->second.count;
        }
    } else {
        frame = stream->lockFrame();
        if (frame) m_lockedFrames.emplace(frame->picture().get(), LockedFrame{stream, 1});
    }
    return frame;
}

void Channel::releaseRenderFrame(const std::shared_ptr<Frame>& frame)
{
    if (!frame) return;
    bool handled = false;
    {
        std::lock_guard lock(m_slotsLock);
        auto it = m_lockedFrames.find(frame->picture().get());
        if (it != m_lockedFrames.end()) {
            if (auto stream = it->second.stream.lock()) {
                handled = true;
                // With a count of 2, the first release only lowers it to 1 and the second unlocks
                // the frame in its stream. Only that last release depends on the result of
                // unlockFrame.
                if (--it->second.count <= 0) {
                    handled = stream->unlockFrame(frame);
                    m_lockedFrames.erase(it);
                }
            }
        }
    }
    // The frame holds its picture by a counted reference: dropping the frame frees what is left.
    if (!handled) LOG_EVT("Releasing render frame(%p) without owner", static_cast<const void*>(frame.get()));
}

void Channel::PreviewSink::OnFrame(const Media::Video::VideoFrame& frame)
{
    m_channel.m_selfStream->renderFrame(frame);
}

// The streams notice and the slot mask.

void Channel::notifyStreamsChanged()
{
    // owner() takes m_lock, so it is called before m_notifyLock is taken and the two locks are not
    // nested.
    std::weak_ptr<VoIPSession> session = owner();
    std::lock_guard lock(m_notifyLock);
    if (session.expired()) return;
    // Notices are merged: of three quick calls, the first posts a task and the other two only set
    // the pending flag. When the task ends, enableStreamsNotification sends one more for both.
    if (!m_notifyEnabled) {
        m_notifyPending = true;
        return;
    }
    m_notifyEnabled = false;
    m_notifyPending = false;
    std::weak_ptr<MediaEngine> weak = weak_from_this();
    m_loop.post([weak, session] {
        auto self = std::static_pointer_cast<Channel>(weak.lock());
        if (!self) return;
        std::map<uint32_t, uint32_t> slots;
        uint32_t mask = 0;
        self->updateRenderSlots(slots, mask);
        if (!slots.empty())
            if (auto s = session.lock())
                VideoEngine::withAgent(s.get(),
                                       [&](VideoEngine::Agent& agent) { agent.onVideoStreamsChanged(slots, mask); });
        // This must run even when no slot had a frame or the session is gone; otherwise
        // m_notifyEnabled stays false and later changes are only marked as pending.
        self->enableStreamsNotification();
    });
}

void Channel::enableStreamsNotification()
{
    bool pending;
    {
        std::lock_guard lock(m_notifyLock);
        m_notifyEnabled = true;
        pending = m_notifyPending;
        m_notifyPending = false;
    }
    // The call is made after the lock is released, since notifyStreamsChanged takes m_notifyLock
    // itself.
    if (pending) notifyStreamsChanged();
}

// A slot is listed with its frame's owner only if it is in the mask, has a stream and has a frame
// to show. With mask 0x5 and streams in slots 0 and 1, only slot 0 can appear.
void Channel::updateRenderSlots(std::map<uint32_t, uint32_t>& slots, uint32_t& renderedMask)
{
    std::lock_guard lock(m_slotsLock);
    renderedMask = m_slotMaskSet ? m_activeSlotMask : allowedSlotMask();
    for (uint32_t slot = 0; slot < kSourceTypeCount; ++slot) {
        const auto& place = m_places[slot];
        if (!place || !((renderedMask >> slot) & 1u)) continue;
        if (auto frame = place->peekFrame()) slots.emplace(slot, frame->owner());
    }
}

void Channel::onSlotMask(uint32_t mask)
{
    uint32_t active = 0, count = 0;
    bool changed;
    {
        std::lock_guard lock(m_slotsLock);
        m_slotMask = mask;
        m_slotMaskSet = true;
        for (uint32_t slot = 0; slot < kSourceTypeCount; ++slot)
            if ((mask >> slot) & 1u) ++count;
        m_slotCount = count;
        // The set slots that hold a routed owner (slot 0 by its bit alone), at most count of them.
        uint32_t n = 0;
        // With mask 0x7 the count is 3. If slot 1 alone has a routed owner, slot 0 counts by its
        // bit and slot 1 by its owner, so the active mask is 0x3.
        for (uint32_t slot = 0; slot < kSourceTypeCount && n < count; ++slot) {
            const bool counted = slot == 0 ? ((mask & 1u) || m_slotOwners.count(0)) : m_slotOwners.count(slot) != 0;
            if (!counted) continue;
            active |= 1u << slot;
            ++n;
        }
        // On a direct link no routing is needed, so the mask is taken as given and only cut to the
        // slots that exist.
        if (m_p2p.load()) active = mask & ((1u << kSourceTypeCount) - 1);
        changed = active != m_activeSlotMask;
        if (changed) m_activeSlotMask = active;
    }
    if (!changed) return;
    LOG_EVT("Channel(id=%u): number of streams is %u(0x%x) and mask(0x%x)", m_id, count, mask, active);
    notifyStreamsChanged();
}

uint32_t Channel::activeSlotMask() const
{
    std::lock_guard lock(m_slotsLock);
    return m_activeSlotMask;
}

void Channel::announceClientConfig()
{
    VideoEngine::Settings settings;
    {
        std::lock_guard lock(m_lock);
        if (!m_haveSettings) return;
        settings = m_videoSettings;
    }
    uint32_t mask;
    std::map<uint32_t, uint32_t> owners;
    {
        std::lock_guard lock(m_slotsLock);
        // What is announced is the requested mask, not the active one, so slots still waiting for
        // an owner are included.
        mask = m_slotMaskSet ? m_slotMask & ((1u << kSourceTypeCount) - 1) : allowedSlotMask();
        owners = m_slotOwners;
    }
    // The lower of two qualities is the larger number.
    const int32_t allowed = renderStats().quality;
    // If the tile size gives 0 and the load allows 2, the result is 2: overuse can lower the
    // quality asked for but never raise it.
    const int32_t q = std::max(qualityTypeForSize(settings.minTileSize), allowed);
    const int32_t p = std::max(qualityTypeForSize(settings.maxTileSize), allowed);
    std::map<uint32_t, int32_t> requested;
    for (const auto& [key, quality] : settings.sourcesQuality)
        if (key < kSourceTypeCount) requested.emplace(key, quality);
    m_sourcesQuality.update(int32_t(settings.viewLayout), q, p, mask, requested);
    ClientConfig config;
    config.mask = mask;
    config.txQuality = m_sendQuality.load();
    config.slots = m_sourcesQuality.activeSlots();
    config.locks = owners;
    updateClientConfig(config);
}

// RTCP is taken even while the channel is paused, unlike RTP. The channel handles the packet
// itself before the call gets the same bytes.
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
    stats.p2p = m_p2p.load();
    {
        // A request lives through one tick (marked) and goes at the next.
        std::lock_guard lock(m_slotsLock);
        for (auto it = m_keyFrameRequests.begin(); it != m_keyFrameRequests.end();) {
            if (it->second) {
                it = m_keyFrameRequests.erase(it);
            } else {
                it->second = true;
                ++it;
            }
        }
    }
    m_sendStream->captureStats(stats.send, stats.capture);
    m_sendStream->checkNoPicture();
    const uint32_t own = ownSessionId();
    {
        // Each shown slot's stream: its counters, and its received and rendered rates under the
        // quality asked for the slot.
        std::lock_guard lock(m_slotsLock);
        const uint32_t mask = m_slotMaskSet ? m_slotMask : allowedSlotMask();
        for (uint32_t slot = 0; slot < kSourceTypeCount; ++slot) {
            const auto& stream = m_places[slot];
            if (!stream || !((mask >> slot) & 1u)) continue;
            StreamStats& entry = stats.receive[slot];
            stream->stats(entry);
            // Our own picture keeps its receive counters but stays out of the render figures,
            // which judge only the streams of others. Those also need a known size and a nonzero
            // frame rate before they count.
            if (stream->source().owner == own) continue;
            if (entry.width && entry.height && entry.frameRate)
                stats.render.add(entry.frameRate, entry.renderedRate, m_sourcesQuality.quality(slot));
        }
    }
    // Forced overuse is applied to the measured figures before the observers get them, so it takes
    // the same path as measured load.
    if (m_forcedCaptureOveruse) stats.capture.reduce();
    if (m_forcedRenderOveruse) stats.render.reduce();
    std::optional<NetworkTotals> network;
    {
        std::lock_guard lock(m_lock);
        // These totals were stored by readNetworkTotals, which the end of this method posts to
        // m_loop, so they usually date from the tick before and are empty on the first.
        network = m_networkTotals;
    }
    onCaptureStats(stats.capture);
    onRenderStats(stats.render);
    onNetworkStats(network);
    stats.captureDownscaled = isCaptureDownscaled();
    // The observer's render result replaces the measurement once it has taken it in, but the
    // entries measured in this tick are kept.
    const QualityStats measured = stats.render;
    stats.render = renderStats();
    stats.render.entries = measured.entries;
    m_stats = stats;
    std::weak_ptr<MediaEngine> weak = weak_from_this();
    m_loop.post([weak] {
        if (auto self = std::static_pointer_cast<Channel>(weak.lock())) self->readNetworkTotals();
    });
}

// The direct link's counters are used when it is in use and present, otherwise the bridge's.
// Losses on the sending side come from the peer's reports. A missing or closed transport stores an
// empty value, so old totals are not reported again.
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
    // This runs at once rather than as a posted task, so the caller must not hold m_lock, which
    // configure takes.
    configure();
}

// Settings are read when the task runs, not when it is posted. After several quick changes the
// first task applies the newest state, and the others find the send stream unchanged.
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
    const bool p2p = m_p2p.load();
    // On a direct link the adapter of the current pair replaces the transport that setDestination
    // stored; without a direct part the stored one stays.
    if (p2p) {
        MTE::DualRTPTransport* pair = this->transport();
        if (pair && pair->direct()) transport = &pair->adapter();
    }
    RtcpObserver::setTransport(transport, p2p);
    // The second value keeps only the byte that handleSlotPacket compares: for 0x1234 it is
    // 0x1200.
    RtcpObserver::setSsrc(owner, owner & 0xFF00);
    announceClientConfig();
    setCaptureOveruseHandling(settings.captureOveruseHandling);
    setRenderOveruseHandling(settings.renderOveruseHandling);
    setForceCaptureOveruse(settings.captureOveruse);
    setForceRenderOveruse(settings.renderOveruse);
    m_forcedCaptureOveruse = settings.captureOveruse;
    // Starting from the stream's current settings keeps the fields that are not set below. It also
    // makes the comparison at the end meaningful: when nothing differs, the running stream is left
    // alone, though the client configuration has already been announced.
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
    next.p2p = p2p;
    if (!(next != m_sendStream->settings())) return;
    try {
        m_sendStream->configure(next);
    } catch (const std::exception& e) {
        LOG_FLT("Channel(id=%u) failed to setup video send stream: %s", m_id, e.what());
        notifyCaptureDevice(settings.captureDevice, settings.captureCapability, 0);
    }
}

// Nothing is needed here, because onRTCPPacket already hands such requests to the call.
void Channel::onPictureLossRequest(uint32_t) {}

void Channel::onFlowsChanged(uint32_t mask)
{
    bool wasOn = false;
    for (int32_t f : m_flows) wasOn = wasOn || f > 0;
    bool changed = false;
    for (int32_t j = 0; j < 3; ++j) {
        // The bit itself is stored, so the three flows hold 0 or 1, 2 and 4. From the reset state,
        // mask 1 gives 1, 0, 0.
        const int32_t c = int32_t(mask & (1u << j));
        if (c == m_flows[size_t(j)]) continue;
        LOG_EVT("Channel(id=%u): %s flow is %s", m_id, qualityTypeName(j), c ? "enabled" : "disabled");
        m_flows[size_t(j)] = c;
        changed = true;
    }
    if (!changed) return;
    bool on = false;
    int32_t enabled = 0;
    for (int32_t j = 0; j < 3; ++j)
        if (m_flows[size_t(j)] > 0) {
            on = true;
            enabled |= 1 << j;
        }
    // The agent hears only when the whole flow goes on or off. Going from mask 1 to 3 tells it
    // nothing, but the send stream still gets 3. From the reset state, mask 0 also sends no
    // notice.
    if (on != wasOn) {
        LOG_EVT("Channel(id=%u): flow is %s", m_id, on ? "enabled" : "disabled");
        m_loop.post([session = owner(), on] {
            if (auto s = session.lock())
                VideoEngine::withAgent(s.get(), [on](VideoEngine::Agent& agent) { agent.onVideoStreamingStatusChanged(on); });
        });
    }
    try {
        m_sendStream->setEnabledFlows(enabled);
    } catch (const std::exception& e) {
        LOG_FLT("Channel(id=%u) failed to enable flows 0x%x: %s", m_id, uint32_t(enabled), e.what());
    }
}

void Channel::onRenderStreamLimitChanged()
{
    // Fewer streams allowed: the slots past the limit close.
    m_streamLimit = renderStats().streamLimit;
    std::vector<std::shared_ptr<ReceiveStream>> out;
    {
        // The new limit must be stored before this, since trimReceiveStreams reads it through
        // allowedSlotMask. A raised limit opens nothing here; streams open as their packets
        // arrive.
        std::lock_guard lock(m_slotsLock);
        trimReceiveStreams(out);
    }
    for (auto& stream : out) stream->stop();
    announceClientConfig();
}

} // namespace qv::ViE
