/*
 * Runs the video of one session: settings come in, RTP packets become one receive stream per slot,
 * the presenters chain decides which slots stay open, and the camera goes out through the send
 * stream. Most entry points store their input under a lock or copy it and post the work to the
 * engine's loop. Settings run through postConfigure, onSetup and applySettings to setupSendStream;
 * packets run through onRTPPacket and handleSlotPacket to openReceiveStream and deliverPacket.
 * m_lock guards settings, ids and the send transport, m_slotsLock the places, router, chain and
 * masks. Streams are moved out of m_places under m_slotsLock and stopped after it is released.
 */
#include "ViE/Channel.h"

#include "ASIO/EventLoop.h"
#include "Log/Log.h"
#include "MTE/DualRTPTransport.h"
#include "MTE/RTPHeader.h"
#include "SBCInfo.h"
#include "SessionSeam.h"
#include "ViE/StreamsRouter.h"
#include "ViE/Vp8PayloadDescriptor.h"
#include "ViE/VideoDispatch.h"

#include <boost/asio/post.hpp>

#include <algorithm>
#include <future>
#include <cstdio>
#include <vector>

namespace qv::ViE {

namespace {

// The media dispatcher of the channel's session, through which its events reach the agent.
std::shared_ptr<VideoDispatch> dispatcherOf(const std::weak_ptr<VoIPSession>& owner)
{
    return VideoDispatch::of(owner.lock());
}

} // namespace

Channel::Channel(uint32_t id, ASIO::EventLoop& serviceLoop)
    : MediaEngine(8, serviceLoop),
      OveruseObserver(id),
      m_id(id),
      m_selfStream(std::make_shared<RenderStream>(this, StreamSource{}, 0)),
      m_previewStream(std::make_shared<RenderStream>(this, StreamSource{}, 0)),
      m_sendStream(std::make_unique<SendStream>(id, &m_previewSink,
                                                [this](const Device& device, const DevCapability& capability,
                                                       int flag) { notifyCaptureDevice(device, capability, flag); },
                                                [this](int32_t quality) { setSendQuality(quality); }))
{
    static boost::asio::io_context idle; // without an engine the pacing timer never fires
    Engine* engine = Engine::instance();
    m_renderer = Renderer::create(*this, Renderer::loopTimer(engine ? engine->eventLoop() : idle), m_selfStream);
    LOG_EVT("ViE::Channel::Channel(%p, id=%u)", static_cast<void*>(this), m_id);
}

Channel::~Channel()
{
    LOG_EVT("ViE::Channel::~Channel(%p, id=%u)", static_cast<void*>(this), m_id);
    if (Engine* engine = Engine::instance()) engine->destroyChannel(m_id);
    // Nothing else holds the channel: its posted work is done or was never going to run. A posted
    // encoder reconfiguration may keep the stream a little longer; after this it does nothing.
    m_sendStream->clearPreviewSink();
    // The send stream holds callbacks that capture this channel, so it is stopped and freed first,
    // while the members those callbacks use are still there.
    m_sendStream->stopAndReset();
    m_sendStream.reset();
    stopReceiving();
    m_previewStream->detach();
    m_renderer->stop();
    // The send and receive streams were given the raw pointer of this call, so it goes after both
    // have stopped.
    m_call.reset();
}

// Stores the settings and waits until the engine's loop has applied them, unlike setVideoSettings,
// which posts the same work and returns. m_lock is released before the wait because applySettings
// takes it on the other thread; holding it here would stall both sides until the time limit of
// runOnEngine.
void Channel::setup(const VideoEngine::Settings& settings)
{
    Engine* engine = Engine::instance();
    if (!engine) return;
    {
        Utils::MutexLock lock(m_lock);
        if (isStopped()) {
            LOG_WRN("Channel(id=%u) can't be configured: already stopped", m_id);
            return;
        }
        m_videoSettings = settings;
        m_haveSettings = true;
    }
    // Throws bad_weak_ptr for a channel that nobody owns any more (being destroyed).
    auto self = std::static_pointer_cast<Channel>(shared_from_this());
    runOnEngine("setup", [self] { self->onSetup(); });
}

void Channel::setVideoSettings(const VideoEngine::Settings& settings, uint32_t sessionId)
{
    {
        Utils::MutexLock lock(m_lock);
        if (isStopped()) {
            LOG_WRN("Channel(id=%u) can't be configured: already stopped", m_id);
            return;
        }
        // A session id of 0 means the caller has none to give, and the ids taken earlier stay.
        if (sessionId != 0) takeRecordSessionId(sessionId);
        if (m_session) m_owner = m_session; // a channel with no destination yet reads its sessions too
        m_videoSettings = settings;
        m_haveSettings = true;
    }
    postConfigure();
}

VideoEngine::Settings Channel::videoSettings() const
{
    Utils::MutexLock lock(m_lock);
    return m_videoSettings;
}

void Channel::setSendQuality(int32_t quality)
{
    m_sendQuality = quality;
    LOG_EVT("Channel(id=%u) updated send quality to %d", m_id, quality);
    Engine* engine = Engine::instance();
    if (!engine) return;
    // A weak pointer, so a quality change queued while the channel is being destroyed does not
    // prolong its life. updateClientConfig then picks the value up as txQuality.
    std::weak_ptr<MediaEngine> weak = weak_from_this();
    boost::asio::post(engine->eventLoop(), [weak] {
        auto self = std::static_pointer_cast<Channel>(weak.lock());
        if (self && !self->isStopped()) self->updateClientConfig();
    });
}

void Channel::notifyCaptureDevice(const Device& device, const DevCapability& capability, int flag)
{
    std::weak_ptr<VoIPSession> owner;
    {
        Utils::MutexLock lock(m_lock);
        // The owner is copied and the lock released before the dispatcher is called, so a
        // dispatcher that asks the channel for its settings in return does not meet a held m_lock.
        owner = m_owner;
    }
    if (auto d = dispatcherOf(owner)) d->onStartCaptureDeviceFailure(device, capability, flag != 0);
}

void Channel::setDestination(const Endpoint& endpoint)
{
    const bool unspecified = endpoint.address().is_v4() && endpoint.address().to_v4().to_uint() == 0;
    if (!isStopped() && !unspecified && endpoint != destination())
        LOG_EVT("Channel(id=%u) got new destination (%s)", m_id, endpointText(endpoint).c_str());
    // The base class goes first: the adapter pointer read below must be that of the transport it
    // holds after this call.
    MediaEngine::setDestination(endpoint);
    if (isStopped()) return;
    uint32_t sid = 0;
    if (m_sbc) {
        // The session id is read under its own lock, which is released before m_lock is taken. The
        // two are never nested here, so no lock order between them has to be kept.
        Utils::MutexLock lock(m_sbc->lock);
        sid = m_sbc->sid;
    }
    {
        Utils::MutexLock lock(m_lock);
        m_sendTransport = MediaEngine::m_transport ? &MediaEngine::m_transport->adapter() : nullptr;
        // An id given by setup or setVideoSettings wins over the one from m_sbc. Both are cut to
        // 28 bits, as sender ids are: 0x30001234 becomes 0x1234.
        m_ownerId = m_recordSid ? m_recordSid : sid & 0x0FFFFFFFu;
        m_ownSid = m_ownerId;
        m_owner = m_session;
        // A channel that joins after the call code applied its settings starts from them.
        if (!m_haveSettings && m_session) {
            // appliedSettings fills the whole record, but videoNegotiated belongs to the
            // dispatcher and not to the facade that applied the rest. It is put aside and
            // restored, or joining late could switch the video media on or off.
            const bool attached = m_videoSettings.videoNegotiated;
            m_haveSettings = VideoEngine::appliedSettings(m_session.get(), m_videoSettings);
            m_videoSettings.videoNegotiated = attached;
        }
    }
    postConfigure();
}

void Channel::setup(const ChannelSettings& settings)
{
    if (settings.sessionId != 0) {
        Utils::MutexLock lock(m_lock);
        takeRecordSessionId(settings.sessionId);
    }
    const ChannelSettings::Endpoint none{boost::asio::ip::address_v4::any(), 0};
    if (settings.destination != none && settings.destination != destination()) setDestination(settings.destination);
    setup(settings.videoSettings());
}

// The caller holds m_lock, as both callers do. The id is kept in m_recordSid as well, so a later
// setDestination does not replace it with the one from m_sbc.
void Channel::takeRecordSessionId(uint32_t sessionId)
{
    m_recordSid = sessionId & 0x0FFFFFFFu;
    m_ownerId = m_recordSid;
    m_ownSid = m_ownerId;
    m_owner = m_session;
}

// Encryption is only ever switched on here; false is ignored. The transport is touched on m_loop,
// and the strong pointer keeps the channel alive until that has run.
void Channel::setMediaEncryption(bool on)
{
    if (!on) return;
    auto self = std::static_pointer_cast<Channel>(shared_from_this()); // throws while being destroyed
    m_loop.post([self] {
        if (self->MediaEngine::m_transport)
            self->MediaEngine::m_transport->bridge().setMediaEncryption(self->MediaEngine::m_encryption);
    });
}

void Channel::onEncryptionChanged(bool on)
{
    try {
        setMediaEncryption(on);
    } catch (const std::bad_weak_ptr&) {
        // Not yet shared: no transport either; the one made later takes the media base's object.
    }
}

// Runs the task on the engine's loop and waits for it. On the loop's own thread the task runs at
// once, since waiting there for a posted task would block the very thread that has to run it.
// Without an engine nothing runs at all.
void Channel::runOnEngine(const char* what, std::function<void()> task)
{
    Engine* engine = Engine::instance();
    if (!engine) return;
    if (engine->eventLoop().get_executor().running_in_this_thread()) {
        task();
        return;
    }
    // The promise is shared because the wait may give up first: the task stays queued and still
    // runs later, after this frame is gone. For the same reason a task must own what it uses, as
    // the callers' lambdas do by holding self.
    auto done = std::make_shared<std::promise<void>>();
    auto future = done->get_future();
    boost::asio::post(engine->eventLoop(), [task = std::move(task), done] {
        task();
        done->set_value();
    });
    if (future.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
        LOG_FLT("Channel(id=%u) %s not done within 10 s", m_id, what);
}

void Channel::start()
{
    runOnEngine("start", [] {
        try {
            LOG_FLT("[!] ViE::Channel::onStart() - please use setup() instead");
        } catch (const std::exception& e) {
            LOG_FLT("Failed to start channel: %s", e.what());
        }
    });
}

// Takes the streams down on the engine's loop, then closes the transport. The wait inside
// runOnEngine is what gives this order; posting without it would let the transport close under
// streams that still send.
void Channel::stop()
{
    MediaEngine::stop();
    // The transport pair closes once the streams that send through it are down.
    if (!Engine::instance()) return closeTransport();
    auto self = std::static_pointer_cast<Channel>(shared_from_this());
    runOnEngine("stop", [self] {
        try {
            self->m_sendStream->stopAndReset();
            self->m_renderer->stop();
            self->stopReceiving();
            self->m_previewStream->detach();
            self->m_previewAttached = false;
            // Nothing sends or receives any more: the media library's call goes with the streams.
            self->m_call.reset();
        } catch (const std::exception& e) {
            LOG_FLT("Failed to stop channel: %s", e.what());
        }
        // The presenters reported go away with the channel: a channel of a session reports the
        // zeroed front chain (empty when it never reported one).
        if (auto s = self->owner().lock()) {
            // Same length, other content: a reported chain of 7, 9 goes out as 0, 0, so the
            // listener can clear tile by tile. It goes straight to the agent on m_loop and not
            // through the dispatcher, and the weak session lets it lapse when the session ends
            // first.
            std::vector<uint32_t> zeroed(self->m_frontChain.size(), 0);
            self->m_frontChain = zeroed;
            const uint32_t layout = self->viewLayout();
            const uint32_t size = uint32_t(self->stackSize());
            self->m_loop.post([session = std::weak_ptr<VoIPSession>(s), layout, zeroed, size] {
                if (auto v = session.lock())
                    VideoEngine::withAgent(v.get(), [&](VideoEngine::Agent& agent) {
                        agent.onPresentersChainChanged(int32_t(layout), zeroed, size);
                    });
            });
        }
        Utils::MutexLock lock(self->m_slotsLock);
        self->m_slotOwners.clear();
    });
    closeTransport();
}

void Channel::onRTPPacket(const uint8_t* data, uint32_t length)
{
    // A slot stream's CSRC names its sender (and the bss bit), not a speaker with a level: the
    // speaker levels come from the voice alone.
    Engine* engine = Engine::instance();
    // 12 bytes is the fixed part of an RTP header; anything shorter cannot be parsed.
    if (!engine || isStopped() || m_paused || length < 12) return;
    std::weak_ptr<MediaEngine> weak = weak_from_this();
    // The bytes are copied because data is only borrowed for this call, while the packet is
    // handled later on the engine's loop.
    boost::asio::post(engine->eventLoop(), [weak, packet = std::vector<uint8_t>(data, data + length)] {
        auto self = std::static_pointer_cast<Channel>(weak.lock());
        if (self && !self->isStopped()) self->onSlotPacket(packet);
    });
}

std::weak_ptr<VoIPSession> Channel::owner() const
{
    Utils::MutexLock lock(m_lock);
    return m_owner;
}

// The boundary for packets from outside: an exception while handling one drops that packet with a
// logged reason and does not reach the engine's loop.
void Channel::onSlotPacket(const std::vector<uint8_t>& packet)
{
    try {
        handleSlotPacket(packet);
    } catch (const std::exception& e) {
        refuseSlotPacket(e.what());
    }
}

void Channel::refuseSlotPacket(const std::string& reason)
{
    // Outside input: one line per kind of refusal, not one per packet.
    if (m_refusalsLogged.size() < 16 && m_refusalsLogged.insert(reason).second)
        LOG_WRN("Channel(id=%u): dropping RTP: %s", m_id, reason.c_str());
}

// Decides what becomes of one packet, in four steps: parse the header, work out who sent it, parse
// the payload descriptor, then compare the source with the one its slot holds. The result is
// delivery, a new stream plus delivery, or a drop that may ask for a key frame. The lock is held
// just for the comparison. Until the own session id is known nothing is accepted, because the slot
// check below needs it.
void Channel::handleSlotPacket(const std::vector<uint8_t>& packet)
{
    const uint32_t sid = ownSessionId();
    if (sid == 0) return;
    MTE::RTPHeader header;
    if (auto parsed = header.parse(packet.data(), uint32_t(packet.size())); !parsed)
        return refuseSlotPacket(MTE::toString(parsed.error()));
    const bool p2p = m_p2p.load();
    StreamSource source;
    // A slot's SSRC carries bits 8-15 of the own session id in its bits 16-23. With an own id of
    // 0x1234, SSRC 0x03120000 passes (0x12 in both) and names slot 3, while 0x03550000 is refused.
    // A peer sends under an SSRC made from its own id, so P2P skips the test.
    if (((header.ssrc >> 16) & 0xFF) != ((sid >> 8) & 0xFF) && !p2p) {
        if (m_refusalsLogged.size() < 16 && m_refusalsLogged.insert("prefix").second)
            LOG_WRN("Channel(id=%u): dropping RTP of ssrc=0x%x (no slot of ours)", m_id, header.ssrc);
        return;
    }
    if (p2p) {
        // The peer's own SSRC: its session id and bss bit, least significant byte first.
        const uint32_t word = __builtin_bswap32(header.ssrc);
        // Example: SSRC 0x34120000 swaps to the word 0x1234, which gives the owner. The SSRC holds
        // no slot in this form, so type 0 is passed, and the loop below moves the peer to another
        // slot where it finds its id in the routed chain.
        source = StreamSource::fromSsrc(header.ssrc, word, 0).value(); // slot 0 is always known
        Utils::MutexLock lock(m_slotsLock);
        const auto& items = m_router.slotOrderedChain().items;
        for (size_t i = 0; i + 1 < items.size(); ++i)
            if (items[i] == source.owner) {
                source.type = uint32_t(i);
                break;
            }
    } else {
        // Without a CSRC nobody can tell whose picture this is, so the packet goes no further.
        if (header.csrcs.empty()) return refuseSlotPacket(toString(Error::UnidentifiedSource));
        const auto known = StreamSource::fromCsrc(header.ssrc, header.csrcs);
        if (!known) {
            std::string reason = toString(known.error());
            if (known.error() == Error::UnknownSourceType) reason += " [" + std::to_string(header.ssrc >> 24) + "]";
            return refuseSlotPacket(reason);
        }
        source = known.value();
    }
    const auto parsed = Vp8PayloadDescriptor::create(header.payload, header.payloadSize);
    if (!parsed) return refuseSlotPacket(toString(parsed.error()));
    const Vp8PayloadDescriptor& descriptor = parsed.value();
    bool open = false, deliver = false, pli = false;
    {
        Utils::MutexLock lock(m_slotsLock);
        // The slot number is a valid index here: fromCsrc refuses 25 and above. Equality covers
        // SSRC, owner, slot and the bss bit, so a slot handed to another presenter under the same
        // SSRC counts as a new source.
        const auto& place = m_places[source.type];
        if (place && place->source() == source) {
            deliver = true;
        } else if (descriptor.isKeyFrame() || source.bss || p2p) {
            // A new stream can start decoding only at a key frame. A bss source and a P2P peer are
            // opened at once, whatever the packet holds.
            open = deliver = true;
        } else {
            // At most one request per SSRC and age period.
            auto it = m_keyFrameRequests.find(source.ssrc);
            if (it == m_keyFrameRequests.end()) {
                m_keyFrameRequests.emplace(source.ssrc, false);
                pli = true;
            } else if (it->second) {
                // onStatsTimer has marked the entry, so at least one tick went by without the key
                // frame arriving: ask again and let the entry age anew.
                it->second = false;
                pli = true;
            }
        }
    }
    if (pli) {
        LOG_DBG("Channel(id=%u): asking for a key frame of %s", m_id, source.toString().c_str());
        sendPli(source.ssrc);
    }
    // Opening takes m_slotsLock itself, so it happens after the block above. The packet that
    // caused it is then delivered too, since it belongs to the very frame the new stream starts
    // from.
    if (open) openReceiveStream(source);
    if (deliver) deliverPacket(packet.data(), packet.size());
}

void Channel::deliverPacket(const uint8_t* data, size_t length)
{
    // There is no call before the first setup or after stop; such packets are dropped silently.
    if (!m_call) return;
    const auto status = m_call->Receiver()->DeliverPacket(Media::Streams::MediaType::VIDEO, data, length, -1);
    if (status != Media::Streams::PacketReceiver::DELIVERY_OK)
        LOG_FLT("Channel(id=%u): packet delivery status is %d", m_id, int(status));
}

// Bit n is set when slot n may hold a receive stream. The smaller of the settings' number and the
// overuse limit counts, kept within 1..25, so the shifts stay inside 32 bits. Four streams give
// 0x0F; with the primary discarded the same four move up one slot and give 0x1E. At 25 streams
// with the primary discarded, 24 slots remain, 0x1FFFFFE.
uint32_t Channel::allowedSlotMask() const
{
    uint32_t streams;
    bool discardPrimary;
    {
        Utils::MutexLock lock(m_lock);
        streams = m_videoSettings.receiveStreams;
        discardPrimary = m_videoSettings.discardPrimary;
    }
    streams = std::min<uint32_t>(std::max<uint32_t>(std::min(streams, m_streamLimit.load()), 1), kSourceTypeCount);
    if (!discardPrimary) return (1u << streams) - 1;
    // Slot 0 closed, slots 1..streams open.
    const uint32_t top = std::min<uint32_t>(streams + 1, kSourceTypeCount);
    return ((1u << top) - 1) & ~1u;
}

// The caller holds m_slotsLock, which guards the router read here.
bool Channel::slotWanted(uint32_t slot) const
{
    if (m_p2p.load() || slot == 0) return true;
    // The slots the routed chain names: before any chain, none but the main one.
    const auto& items = m_router.slotOrderedChain().items;
    return slot < items.size() && items[slot] != 0;
}

// Puts a new receive stream into the source's slot, closing what stood in its way. False means
// only that no media call could be made, and callers that open several streams stop there. A slot
// nobody wants and a stream that fails to start both return true, so the remaining ones are still
// tried.
bool Channel::openReceiveStream(const StreamSource& source)
{
    const bool p2p = m_p2p.load();
    std::vector<std::shared_ptr<ReceiveStream>> out;
    bool wanted;
    {
        Utils::MutexLock lock(m_slotsLock);
        // The same SSRC may sit in another slot after a presenter moved, so both slot and SSRC are
        // matched. With P2P there is one sender, and whatever any slot holds gives way.
        for (auto& place : m_places)
            if (place && (p2p || place->source().type == source.type || place->source().ssrc == source.ssrc))
                out.push_back(std::move(place));
        // A stream is about to open for this SSRC, so its pending key frame request is settled.
        // Should the slot lose it later, the next request can go out at once.
        m_keyFrameRequests.erase(source.ssrc);
        wanted = slotWanted(source.type);
    }
    // Stopped without m_slotsLock, so lockRenderFrame does not wait for however long the stop
    // takes.
    for (auto& stream : out) stream->stop();
    if (!wanted) {
        LOG_EVT("Skipping receive stream(%u)", source.type);
        return true;
    }
    if (!m_call && !makeCall()) return false;
    ReceiveStream::Parameters parameters;
    uint32_t format;
    RateMeter::Clock clock;
    {
        Utils::MutexLock lock(m_lock);
        parameters.rtcpTransport = m_sendTransport;
        // The own id goes out least significant byte first, the form handleSlotPacket reads from a
        // peer: 0x1234 becomes 0x34120000.
        parameters.localSsrc = __builtin_bswap32(m_ownerId);
        format = m_videoSettings.renderFormat;
        clock = m_renderClock;
    }
    parameters.sourceType = source.type;
    parameters.call = m_call.get();
    parameters.remoteSsrc = source.ssrc;
    parameters.placeholder = !m_mediaAttached.load();
    parameters.p2p = p2p;
    auto stream = std::make_shared<ReceiveStream>(m_id, this, source, ownSessionId(), nullptr, clock);
    stream->setRenderFormat(format);
    {
        Utils::MutexLock lock(m_slotsLock);
        // The slot gets the stream before it starts. If the start fails, the slot is cleared only
        // when it still holds this same stream.
        m_places[source.type] = stream;
    }
    std::string failure;
    try {
        if (const auto started = stream->start(parameters); !started) failure = toString(started.error());
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (!failure.empty()) {
        LOG_FLT("Channel(id=%u) failed to open receive stream %s: %s", m_id, source.toString().c_str(),
                failure.c_str());
        Utils::MutexLock lock(m_slotsLock);
        if (m_places[source.type] == stream) m_places[source.type].reset();
        return true;
    }
    // The main slot's sender (or the peer) is the primary presenter of a conference's layout.
    bool conference;
    {
        Utils::MutexLock lock(m_lock);
        conference = m_videoSettings.conferenceMode;
    }
    // setPrimaryPresenter can end in onChainChanged and from there in this method again for other
    // slots. It therefore comes when this stream is in place and no lock is held.
    if (conference && (source.type == kMainSourceType || p2p)) setPrimaryPresenter(source.owner);
    updateClientConfig();
    return true;
}

// Empties the slots outside allowedSlotMask into out. The caller holds m_slotsLock and must stop
// the returned streams after releasing it; they are no longer reachable through m_places.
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
    Utils::MutexLock lock(m_slotsLock);
    return m_places[slot];
}

void Channel::setRenderClockForTests(RateMeter::Clock clock)
{
    Utils::MutexLock lock(m_lock);
    m_renderClock = std::move(clock);
}

// Also used while being destroyed, so a throwing stop is logged and does not escape. The slots are
// already empty by then, and no later packet can find a half-stopped stream in them.
void Channel::stopReceiving()
{
    std::vector<std::shared_ptr<ReceiveStream>> out;
    {
        Utils::MutexLock lock(m_slotsLock);
        for (auto& place : m_places)
            if (place) out.push_back(std::move(place));
        m_keyFrameRequests.clear();
    }
    try {
        for (auto& stream : out) stream->stop();
    } catch (const std::exception& e) {
        LOG_FLT("Failed to close receiving streams: %s", e.what());
    }
    // -1 is neither "disabled" (0) nor a flow bit, so the next onFlowsChanged sees a change for
    // all three qualities and sets them up afresh.
    m_flows = {-1, -1, -1};
}

// Builds the source of a black tile for a presenter without media. Slot 2 and owner 0x1234 give
// SSRC 0x02341200: the slot on top, then the owner's low three bytes in reverse. The same slot and
// owner give an equal source each time, which onChainChanged relies on to leave a placeholder in
// place. The bss bit makes updateRenderSlots report the tile as black.
StreamSource Channel::placeholderSource(uint32_t slot, uint32_t owner)
{
    StreamSource source;
    source.ssrc = slot << 24 | (owner & 0xFF) << 16 | ((owner >> 8) & 0xFF) << 8 | ((owner >> 16) & 0xFF);
    source.owner = owner;
    source.type = slot;
    source.bss = true;
    return source;
}

// Follows a change of the videoNegotiated flag. With the media attached, the presenter order kept
// for the time without it is forgotten. With the media gone, the occupied slots are remembered,
// the streams closed, and placeholders opened for the same owners in the same slots.
void Channel::resetReceiving()
{
    if (m_mediaAttached.load()) {
        m_localPresenters.clear();
        m_presenterTicks = 0;
        return;
    }
    std::map<uint32_t, uint32_t> owners; // owner -> slot
    {
        Utils::MutexLock lock(m_slotsLock);
        for (const auto& place : m_places)
            if (place) owners[place->source().owner] = place->source().type;
    }
    stopReceiving();
    // Nothing sends or asks through the transport any more: it closes once the send stream let go.
    {
        Utils::MutexLock lock(m_lock);
        m_sendTransport = nullptr;
    }
    // Cleared before the loop below: under P2P openReceiveStream empties the whole table for each
    // new stream, and just the last placeholder would be left. dropTransport itself is called by
    // onSetup, once applySettings has given the send stream its new transport.
    m_p2p = false;
    m_dropTransport = true;
    if (isStopped()) return;
    for (const auto& [owner, slot] : owners)
        if (!openReceiveStream(placeholderSource(slot, owner))) return;
}

void Channel::dropTransport()
{
    auto self = std::static_pointer_cast<Channel>(shared_from_this());
    m_loop.post([self] {
        {
            // The media came back (a new destination or the flag) before this ran: it stays.
            Utils::MutexLock lock(self->m_lock);
            // A set m_sendTransport means setDestination ran after resetReceiving had cleared it,
            // so the transport is in use again.
            if (self->m_mediaAttached.load() || self->m_sendTransport) return;
        }
        self->closeTransport();
        self->MediaEngine::m_transport = nullptr;
        self->m_closedTransport = nullptr;
        self->m_destination = Endpoint(boost::asio::ip::address_v4::any(), 0);
        self->m_destinationHost.clear();
        self->m_destinationPort = -1;
        self->resetEncryptionFlag();
    });
}

// Switches the video between the direct path and the bridge. The receiving side is switched right
// here, with one path on and the other off; the rest is posted, because the flows, slots and send
// stream belong to the engine's loop.
void Channel::onTransportSelected(int32_t transportType, bool selected)
{
    if (transportType != MTE::TransportType::Direct) return;
    // Packets reach the channel only from the path that carries the video (the service loop, the
    // transport pair's own).
    if (MTE::DualRTPTransport* pair = transport()) {
        pair->bridge().setReceiving(!selected);
        if (MTE::P2P::DirectRTPTransport* direct = pair->direct()) direct->setReceiving(selected);
    }
    Engine* engine = Engine::instance();
    if (!engine) return;
    std::weak_ptr<MediaEngine> weak = weak_from_this();
    boost::asio::post(engine->eventLoop(), [weak, selected] {
        auto self = std::static_pointer_cast<Channel>(weak.lock());
        if (!self || self->isStopped()) return;
        LOG_EVT(selected ? "Channel(id=%u) is connected to p2p" : "Channel(id=%u) is disconnected from p2p",
                self->m_id);
        self->m_p2p = selected;
        // With the three flows unknown again, the mask 1 enables the 720p flow and disables 360p
        // and 180p, and since none counted as on before, the streaming status is reported too. The
        // slot mask 0xFFFF then opens slots 0-15.
        self->m_flows = {-1, -1, -1};
        self->onFlowsChanged(1);
        self->onSlotMask(0xFFFF);
        // RTCP and the camera's layers go over the new path.
        self->RtcpObserver::setTransport(self->videoTransport(selected), selected);
        self->setupSendStream();
    });
}

// Render streams: the renderer keeps them by source type and lends their pictures by tile.

void Channel::registerStream(RenderStream* stream)
{
    m_renderer->registerStream(stream);
}

void Channel::unregisterStream(RenderStream* stream)
{
    m_renderer->unregisterStream(stream);
}

void Channel::setFrameReady()
{
    m_renderer->setFrameReady();
}

// The tile is translated to a stream through the router, so the lock that guards the router is
// held for the whole lookup.
std::shared_ptr<Frame> Channel::lockRenderFrame(uint32_t sourceType)
{
    Utils::MutexLock lock(m_slotsLock);
    return m_renderer->lockFrame(m_router, int32_t(sourceType));
}

void Channel::releaseRenderFrame(const std::shared_ptr<Frame>& frame)
{
    if (!frame) return;
    Utils::MutexLock lock(m_slotsLock);
    m_renderer->releaseFrame(frame);
}

void Channel::PreviewSink::OnFrame(const Media::Video::VideoFrame& frame)
{
    // The camera's stream takes the own tile from the renderer's placeholder while it delivers.
    if (!m_channel.m_previewAttached.exchange(true)) m_channel.m_previewStream->attach();
    m_channel.m_previewStream->renderFrame(frame);
}

// The streams notice and the slot mask.

void Channel::notifyStreamsChanged()
{
    // Read before m_notifyLock is taken, because owner() takes m_lock; the two are not nested.
    std::weak_ptr<VoIPSession> session = owner();
    Utils::MutexLock lock(m_notifyLock);
    if (session.expired()) return;
    // One notice at a time: after a notice the gate stays shut until enableStreamsNotification,
    // and changes in between are folded into one pending flag. Ten changes while the listener is
    // busy cost it one more notice, not ten.
    if (!m_notifyEnabled) {
        m_notifyPending = true;
        return;
    }
    // The gate shuts before the call. The dispatcher is called with m_notifyLock held, so it has
    // to post the event on; calling enableStreamsNotification from inside would need the same
    // lock.
    m_notifyEnabled = false;
    m_notifyPending = false;
    // The dispatcher reads the new pictures and enables the notice again; without one nobody hears.
    if (auto d = dispatcherOf(session))
        d->onVideoStreamsChanged();
    else
        m_notifyEnabled = true;
}

void Channel::enableStreamsNotification()
{
    bool pending;
    {
        Utils::MutexLock lock(m_notifyLock);
        m_notifyEnabled = true;
        pending = m_notifyPending;
        m_notifyPending = false;
    }
    // notifyStreamsChanged takes m_notifyLock itself, so the flag was copied out and the lock
    // released first.
    if (pending) notifyStreamsChanged();
}

// Gives the tiles that have a new picture, with the owner of each. Owner ids use 28 bits, which
// leaves the top bit free to mark a black tile: a placeholder of owner 0x1234 is reported as
// 0x80001234. Negative tiles and empty frames are left out.
void Channel::updateRenderSlots(std::map<uint32_t, uint32_t>& slots, uint32_t& renderedMask)
{
    Utils::MutexLock lock(m_slotsLock);
    Renderer::Frames frames;
    m_renderer->updateSlots(m_chain, m_router, m_activeSlotMask, m_slotMask, frames, renderedMask);
    for (const auto& [tile, frame] : frames)
        if (frame && tile >= 0)
            slots.emplace(uint32_t(tile), frame->owner() | (frame->bss() ? qv::VideoEngine::Agent::kBlackOwner : 0));
}

void Channel::onSlotMask(uint32_t mask)
{
    uint32_t active = 0, count = 0;
    bool changed;
    {
        Utils::MutexLock lock(m_slotsLock);
        m_slotMask = mask;
        for (uint32_t slot = 0; slot < kSourceTypeCount; ++slot)
            if ((mask >> slot) & 1u) ++count;
        m_slotCount = count;
        // The wanted mask and the router together give the active mask, so this has to run again
        // after the router changes even when the wanted mask is the same; onChainChanged does so.
        active = m_router.activeSlotMask(mask, count);
        changed = active != m_activeSlotMask;
        if (changed) m_activeSlotMask = active;
    }
    if (!changed) return;
    LOG_EVT("Channel(id=%u): number of streams is %u(0x%x) and mask(0x%x)", m_id, count, mask, active);
    // Sent after m_slotsLock is released, because the listener answers by reading pictures through
    // updateRenderSlots, which takes it.
    notifyStreamsChanged();
}

uint32_t Channel::activeSlotMask() const
{
    Utils::MutexLock lock(m_slotsLock);
    return m_activeSlotMask;
}

// Rebuilds the whole request for the sending side from the present state and passes it to the RTCP
// part. It keeps nothing between calls, so callers simply call it after any change to slots,
// settings or send quality. The two locks are taken one after the other and work on copies. Before
// any settings are known it does nothing.
void Channel::updateClientConfig()
{
    VideoEngine::Settings settings;
    {
        Utils::MutexLock lock(m_lock);
        if (!m_haveSettings) return;
        settings = m_videoSettings;
    }
    uint32_t mask, layout;
    std::map<uint32_t, uint32_t> owners;
    std::map<uint32_t, int32_t> requested;
    {
        Utils::MutexLock lock(m_slotsLock);
        // Cut to the 25 slots that exist, so an incoming mask with higher bits set asks for
        // nothing beyond them.
        mask = m_slotMask & ((1u << kSourceTypeCount) - 1);
        owners = m_slotOwners;
        // The layout the tiles are shown in: the current chain's (Sidebar until a layout made one).
        layout = m_chain.viewLayout;
        // The settings ask per position of the routed chain; the first request for a slot wins.
        for (const auto& [key, quality] : settings.sourcesQuality) {
            // A key the router has no slot for is ignored, except key 0: the main position falls
            // back to slot 0, which exists even before a chain has been routed.
            int32_t slot = m_router.slotAt(key);
            if (slot < 0 && key == 0) slot = 0;
            if (slot >= 0 && slot < int32_t(kSourceTypeCount)) requested.emplace(uint32_t(slot), quality);
        }
    }
    // The lower of two qualities is the larger number.
    const int32_t allowed = renderStats().quality;
    // A tile size that calls for 720p (0) while the render limits allow 360p (1) gives max(0, 1) =
    // 1, so the overuse limit wins over the view's wish.
    const int32_t q = std::max(qualityTypeForSize(settings.minTileSize), allowed);
    const int32_t p = std::max(qualityTypeForSize(settings.maxTileSize), allowed);
    m_sourcesQuality.update(int32_t(layout), q, p, mask, requested);
    ClientConfig config;
    config.mask = mask;
    config.txQuality = m_sendQuality.load();
    config.slots = m_sourcesQuality.activeSlots();
    config.locks = owners;
    RtcpObserver::updateClientConfig(config);
}

// Posted as a copy like RTP, so both are handled on the same loop. The channel reads the packet
// first and the media library second; when the first throws, the second does not get that packet.
void Channel::onRTCPPacket(const uint8_t* data, uint32_t length)
{
    Engine* engine = Engine::instance();
    if (!engine || isStopped() || length == 0) return;
    std::weak_ptr<MediaEngine> weak = weak_from_this();
    boost::asio::post(engine->eventLoop(), [weak, packet = std::vector<uint8_t>(data, data + length)] {
        auto self = std::static_pointer_cast<Channel>(weak.lock());
        if (!self || self->isStopped()) return;
        try {
            self->handleRtcp(packet.data(), packet.size());
            // NACK, PLI and receiver reports of the sent layers.
            if (self->m_call)
                self->m_call->Receiver()->DeliverPacket(Media::Streams::MediaType::VIDEO, packet.data(), packet.size(),
                                                        -1);
        } catch (const std::exception& e) {
            LOG_FLT("Channel(id=%u) failed to process RTCP: %s", self->m_id, e.what());
        }
    });
}

// The regular tick on which the channel measures itself. It ages the key frame requests, reads the
// send and receive counters, and feeds them to the overuse logic, whose answers can change the
// capture scale or the number of streams. The finished record is then kept in m_stats. Overuse is
// judged after the slot loop, when m_slotsLock is free again, as the reactions take it.
void Channel::onStatsTimer()
{
    if (isStopped()) return;
    ChannelStats stats;
    stats.p2p = m_p2p.load();
    {
        // A request lives through one tick (marked) and goes at the next.
        Utils::MutexLock lock(m_slotsLock);
        for (auto it = m_keyFrameRequests.begin(); it != m_keyFrameRequests.end();) {
            if (it->second) {
                it = m_keyFrameRequests.erase(it);
            } else {
                it->second = true;
                ++it;
            }
        }
    }
    const uint32_t own = ownSessionId();
    if (own != 0) {
        // Without an own session id there is nobody to ask on behalf of, so the request is not
        // refreshed and the own tile not checked.
        if (!tick(1000)) updateClientConfig();
        m_renderer->checkSelfStream();
    }
    m_sendStream->captureStats(stats.send, stats.capture);
    m_sendStream->checkNoPicture();
    {
        // Each shown slot's stream: its counters, and its received and rendered rates under the
        // quality asked for the slot.
        Utils::MutexLock lock(m_slotsLock);
        for (uint32_t slot = 0; slot < kSourceTypeCount; ++slot) {
            const auto& stream = m_places[slot];
            if (!stream || !((m_slotMask >> slot) & 1u)) continue;
            // Without the video media the slots hold placeholders: their tiles are kept black.
            if (!m_mediaAttached) stream->showBlack();
            // Slot 0 fills entry 0; another slot the entry of its owner's chain position.
            int32_t p = int32_t(slot);
            if (slot != 0) {
                // Slot numbers follow the routing, entries follow the view's positions, so the
                // owner is looked up to get from one to the other. A result of -1 cannot serve as
                // an index, and that stream is left out of this tick.
                p = m_router.positionOf(stream->source().owner);
                if (p < 1) {
                    LOG_FLT("Failed to find front type for stream owner(%u)", stream->source().owner);
                    if (p == -1) continue;
                }
            }
            StreamStats& entry = stats.receive[size_t(p)];
            stream->stats(entry);
            // The own stream keeps its counters in the record but does not count towards the
            // rendering load.
            if (stream->source().owner == own) continue;
            // A stream without a size or a frame rate has shown nothing yet; counting it would
            // make the rendering look worse than it is.
            if (entry.width && entry.height && entry.frameRate) {
                const int32_t quality = m_sourcesQuality.quality(slot).value(); // slot < kSourceTypeCount
                if (!stats.render.add(entry.frameRate, entry.renderedRate, quality)) {
                    // A quality the settings asked for outside the three types ends the tick.
                    LOG_FLT("Channel's(id=%u) timer event failure: Quality type(%d) is out of range", m_id, quality);
                    return;
                }
            }
        }
    }
    if (!m_mediaAttached) choosePrimaryBySpeakerRank();
    // Forced overuse works by worsening the measured numbers before they are judged, so the
    // ordinary reactions run unchanged.
    if (m_forcedCaptureOveruse) stats.capture.reduce();
    if (m_forcedRenderOveruse) stats.render.reduce();
    std::optional<NetworkTotals> network;
    {
        Utils::MutexLock lock(m_lock);
        // These totals were read by the task posted at the end of an earlier tick, so they lag
        // behind and are empty on the first one.
        network = m_networkTotals;
    }
    // What the view asks: the largest tile's quality and the receive streams of the settings.
    stats.render.requestedQuality = m_maxTileQuality;
    stats.render.requestedStreams = m_applied.receiveStreams;
    // The three calls may change the limits, which is why the downscaling and render results are
    // read back after them.
    onCaptureStats(stats.capture);
    onRenderStats(stats.render);
    onNetworkStats(network);
    stats.captureDownscaled = isCaptureDownscaled();
    // The observer's record replaces the measured one, but the measured rates per quality are
    // carried over, so m_stats shows what this tick saw together with what was decided.
    const QualityStats measured = stats.render;
    stats.render = renderStats();
    stats.render.entries = measured.entries;
    stats.render.degraded = isRenderDegraded();
    m_stats = stats;
    std::weak_ptr<MediaEngine> weak = weak_from_this();
    m_loop.post([weak] {
        if (auto self = std::static_pointer_cast<Channel>(weak.lock())) self->readNetworkTotals();
    });
}

// Runs on m_loop, where the transport is closed and replaced, and leaves the totals under m_lock
// for the next tick. While the direct path carries the video its counters are taken, otherwise
// those of the bridge. A missing or closed transport clears the totals, so old numbers are not
// judged again.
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
    Utils::MutexLock lock(m_lock);
    m_networkTotals = totals;
}

void Channel::onOveruseChanged(uint32_t mask)
{
    std::weak_ptr<VoIPSession> owner;
    {
        Utils::MutexLock lock(m_lock);
        owner = m_owner;
    }
    if (auto d = dispatcherOf(owner)) d->onVideoOveruseDetected(mask);
}

void Channel::onCaptureScaleChanged(float scale)
{
    // An unchanged factor must end here, since setting up the send stream again is the costly
    // part.
    if (scale == m_captureScale) return;
    LOG_EVT("Channel(id=%u): capture scaling factor is %g", m_id, double(scale));
    m_captureScale = scale;
    setupSendStream();
}

// Safe to call as often as settings arrive: each posted setup reads the newest settings, and
// applySettings returns early when an earlier one has already applied them.
void Channel::postConfigure()
{
    Engine* engine = Engine::instance();
    if (!engine) return;
    std::weak_ptr<MediaEngine> weak = weak_from_this();
    boost::asio::post(engine->eventLoop(), [weak] {
        if (auto self = std::static_pointer_cast<Channel>(weak.lock())) self->onSetup();
    });
}

void Channel::onSetup()
{
    try {
        applySettings();
        if (m_dropTransport) {
            // Cleared before the drop is posted, so one loss of the media drops the transport
            // once. When applySettings throws, the flag stays set and the next setup takes care of
            // it.
            m_dropTransport = false;
            dropTransport();
        }
    } catch (const std::exception& e) {
        LOG_FLT("Channel(id=%u) setup failure: %s", m_id, e.what());
    }
}

// The transport that video is sent through at this moment, or null while no destination is set. It
// is asked for anew at each use, since resetReceiving and a path change both alter the answer.
Media::Streams::Transport* Channel::videoTransport(bool p2p)
{
    Media::Streams::Transport* transport;
    {
        Utils::MutexLock lock(m_lock);
        transport = m_sendTransport;
    }
    // The pair's adapter sends through the direct path while that is selected.
    if (p2p) {
        MTE::DualRTPTransport* pair = this->transport();
        if (pair && pair->direct()) transport = &pair->adapter();
    }
    return transport;
}

bool Channel::makeCall()
{
    Engine* engine = Engine::instance();
    if (!engine) return false;
    auto call = engine->createCall();
    if (!call) {
        LOG_FLT("%s", toString(call.error()));
        return false;
    }
    m_call = std::move(call).value();
    return true;
}

// Brings the channel from m_applied to the newest settings, on the engine's loop. It works by
// difference: each part is touched when its own fields changed or on the first run. The order
// matters: media state, then transport, session id, view layout, render format, stream limits,
// overuse switches, and the send stream last, with the values that came out of the steps before
// it.
void Channel::applySettings()
{
    VideoEngine::Settings settings;
    Media::Streams::Transport* transport;
    uint32_t owner;
    {
        Utils::MutexLock lock(m_lock);
        if (!m_haveSettings || isStopped()) return;
        settings = m_videoSettings;
        transport = m_sendTransport;
        owner = m_ownerId;
    }
    if (!m_call && !makeCall()) return;
    const bool first = !m_rendererStarted;
    // The same settings over the same transport, own id and path: nothing to apply, nothing to
    // announce. A camera that failed to start is tried again.
    if (!first && !m_sendSetupFailed && settings == m_applied && owner == sessionId() && m_p2p.load() == m_appliedP2p &&
        videoTransport(m_appliedP2p) == m_appliedTransport)
        return;
    if (first) {
        m_rendererStarted = true;
        m_renderer->start();
        m_flows = {-1, -1, -1};
    }
    if (settings.videoNegotiated != m_mediaAttached.load()) {
        m_mediaAttached = settings.videoNegotiated;
        LOG_EVT("Channel(id=%u): video media is %s", m_id, settings.videoNegotiated ? "attached" : "not attached");
        resetReceiving();
    }
    // Read again because resetReceiving above may have left P2P and cleared the send transport;
    // the copy taken at the top would then still name the old one.
    const bool p2p = m_p2p.load();
    transport = videoTransport(p2p);
    RtcpObserver::setTransport(transport, p2p);
    // The view: the relay and the renderer, in the order the settings give them.
    m_ownVideoCaptured = (settings.captureDevice != Device{} && settings.captureCapability != DevCapability{}) ||
                         settings.externalCapture;
    const bool ownerChanged = owner != sessionId();
    // The id has to be in place before the layout, since onChainChanged finds the own tile by
    // comparing with it.
    if (ownerChanged) setSessionId(owner);
    if (first || settings.minTileSize != m_applied.minTileSize || settings.maxTileSize != m_applied.maxTileSize)
        setViewFormat(settings.minTileSize, settings.maxTileSize);
    const bool layoutChanged = first || settings.viewLayout != m_applied.viewLayout;
    const bool viewChanged = settings.viewLayoutFlags != m_applied.viewLayoutFlags ||
                             settings.receiveStreams != m_applied.receiveStreams ||
                             settings.discardPrimary != m_applied.discardPrimary || settings.forceRefresh;
    // Just the switch to conference mode counts; leaving it needs no new layout, and
    // applyViewLayout would ignore it.
    const bool conferenceOn = settings.conferenceMode && !m_applied.conferenceMode;
    // Before applyViewLayout, which reads the stream limit from these statistics: a new layout
    // starts without the limit the old one had earned.
    if (layoutChanged) resetRenderStats();
    if (layoutChanged || viewChanged || conferenceOn) applyViewLayout(settings);
    // The conference's sessions read before the channel knew its own session went unseen: sync them now.
    if (conferenceOn || (ownerChanged && settings.conferenceMode)) syncSessions(owner);
    // The applied record starts at I420: a first setup asking another format reports it too.
    if (first || settings.renderFormat != m_applied.renderFormat) {
        std::vector<std::shared_ptr<ReceiveStream>> streams;
        {
            // The streams are copied out under the lock and given their format after it, as with
            // stopping.
            Utils::MutexLock lock(m_slotsLock);
            for (const auto& place : m_places)
                if (place) streams.push_back(place);
        }
        // The own pictures go out in the same format as the received ones.
        m_previewStream->setRenderFormat(settings.renderFormat);
        for (const auto& stream : streams) stream->setRenderFormat(settings.renderFormat);
        if (settings.renderFormat != m_applied.renderFormat)
            LOG_EVT("Channel(id=%u) got render format: %s", m_id, pixelFormatName(settings.renderFormat));
    }
    m_renderer->setSelfViewStream(settings.selfViewStream);
    m_renderer->setSelfMirroring(settings.selfMirroring);
    // The comparisons with the former settings end here. The steps below need the new record:
    // onCaptureScaleChanged sets up the send stream from m_applied, should an overuse switch
    // change the scale.
    m_applied = settings;
    // Fewer streams allowed by the settings: the slots past them close.
    {
        std::vector<std::shared_ptr<ReceiveStream>> out;
        {
            Utils::MutexLock lock(m_slotsLock);
            trimReceiveStreams(out);
        }
        // trimReceiveStreams leaves the stopping to its caller, outside the lock.
        for (auto& stream : out) stream->stop();
    }
    updateClientConfig();
    // The forced states first, then the handling switches (each acts only on a change).
    setForceCaptureOveruse(settings.captureOveruse);
    setForceRenderOveruse(settings.renderOveruse);
    setCaptureOveruseHandling(settings.captureOveruseHandling);
    setRenderOveruseHandling(settings.renderOveruseHandling);
    m_forcedCaptureOveruse = settings.captureOveruse;
    m_forcedRenderOveruse = settings.renderOveruse;
    // Together with m_applied and the session id these two let the next setup recognise that
    // nothing changed.
    m_appliedTransport = transport;
    m_appliedP2p = p2p;
    setupSendStream(settings, transport, owner, p2p);
}

// Sets up the send stream again with the settings already applied, for changes that do not come
// from the settings: another path or another capture scale. Settings still waiting for
// applySettings are deliberately not used, so the stream does not run ahead of the rest of the
// channel.
void Channel::setupSendStream()
{
    if (!m_rendererStarted || isStopped()) return; // never set up, or stopped
    uint32_t owner;
    {
        Utils::MutexLock lock(m_lock);
        owner = m_ownerId;
    }
    const bool p2p = m_p2p.load();
    setupSendStream(m_applied, videoTransport(p2p), owner, p2p);
}

void Channel::setupSendStream(const VideoEngine::Settings& settings, Media::Streams::Transport* transport,
                              uint32_t owner, bool p2p)
{
    // A spectator's own picture is previewed but not sent.
    m_sendStream->setSendPaused(settings.spectatorMode);
    // Starts from what the stream runs with now, so a field not set below keeps its value and the
    // comparison finds just real differences. When nothing differs the stream is left running
    // untouched.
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
    const auto configured = m_sendStream->configure(next);
    // Remembered because applySettings would otherwise return early on the same settings; with the
    // flag set, the next apply tries the camera again.
    m_sendSetupFailed = !configured;
    if (!configured) {
        LOG_FLT("Channel(id=%u) failed to setup video send stream: %s", m_id,
                m_sendStream->failureText(configured.error()).c_str());
        notifyCaptureDevice(settings.captureDevice, settings.captureCapability, 0);
    }
    // A camera that stopped gives the own tile back to the renderer's placeholder: its last
    // picture does not stay there.
    if (!m_sendStream->capturing() && m_previewAttached.exchange(false)) m_previewStream->detach();
}

// Presenters and the view.

namespace {

// Log text with the main position in square brackets: 7, 1234 gives " [    7] ( 1234)". The cell
// holds even a ten-digit id, 13 characters and the terminator.
std::string chainText(const std::vector<uint32_t>& items)
{
    std::string out;
    char cell[16];
    for (size_t i = 0; i < items.size(); ++i) {
        std::snprintf(cell, sizeof cell, i == 0 ? " [%5u]" : " (%5u)", items[i]);
        out += cell;
    }
    return out;
}

} // namespace

PresentersRelay::Sessions Channel::getSessions()
{
    if (auto session = owner().lock()) return SessionSeam::sessionsOf(session);
    return {};
}

std::map<uint32_t, uint32_t> Channel::slotOwners() const
{
    Utils::MutexLock lock(m_slotsLock);
    return m_slotOwners;
}

RouterState Channel::routerState() const
{
    Utils::MutexLock lock(m_slotsLock);
    return m_router;
}

// Reacts to a session that joined, changed or left. In a conference without media the channel
// picks the primary presenter itself, and syncSessions then lays the sessions out.
// makePrimaryPresenter posts its work, so the choice made here takes effect after that sync.
void Channel::onSessionsUpdate(uint32_t sessionId)
{
    Engine* engine = Engine::instance();
    if (!engine) return;
    auto self = std::static_pointer_cast<Channel>(shared_from_this());
    boost::asio::post(engine->eventLoop(), [self, sessionId] {
        if (self->isStopped()) return;
        bool conference, attached;
        {
            Utils::MutexLock lock(self->m_lock);
            conference = self->m_videoSettings.conferenceMode;
            attached = self->m_mediaAttached;
        }
        if (conference && !attached) {
            const Sessions kept = self->getSessions();
            const uint32_t own = self->ownSessionId();
            auto& list = self->m_localPresenters;
            if (!kept.count(sessionId)) {
                // With the list 9, 7 and session 9 gone, 7 moves up and becomes primary. When the
                // list runs empty, the first other session is picked, or the own one when nobody
                // else is left.
                if (!list.empty() && list.front() == sessionId) list.erase(list.begin());
                if (!list.empty()) {
                    self->makePrimaryPresenter(list.front());
                } else if (!kept.empty()) {
                    uint32_t pick = own;
                    for (const auto& [id, info] : kept)
                        if (id != own) {
                            pick = id;
                            break;
                        }
                    self->makePrimaryPresenter(pick);
                }
            } else if (kept.count(own) && (kept.size() == 1 || sessionId != own) &&
                       (self->m_frontChain.empty() || self->m_frontChain.front() == own)) {
                // A present session takes the main position only while that is empty or shows
                // ourselves, so a newcomer does not push aside a presenter already shown.
                self->makePrimaryPresenter(sessionId);
            }
        }
        self->syncSessions(sessionId);
    });
}

// Puts the session at the head of the local list, moving it there when it is already in: 9, 7 with
// 7 chosen becomes 7, 9. The media flag is tested when the task runs, because the media may have
// been attached since it was posted.
void Channel::makePrimaryPresenter(uint32_t sessionId)
{
    Engine* engine = Engine::instance();
    if (!engine) return;
    auto self = std::static_pointer_cast<Channel>(shared_from_this());
    boost::asio::post(engine->eventLoop(), [self, sessionId] {
        if (self->m_mediaAttached) return;
        auto& list = self->m_localPresenters;
        list.erase(std::remove(list.begin(), list.end(), sessionId), list.end());
        list.insert(list.begin(), sessionId);
        // Starts the waiting time of choosePrimaryBySpeakerRank over, so a fresh choice holds for
        // at least two ticks.
        self->m_presenterTicks = 0;
        self->setPrimaryPresenter(sessionId);
    });
}

// Called on each tick without media. The first two ticks after a change return at once, which
// keeps the main tile from jumping between speakers. From the third on, the other session with the
// highest rank above zero wins; on equal ranks the first one found stays. Nothing happens when it
// already leads the list.
void Channel::choosePrimaryBySpeakerRank()
{
    if (++m_presenterTicks <= 2) return;
    const uint32_t own = ownSessionId();
    uint32_t best = 0;
    int32_t rank = 0;
    for (const auto& [id, info] : getSessions())
        if (id != own && info.speakerRank != 0 && info.speakerRank > rank) {
            best = id;
            rank = info.speakerRank;
        }
    if (best && (m_localPresenters.empty() || m_localPresenters.front() != best)) makePrimaryPresenter(best);
}

// Turns a new presenters chain into slots. Two views of it are kept apart: the front chain, in
// tile order and with ourselves in it, is reported to the listener; the back chain, in slot order
// and without ourselves, decides what is received. Example: own id 7 and tiles 5, 7, 9 report 5,
// 7, 9 but route 5, 0, 9, so no slot is asked to bring our own picture back.
void Channel::onChainChanged(uint32_t viewLayout, const PresentersChain& chain)
{
    const uint32_t own = ownSessionId();
    // 1. The own tile: shown by the renderer from the camera, never asked of the server.
    PresentersChain copy = chain;
    int32_t ownTile = -1;
    for (size_t i = 0; i < copy.items.size(); ++i) {
        // A primary presenter, when set and not discarded, stands in position 0 whatever the chain
        // holds there.
        const uint32_t item = i == 0 && chain.primaryId != 0 && !chain.discardPrimary ? chain.primaryId : copy.items[i];
        if (item == own && own != 0) {
            ownTile = int32_t(i);
            break;
        }
    }
    // Position 0 is left alone: it belongs to the main slot, which the mask below keeps open in
    // any case.
    if (ownTile > 0) copy.items[size_t(ownTile)] = 0;
    // 2-3. Route a copy outside the lock.
    RouterState router;
    {
        Utils::MutexLock lock(m_slotsLock);
        // Routing starts from the present state, so streams can keep their slots. The result is
        // stored further down in one step with the chain, and readers never see a chain that does
        // not match its router.
        router = m_router;
    }
    routeStreams(router, copy);
    const PresentersChain ordered = router.slotOrderedChain();
    // 4. The slot mask and the slot owners.
    uint32_t mask = chain.discardPrimary ? 0 : 1u;
    std::map<uint32_t, uint32_t> owners;
    // An ordered chain of 5, 0, 9 gives the owners 0:5 and 2:9 and the mask 0b101.
    for (size_t i = 0; i < ordered.items.size() && i < kSourceTypeCount; ++i)
        if (ordered.items[i] != 0) {
            owners[uint32_t(i)] = ordered.items[i];
            mask |= 1u << i;
        }
    LOG_EVT("Channel(id=%u): presenters back chain is %s", m_id, chainText(ordered.items).c_str());
    // 5. The front chain, reported upward on a change.
    std::vector<uint32_t> front = chain.items;
    if (!front.empty() && chain.primaryId != 0 && !chain.discardPrimary) front[0] = chain.primaryId;
    // applyViewLayout empties m_frontChain, so after a layout request even an unchanged chain is
    // reported again. The chain is remembered only when a dispatcher took it; otherwise the next
    // change tries again.
    if (front != m_frontChain) {
        LOG_EVT("Channel(id=%u): presenters front chain is %s", m_id, chainText(front).c_str());
        if (auto d = dispatcherOf(owner())) {
            const uint64_t size = stackSize();
            m_frontChain = front;
            // The stack size goes out before the chain that belongs to it.
            onStackSizeChanged(viewLayout, size);
            d->onPresentersChainChanged(int32_t(viewLayout), front, uint32_t(size));
        }
    }
    // 6. Store, and close the slots the chain no longer names.
    std::vector<std::shared_ptr<ReceiveStream>> out;
    bool rewinding = false;
    {
        Utils::MutexLock lock(m_slotsLock);
        m_chain = copy;
        m_router = router;
        m_slotOwners = owners;
    }
    // After the store, because onSlotMask works out the active slots with m_router. It takes
    // m_slotsLock itself, hence the gap between the two locked blocks.
    onSlotMask(mask);
    m_renderer->setSelfSlot(ownTile);
    {
        Utils::MutexLock lock(m_slotsLock);
        trimReceiveStreams(out);
        const size_t n = std::min<size_t>(ordered.items.size(), kSourceTypeCount);
        // Starts at 1: the main slot is closed here by trimReceiveStreams alone, when the primary
        // is discarded.
        for (size_t slot = 1; slot < n; ++slot) {
            auto& place = m_places[slot];
            if (place && ordered.items[slot] == 0) {
                m_keyFrameRequests.erase(place->source().ssrc);
                out.push_back(std::move(place));
            }
        }
        // After a rewind a stream may show in another tile with no new picture of its own. Marking
        // the streams whose owner still holds the slot makes the notice below count them as new.
        if (chain.rewinding) {
            rewinding = true;
            for (size_t slot = 1; slot < n; ++slot)
                if (m_places[slot] && m_places[slot]->source().owner == ordered.items[slot])
                    m_places[slot]->markUpdated();
        }
    }
    if (rewinding) notifyStreamsChanged();
    // 7-8.
    for (auto& stream : out) stream->stop();
    // With the media attached, streams open when their packets arrive, so telling the sender what
    // is wanted is enough.
    if (m_mediaAttached.load()) return updateClientConfig();
    // Without the media: a placeholder per reported presenter, in the slot its tile routes to (a
    // copy: a new primary presenter may report another chain meanwhile).
    const std::vector<uint32_t> reported = m_frontChain;
    for (size_t j = 0; j < reported.size() && j < kSourceTypeCount; ++j) {
        const uint32_t presenter = reported[j];
        if (presenter == 0) continue;
        const int32_t routed = router.slotAt(uint32_t(j));
        // A tile the router does not know keeps its own index as slot.
        const StreamSource source = placeholderSource(routed < 0 ? uint32_t(j) : uint32_t(routed), presenter);
        if (source.type >= kSourceTypeCount) continue;
        {
            // The same placeholder already there stays.
            Utils::MutexLock lock(m_slotsLock);
            const auto& place = m_places[source.type];
            if (place && place->source() == source) continue;
        }
        // No media call could be made, and the remaining placeholders would fail the same way.
        if (!openReceiveStream(source)) return;
    }
}

void Channel::onStackSizeChanged(uint32_t viewLayout, uint64_t size)
{
    if (int64_t(size) == m_reportedStackSize) return;
    LOG_EVT("Presenters stack changed: size=%llu", static_cast<unsigned long long>(size));
    // Remembered only once reported: without a dispatcher the next call reports again.
    auto d = dispatcherOf(owner());
    if (!d) return;
    m_reportedStackSize = int64_t(size);
    d->onVideoPresentersStackUpdated(viewLayout, uint32_t(size));
}

void Channel::onRewindingEnded()
{
    if (auto d = dispatcherOf(owner())) d->onVideoRewindingEnded();
}

// Asks the relay for a layout, which answers through onChainChanged. Outside a conference there
// are no presenters to lay out, and the call does nothing.
void Channel::applyViewLayout(const VideoEngine::Settings& settings)
{
    if (!settings.conferenceMode) return;
    LOG_EVT("Channel(id=%u) got %s view layout: streams=%u, primary_discard=%d, flags=0x%x, force=%d", m_id,
            viewLayoutName(settings.viewLayout), settings.receiveStreams, settings.discardPrimary ? 1 : 0,
            settings.viewLayoutFlags, settings.forceRefresh ? 1 : 0);
    // Emptied so that the chain following this request is reported even when it equals the last
    // one.
    m_frontChain.clear();
    if (!m_mediaAttached.load()) {
        Utils::MutexLock lock(m_slotsLock);
        // Without media no running stream has to keep its slot, so the routing starts from nothing
        // and the placeholders follow the new chain.
        m_router = RouterState();
    }
    setViewLayout(settings.viewLayout, settings.viewLayoutFlags,
                  std::min<uint32_t>(renderStats().streamLimit, settings.receiveStreams), settings.discardPrimary,
                  settings.forceRefresh);
}

void Channel::setSessionId(uint32_t sessionId)
{
    LOG_EVT("Channel(id=%u) got sessionID=%u", m_id, sessionId);
    // Our slots' SSRCs carry bits 8-15 of the id.
    RtcpObserver::setSsrc(sessionId, sessionId & 0xFF00);
    PresentersRelay::setSessionId(sessionId);
}

// Keeps just the quality class of the smallest and largest tile; sizes that fall into the same
// class change nothing. The largest tile's class is what onStatsTimer reports as the requested
// quality.
void Channel::setViewFormat(const VideoSize& minTile, const VideoSize& maxTile)
{
    LOG_EVT("Channel(id=%u) got view format: min_tile=(%u,%u), max_tile=(%u,%u)", m_id, minTile.width, minTile.height,
            maxTile.width, maxTile.height);
    const int32_t minQ = qualityTypeForSize(minTile), maxQ = qualityTypeForSize(maxTile);
    if (minQ == m_minTileQuality && maxQ == m_maxTileQuality) return;
    m_minTileQuality = minQ;
    m_maxTileQuality = maxQ;
    LOG_EVT("Channel(id=%u) updated quality to max=%s and min=%s", m_id, qualityTypeName(maxQ), qualityTypeName(minQ));
}

void Channel::onPictureLossRequest(uint32_t) {}

// Takes the qualities the other side wants to get, with bit n standing for quality n (0 is 720p).
// m_flows holds the bit's value while on, 0 while off and -1 before any word. Going from mask 3 to
// 5 disables 360p and enables 180p; the stream as a whole stays on, so no status is reported, and
// the send stream gets 5.
void Channel::onFlowsChanged(uint32_t mask)
{
    bool wasOn = false;
    for (int32_t f : m_flows) wasOn = wasOn || f > 0;
    bool changed = false;
    for (int32_t j = 0; j < 3; ++j) {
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
    if (on != wasOn) {
        LOG_EVT("Channel(id=%u): flow is %s", m_id, on ? "enabled" : "disabled");
        if (auto d = dispatcherOf(owner())) d->onVideoStreamingStatusChanged(on);
    }
    if (const auto enabledFlows = m_sendStream->setEnabledFlows(enabled); !enabledFlows)
        LOG_FLT("Channel(id=%u) failed to enable flows 0x%x: %s", m_id, uint32_t(enabled),
                m_sendStream->failureText(enabledFlows.error()).c_str());
}

void Channel::onRenderStreamLimitChanged()
{
    // Fewer streams allowed: the slots past the limit close and the layout lays out fewer tiles.
    m_streamLimit = renderStats().streamLimit;
    std::vector<std::shared_ptr<ReceiveStream>> out;
    {
        Utils::MutexLock lock(m_slotsLock);
        // allowedSlotMask already reads the new limit: falling from 25 to 4 closes slots 4-24, or
        // slots 5-24 when the primary is discarded, as slot 0 is then shut anyway.
        trimReceiveStreams(out);
    }
    for (auto& stream : out) stream->stop();
    VideoEngine::Settings settings;
    {
        Utils::MutexLock lock(m_lock);
        settings = m_videoSettings;
    }
    // The layout is asked for without m_slotsLock or m_lock held, since the answer in
    // onChainChanged takes both.
    applyViewLayout(settings);
    updateClientConfig();
}

} // namespace qv::ViE
