/*
 * Runs the media of one voice channel: it builds the audio processing and the call, ties a send
 * and a receive stream to the transport, and turns settings and network events into changes of
 * these. Work is handed to the engine's loop, either through request(), which waits for an answer,
 * or through postBody(), which does not. A setup goes in a fixed order: call, mute state,
 * destination and transport, devices, send stream. The receive stream comes later, when an RTP
 * packet shows the remote SSRC. After stop() the channel refuses further setups.
 */
#include "VoE/Channel.h"

#include "Log/Log.h"
#include "MTE/DualRTPTransport.h"
#include "MTE/RTFilterPlugin.h"
#include "MTE/RTPHeader.h"
#include "RTFilter.h"
#include "Media/Audio/Processing/AudioProcessingBuilder.h"
#include "VoE/CustomAudioTransport.h"
#include "VoE/DeviceManager.h"
#include "VoE/EchoControlFactory.h"
#include "VoE/Engine.h"
#include "VoE/FileSource.h"
#include "VoE/HeldSendTransport.h"
#include "VoIPException.h"
#include "SessionSeam.h"

#include <cstdlib>

namespace qv::VoE {

namespace {

bool isZero(const MediaEngine::Endpoint& e)
{
    return e.address().is_v4() && e.address().to_v4().to_uint() == 0;
}

} // namespace

Channel::Channel(uint32_t id, std::shared_ptr<Engine> engine)
    : MediaEngine(1, engine->loop()), m_id(id), m_engine(std::move(engine))
{
    LOG_EVT("VoE::Channel::Channel(%p, id=%u)", static_cast<void*>(this), m_id);
}

Channel::~Channel()
{
    LOG_EVT("VoE::Channel::~Channel(%p, id=%u)", static_cast<void*>(this), m_id);
    m_engine->destroyChannel(m_id);
    m_fileSource.reset();
    m_deviceManager.reset();
    m_audioTransport.reset();
    // stop() has already released the streams and the call, so this serves a channel destroyed
    // without it. The streams belong to the call and must go back to it before it is released.
    if (m_call) {
        if (m_sendStream) m_call->DestroyAudioSendStream(m_sendStream);
        if (m_receiveStream) m_call->DestroyAudioReceiveStream(m_receiveStream);
    }
    m_call.reset();
    m_audioState = nullptr;
    m_processing = nullptr;
    m_mixer = nullptr;
    m_channelEncryption.reset();
}

// Runs body with m_lock held and answers its result. On the worker it runs at once; from another
// thread it is posted, and the caller waits up to Engine::waitLimit(). The fallback is answered
// when the engine is not running or the wait runs out. The channel must already be owned by a
// shared_ptr, since shared_from_this() throws otherwise.
template <class R>
R Channel::request(const char* what, std::function<R()> body, R fallback)
{
    std::weak_ptr<Channel> weak = std::static_pointer_cast<Channel>(shared_from_this());
    if (m_engine->onWorker()) {
        // Waiting here would block the loop that runs the body: run it in place.
        Utils::MutexLock guard(m_lock);
        return body();
    }
    if (!m_engine->isRunning()) return fallback;
    struct State {
        R result;
        bool done = false;
    };
    // Shared between caller and body, because a caller that timed out has left its stack frame by
    // the time a late body stores its result.
    auto state = std::make_shared<State>(State{fallback, false});
    Utils::MutexLock lock(m_lock);
    m_engine->loop().post([weak, state, body = std::move(body)] {
        // Holding the channel for the length of the body keeps valid the plain this that the
        // callers' lambdas capture.
        auto self = weak.lock();
        if (!self) return;
        Utils::MutexLock guard(self->m_lock);
        state->result = body();
        state->done = true;
        self->m_done.notify_all();
    });
    // The wait lets go of m_lock, which the body needs to run. A timeout does not cancel the body:
    // it may still take effect afterwards, so the fallback does not mean that nothing happened.
    if (!lock.wait_for(m_done, Engine::waitLimit(), [&] { return state->done; })) {
        LOG_FLT("Channel(id=%u) %s not done within %lld ms", m_id, what,
                static_cast<long long>(Engine::waitLimit().count()));
        return fallback;
    }
    return state->result;
}

// Unlike request(), this neither waits nor takes m_lock, and a body whose channel is gone by then
// is dropped. It throws std::bad_weak_ptr when no shared_ptr owns the channel yet, which
// onEncryptionChanged() relies on.
void Channel::postBody(std::function<void(Channel&)> body)
{
    std::weak_ptr<Channel> weak = std::static_pointer_cast<Channel>(shared_from_this());
    m_engine->post([weak, body = std::move(body)] {
        if (auto self = weak.lock()) body(*self);
    });
}

// Starts from the current settings, so that fields not taken from the input, such as selfMute,
// keep their value. An empty device name likewise keeps the earlier choice.
void Channel::setup(const VoiceControl::Settings& in)
{
    Settings settings = m_settings;
    settings.endpoint = in.remote;
    settings.sessionId = in.sessionId;
    settings.codec = in.codec;
    settings.serverMute = in.serverMute;
    settings.aloneCheck = in.aloneCheck;
    settings.aloneTimeout = in.aloneTimeout;
    settings.leftAloneCheck = in.leftAloneCheck;
    settings.leftAloneTimeout = in.leftAloneTimeout;
    if (!in.playoutDevice.empty()) settings.playoutDevice = in.playoutDevice;
    if (!in.recordingDevice.empty()) settings.recordingDevice = in.recordingDevice;
    settings.playoutEnabled = in.playoutEnabled;
    settings.recordingEnabled = in.recordingEnabled;
    setup(settings);
}

void Channel::setup(const Settings& settings)
{
    // Session and encryption are copied on the calling thread, so the body works with the values
    // of this moment even when it runs later.
    std::weak_ptr<VoIPSession> session = m_session;
    MediaEncryption::Ptr encryption = m_encryption;
    request<bool>(
        "setup",
        [this, settings, session, encryption]() TK_REQUIRES(m_lock) {
            setupBody(settings, session, encryption);
            return true;
        },
        false);
}

// Applies the settings step by step. m_settings still holds the old values until each step updates
// it, because the switch functions compare against it to find out whether anything changed.
void Channel::setupBody(const Settings& next, std::weak_ptr<VoIPSession> session, MediaEncryption::Ptr encryption)
{
    try {
        if (!m_configurable) {
            LOG_WRN("Channel(id=%u) can't be configured: already stopped", m_id);
            return;
        }
        // An expired session or a null encryption leaves the one from an earlier setup in place.
        if (!session.expired()) m_sessionRef = session;
        if (encryption) m_channelEncryption = encryption;
        bool created = false;
        if (!m_call) created = buildCall();
        Settings compare = next;
        // A codec of -1 means no change. With codec 3 in use, a setup that differs just by its -1
        // compares equal and returns below, unless it is the first one or the call was built just
        // now.
        if (compare.codec == -1) compare.codec = m_settings.codec;
        if (!m_firstSetup && compare == m_settings && !created) return;
        m_firstSetup = false;
        const bool serverMuteChanged = next.serverMute != m_settings.serverMute;
        // Must be set before the streams start: the session id becomes the SSRC of the send
        // stream, and evaluateSessions() uses it to leave out the own session.
        m_settings.sessionId = next.sessionId;
        switchPlayout(next.playoutEnabled);
        switchRecording(next.recordingEnabled);
        if (serverMuteChanged) serverMuteBody(next.serverMute);
        // Has to come before startStreams(), since this creates the transport without which
        // createSendStream() gives up.
        updateDestination(next.endpoint);
        m_settings.endpoint = next.endpoint;
        if (m_call) {
            // A newly built call has a new device manager with no device chosen yet, so created
            // forces the selection even when the guids are the same as before.
            applyDevices(next, created);
            if (auto started = startStreams(next); !started)
                LOG_FLT("Channel(id=%u) setup failure: Codec(id=%d) %s", m_id, next.codec, toString(started.error()));
        }
    } catch (const std::exception& e) {
        LOG_FLT("Channel(id=%u) setup failure: %s", m_id, e.what());
    }
}

// Answers true when a new call was made. Without a device module m_call stays null, setupBody()
// skips devices and streams, and the next setup tries to build again.
bool Channel::buildCall()
{
    m_deviceManager = std::make_shared<DeviceManager>();
    auto adm = m_deviceManager->deviceModule();
    if (!adm) {
        LOG_FLT("Channel(id=%u) failed to create call: ADM is null", m_id);
        return false;
    }
    Media::Audio::Processing::AudioProcessingBuilder builder;
    if (Engine::isKrispEnabled()) {
        auto krisp = std::make_unique<KrispAudio::Processor>();
        // The processing takes ownership through the builder; m_krisp is a plain pointer into it
        // and must not be used once m_processing is released.
        m_krisp = krisp.get();
        builder.setCapturePostProcessing(std::move(krisp));
    }
    builder.setEchoControlFactory(std::make_unique<EchoControlFactory>(this));
    m_mixer = makeRef<Media::Audio::Mixer::AudioMixer>();
    m_processing = builder.create();
    m_audioState = makeRef<Media::Audio::AudioState>(Media::Audio::AudioState::Config{m_mixer, m_processing, adm});
    // Wraps the audio state's own transport and registers the wrapper with the device module, so
    // recorded and played data pass through it first. The module gets a plain pointer, so the
    // wrapper has to outlive the module's callbacks.
    m_audioTransport = std::make_unique<CustomAudioTransport>(m_mixer, m_processing, m_audioState->audioTransport());
    adm->registerAudioCallback(m_audioTransport.get());
    m_call = m_engine->createCall(this, m_processing, m_audioState);
    return true;
}

// Records where media goes and creates the transport on first need. A zero endpoint changes
// nothing and creates nothing; a known destination is passed on again just when the transport is
// still missing.
void Channel::updateDestination(const Endpoint& endpoint)
{
    if (isZero(endpoint)) return;
    const std::string text = endpoint.address().to_string();
    if (text != m_destinationText || endpoint.port() != m_destinationPortNumber) {
        LOG_DBG("Channel(id=%u) got new destination (%s)", m_id, endpointText(endpoint).c_str());
        m_destinationText = text;
        m_destinationPortNumber = endpoint.port();
        m_destination = endpoint;
        m_destinationHost = text;
        m_destinationPort = endpoint.port();
    } else if (m_transport) {
        return;
    }
    if (!m_transport) {
        // The direct path's messages travel through the session's RT filter (its audio plugin).
        MTE::P2P::P2PSignals* signals = nullptr;
        if (auto session = m_sessionRef.lock())
            if (RTFilter* filter = SessionSeam::rtFilterOf(session)) signals = &filter->audioPlugin();
        m_transport =
            MTE::DualRTPTransport::Ptr::adopt(new MTE::DualRTPTransport(m_loop, m_sbc, this, this, 1, signals));
        // Encryption that arrived before the transport existed was kept in m_channelEncryption and
        // is handed over here; later changes reach the bridge through onEncryptionChanged().
        if (m_channelEncryption) m_transport->bridge().setMediaEncryption(m_channelEncryption);
    }
    (void)applyDestination(); // the transport exists here
}

void Channel::applyDevices(const Settings& settings, bool force)
{
    // A setup without device choices takes the engine's.
    std::string playout = settings.playoutDevice, recording = settings.recordingDevice;
    if (auto manager = m_engine->deviceManager()) {
        if (playout.empty()) playout = manager->playoutDevice().guid;
        if (recording.empty()) recording = manager->recordingDevice().guid;
    }
    // Playout goes first because setRecordDevice() selects m_playoutGuid once more after changing
    // the recording device, and should find the new one there.
    setPlayoutDevice(playout, force);
    setRecordDevice(recording, force);
}

void Channel::setPlayoutDevice(const std::string& guid, bool force)
{
    TK_DCHECK_RUN_ON(&m_engine->worker());
    // The flag tells a guid never set from an empty one that was set; without it a first call with
    // an empty guid would pass for no change.
    if (m_playoutGuidSet && guid == m_playoutGuid && !force) return;
    // Remembered even when there is no device module yet or the selection fails, so
    // setRecordDevice() will select this guid again.
    m_playoutGuid = guid;
    m_playoutGuidSet = true;
    if (!m_deviceManager || !m_deviceManager->deviceModule()) return;
    if (m_deviceManager->setPlayoutDevice(guid, true)) {
        Device d = m_deviceManager->playoutDevice();
        LOG_DBG("Channel(id=%u) set playout device to [%s]: guid=%s", m_id, d.name.c_str(), d.guid.c_str());
    } else {
        LOG_FLT("Channel(id=%u) failed to set playout device: out of range", m_id);
    }
}

void Channel::setRecordDevice(const std::string& guid, bool force)
{
    TK_DCHECK_RUN_ON(&m_engine->worker());
    if (m_recordingGuidSet && guid == m_recordingGuid && !force) return;
    m_recordingGuid = guid;
    m_recordingGuidSet = true;
    // Forgetting the old volume makes checkAnalogLevel() see a nonzero volume on the new device as
    // a change and hand it to the gain control.
    m_micVolume = 0;
    if (!m_deviceManager || !m_deviceManager->deviceModule()) return;
    if (!m_deviceManager->setRecordingDevice(guid, true)) {
        LOG_FLT("Channel(id=%u) failed to set record device: out of range", m_id);
        return;
    }
    Device d = m_deviceManager->recordingDevice();
    LOG_DBG("Channel(id=%u) set record device to [%s]: guid=%s", m_id, d.name.c_str(), d.guid.c_str());
    LOG_DBG("Channel(id=%u) [*] checking if need to refresh playout device [%s]", m_id, m_playoutGuid.c_str());
    // A new recording device is followed by selecting the playout device again; with an empty
    // playout guid there is nothing to select again.
    if (m_playoutGuid.empty()) return;
    LOG_DBG("Channel(id=%u) [*] refreshing playout device [%s]", m_id, m_playoutGuid.c_str());
    m_deviceManager->setPlayoutDevice(m_playoutGuid, true);
    LOG_DBG("Channel(id=%u) [*] refreshed playout device [%s]", m_id, m_playoutGuid.c_str());
}

// Applies the codec and the remaining settings, then evaluates presence anew. On a codec out of
// range it returns early: the previous codec stays and the settings further down are not taken
// over.
Utils::Result<void, Error> Channel::startStreams(const Settings& settings)
{
    // Set before removeFileSource(), which does nothing on a channel that has not started.
    m_started = true;
    // A line sound still playing is removed here and never ends by itself: its mute ends with it,
    // or the send stream stayed muted for the rest of the call.
    const bool lineSoundMuted = m_lineSoundMute;
    removeFileSource();
    LOG_DBG("Channel(id=%u): starting...", m_id);
    if (settings.codec != -1 && settings.codec != m_codec) {
        auto codecs = m_engine->getCodecs();
        // The codec is an index into the engine's list: with 5 codecs, 0 to 4 are accepted and 5
        // is refused.
        if (settings.codec < 0 || settings.codec >= static_cast<int32_t>(codecs.size()))
            return Utils::Failure(Error::CodecOutOfRange);
        // An existing stream may already have this SSRC, and createSendStream() would then return
        // without applying the new codec; the flag gets it past that check.
        const bool reconfigure = m_sendStream != nullptr;
        m_codec = settings.codec;
        m_settings.codec = settings.codec;
        createSendStream(m_settings.sessionId, reconfigure);
    }
    m_settings.aloneCheck = settings.aloneCheck;
    m_settings.aloneTimeout = settings.aloneTimeout;
    m_settings.leftAloneCheck = settings.leftAloneCheck;
    m_settings.leftAloneTimeout = settings.leftAloneTimeout;
    m_settings.setMedia = settings.setMedia;
    m_settings.playoutDevice = settings.playoutDevice;
    m_settings.recordingDevice = settings.recordingDevice;
    // During a line sound selfMute is true on the sound's behalf, so it is not compared with the
    // caller's value; it is cleared further down instead.
    if (settings.selfMute != m_settings.selfMute && !m_lineSoundMute) {
        m_settings.selfMute = settings.selfMute;
        evaluateSendMute();
    }
    m_lineSoundPlayed = false;
    m_lineSoundMute = false;
    if (lineSoundMuted) {
        m_settings.selfMute = false;
        evaluateSendMute();
    }
    // Assuming company first makes an empty conference count as a change in evaluateSessions(),
    // which then starts the ringing tone. Starting from false, it would find no change and stay
    // silent.
    m_othersPresent = true;
    evaluateSessions();
    LOG_DBG("Channel(id=%u): started", m_id);
    return {};
}

void Channel::switchPlayout(bool enabled)
{
    if (enabled == m_settings.playoutEnabled) return;
    m_settings.playoutEnabled = enabled;
    LOG_EVT("Channel(id=%u): playout is %s", m_id, enabled ? "enabled" : "disabled");
    // Enabling needs no counterpart: destroying the stream sets m_remoteSsrc to 0, so the next
    // packet with a nonzero SSRC builds a new one.
    if (!enabled) destroyReceiveStream();
}

void Channel::switchRecording(bool enabled)
{
    if (enabled == m_settings.recordingEnabled) return;
    m_settings.recordingEnabled = enabled;
    LOG_EVT("Channel(id=%u): recording is %s", m_id, enabled ? "enabled" : "disabled");
    // The send stream is kept when recording is off and is muted instead.
    evaluateSendMute();
}

void Channel::serverMuteBody(bool on)
{
    LOG_EVT("Channel(id=%u)'s server mute state is %s", m_id, on ? "on" : "off");
    m_settings.serverMute = on;
    evaluateSendMute();
}

// Creates the send stream, or reconfigures the one that exists. It needs a call, a transport and a
// valid codec index, and leaves everything as it was when one is missing.
void Channel::createSendStream(uint32_t ssrc, bool reconfigure)
{
    if (!m_call) return;
    if (m_sendStream && ssrc == m_localSsrc && !reconfigure) return;
    if (!m_transport) {
        LOG_WRN("Channel(id=%u): no transport for the send stream", m_id);
        return;
    }
    LOG_EVT("Channel(id=%u): creating send stream(local=0x%x)...", m_id, ssrc);
    auto codecs = m_engine->getCodecs();
    if (m_codec < 0 || m_codec >= static_cast<int32_t>(codecs.size())) return;
    Media::Streams::AudioSendStream::Config config;
    config.rtp.ssrc = ssrc;
    // Follows the selected path; sends after the capture path's locks.
    if (!m_sendTransport) m_sendTransport = std::make_unique<HeldSendTransport>(m_transport->adapter());
    config.send_transport = m_sendTransport.get();
    config.send_codec_spec = Media::Streams::AudioSendStream::Config::SendCodecSpec{
        codecs[m_codec].payloadType, Engine::getEncoderFormat(codecs[m_codec])};
    // The receive stream was built with the previous local SSRC and codec. Dropping it makes
    // onRTPPacket() build another with the current ones.
    destroyReceiveStream();
    if (m_sendStream) {
        m_sendStream->Reconfigure(config);
        LOG_EVT("Channel(id=%u): send stream(local=0x%x) is reconfigured", m_id, ssrc);
    } else {
        m_sendStream = m_call->CreateAudioSendStream(config);
        m_sendStream->Start();
        LOG_EVT("Channel(id=%u): send stream(local=0x%x) is started", m_id, ssrc);
    }
    m_localSsrc = ssrc;
    // A new stream knows nothing of the mute state reached before it existed, so it is told here.
    evaluateSendMute();
}

void Channel::destroySendStream()
{
    if (!m_sendStream) return;
    LOG_EVT("Channel(id=%u): destroying send stream(local=0x%x)...", m_id, m_localSsrc);
    m_sendStream->Stop();
    m_call->DestroyAudioSendStream(m_sendStream);
    m_sendStream = nullptr;
    LOG_EVT("Channel(id=%u): send stream(local=0x%x) is stopped", m_id, m_localSsrc);
    // Cleared after the log lines that print it; a later createSendStream() then finds neither a
    // stream nor an old SSRC.
    m_localSsrc = 0;
}

// Replaces the receive stream with one for the given remote SSRC, able to decode the channel's
// current codec. If a precondition fails, m_remoteSsrc stays unchanged and the next packet tries
// again.
void Channel::createReceiveStream(uint32_t local, uint32_t remote)
{
    if (!m_call || !m_transport) return;
    auto codecs = m_engine->getCodecs();
    if (m_codec < 0 || m_codec >= static_cast<int32_t>(codecs.size())) return;
    LOG_EVT("Channel(id=%u): creating receive stream(local=0x%x, remote=0x%x)...", m_id, local, remote);
    destroyReceiveStream();
    Media::Streams::AudioReceiveStream::Config config;
    config.rtp.remote_ssrc = remote;
    config.rtp.local_ssrc = local;
    config.rtcp_send_transport = &m_transport->adapter();
    config.decoder_map[codecs[m_codec].payloadType] = Engine::getDecoderFormat(codecs[m_codec]);
    m_receiveStream = m_call->CreateAudioReceiveStream(config);
    m_receiveStream->Start();
    LOG_EVT("Channel(id=%u): receive stream(local=0x%x, remote=0x%x) is started", m_id, local, remote);
    // Must follow destroyReceiveStream(), which resets the value to 0; left at 0, it would make
    // each further packet rebuild the stream.
    m_remoteSsrc = remote;
}

void Channel::destroyReceiveStream()
{
    if (!m_receiveStream) return;
    LOG_EVT("Channel(id=%u): destroying receive stream(remote=0x%x)...", m_id, m_remoteSsrc);
    m_receiveStream->Stop();
    m_call->DestroyAudioReceiveStream(m_receiveStream);
    m_receiveStream = nullptr;
    LOG_EVT("Channel(id=%u): receive stream(remote=0x%x) is stopped", m_id, m_remoteSsrc);
    m_remoteSsrc = 0;
}

void Channel::evaluateSendMute()
{
    // The server mute counts just on the direct path. With serverMute on, selfMute off and
    // recording enabled, the stream is unmuted while m_p2pConnected is false and becomes muted
    // once it turns true.
    const bool muted = (m_p2pConnected && m_settings.serverMute) || m_settings.selfMute || !m_settings.recordingEnabled;
    if (muted != m_sendMuted) {
        m_sendMuted = muted;
        LOG_EVT("Channel(id=%u): send stream is %s", m_id, muted ? "muted" : "unmuted");
    }
    // Called even when the result has not changed, because the stream may be newer than the last
    // evaluation.
    if (m_sendStream) m_sendStream->SetMuted(muted);
}

void Channel::onRTPPacket(const uint8_t* data, uint32_t size)
{
    if (!m_started) return;
    MTE::RTPHeader header;
    if (auto parsed = header.parse(data, size); !parsed) {
        LOG_FLT("Channel(id=%u): RTP processing error: %s", m_id, MTE::toString(parsed.error()));
        return;
    }
    // Covers the first packet as well as a changed sender. The stream is built before delivery, so
    // this same packet can already reach it. With playout disabled no stream is built.
    if (header.ssrc != m_remoteSsrc && m_settings.playoutEnabled) {
        LOG_EVT("Channel(id=%u): remote SSRC is changed: 0x%x -> 0x%x", m_id, m_remoteSsrc, header.ssrc);
        createReceiveStream(m_localSsrc, header.ssrc);
    }
    if (!header.csrcs.empty()) onCSRCList(header);
    // With the alone check on and nobody else present, packets are dropped here, though the SSRC
    // and CSRC handling above has already run. RTCP follows the same condition.
    if (!m_settings.aloneCheck || m_othersPresent) deliver(data, size);
}

void Channel::onRTCPPacket(const uint8_t* data, uint32_t size)
{
    if (m_started && (!m_settings.aloneCheck || m_othersPresent)) deliver(data, size);
}

void Channel::deliver(const uint8_t* data, uint32_t size)
{
    if (!m_call) return;
    auto status = m_call->Receiver()->DeliverPacket(Media::Streams::MediaType::AUDIO, data, size, -1);
    if (status != Media::Streams::PacketReceiver::DELIVERY_OK)
        LOG_FLT("Channel(id=%u): packet delivery status is %d", m_id, static_cast<int>(status));
}

void Channel::sendDTMF(int32_t event, bool /*lastDigit*/)
{
    postBody([event](Channel& c) {
        if (!c.m_started || !c.m_sendStream) return;
        // The event is not logged: digits may be PINs or card numbers.
        if (c.m_sendStream->SendTelephoneEvent(101, 8000, event, 160))
            LOG_EVT("Channel(id=%u): sent DTMF event", c.m_id);
        else
            LOG_FLT("Channel(id=%u): failed to send DTMF event", c.m_id);
    });
}

void Channel::setServerMute(bool on)
{
    postBody([on](Channel& c) { c.serverMuteBody(on); });
}

void Channel::onSessionsChanged()
{
    postBody([](Channel& c) { c.evaluateSessions(); });
}

// Answers 0 when the stream in question does not exist, so a caller can't tell that from silence.
int32_t Channel::levelOf(bool input) const
{
    int level = 0;
    if (input && m_sendStream) level = m_sendStream->GetStats().audio_level;
    if (!input && m_receiveStream) level = m_receiveStream->GetStats().audio_level;
    return toLevel09(level);
}

int32_t Channel::getInputLevel()
{
    return request<int32_t>(
        "input level", [this] { return levelOf(true); }, 0);
}

int32_t Channel::getOutputLevel()
{
    return request<int32_t>(
        "output level", [this] { return levelOf(false); }, 0);
}

// These are the engine's volumes, not values of this channel. Without an engine both outputs are
// left untouched.
bool Channel::volumes(uint32_t& microphone, uint32_t& speaker)
{
    Engine* engine = Engine::instance();
    if (!engine) return false;
    microphone = engine->getMicVolume();
    speaker = engine->getSpeakerVolume();
    return true;
}

uint16_t Channel::noiseStateOnLoop() const
{
    if (m_krisp && m_krisp->isEnabled()) return m_krisp->getNoiseState().toFlags();
    return 0;
}

uint16_t Channel::getNoiseState()
{
    return request<uint16_t>(
        "noise state", [this] { return noiseStateOnLoop(); }, 0);
}

// Collects the values in one request, so the caller waits at most once. The noise state is left at
// 0 when it was not asked for.
VoiceControl::Readings Channel::readings(bool noise)
{
    return request<Readings>(
        "levels",
        [this, noise] {
            return Readings{levelOf(true), levelOf(false), noise ? noiseStateOnLoop() : uint16_t(0)};
        },
        Readings{});
}

void Channel::enableKrisp(bool on)
{
    // m_krisp is set when buildCall() finds the feature enabled. Before that the request is
    // skipped and not remembered for later.
    if (m_processing && m_krisp)
        m_krisp->enable(on);
    else
        LOG_EVT("Channel(id=%u) krisp processing is skipped", m_id);
}

void Channel::enableEchoControl(bool on)
{
    // exchange() answers the old value, so a repeated call with the same state logs nothing.
    if (m_echoControlOn->exchange(on) != on) LOG_EVT("Channel(id=%u) echo control %s", m_id, on ? "on" : "off");
}

void Channel::refreshDevices()
{
    TK_DCHECK_RUN_ON(&m_engine->worker());
    if (m_deviceManager) m_deviceManager->refresh();
}

// Moves the channel onto the direct path or back to the bridge; other transport types are ignored.
void Channel::onTransportSelected(int32_t transportType, bool selected)
{
    if (transportType != MTE::TransportType::Direct) return;
    postBody([selected](Channel& c) {
        if (!c.m_transport) return;
        // Packets reach the call only from the path that carries the media.
        c.m_transport->bridge().setReceiving(!selected);
        if (MTE::P2P::DirectRTPTransport* direct = c.m_transport->direct()) direct->setReceiving(selected);
        LOG_EVT(selected ? "Channel(id=%u) is connected to p2p" : "Channel(id=%u) is disconnected from p2p", c.m_id);
        // Set before the send stream is created, because that ends in evaluateSendMute(), which
        // must judge the server mute by the new path.
        c.m_p2pConnected = selected;
        // The SSRC stays the same, so without this createSendStream() would find the old stream
        // fitting and return. A successful creation also drops the receive stream.
        c.destroySendStream();
        c.createSendStream(c.m_settings.sessionId, false);
    });
}

void Channel::onEncryptionChanged(bool on)
{
    // Turning off is ignored here, so the encryption handed over earlier stays in use.
    if (!on) return;
    MediaEncryption::Ptr encryption = m_encryption;
    try {
        postBody([encryption](Channel& c) {
            c.m_channelEncryption = encryption;
            if (c.m_transport) c.m_transport->bridge().setMediaEncryption(encryption);
        });
    } catch (const std::bad_weak_ptr&) {
        m_channelEncryption = encryption; // not yet shared: the setup hands it over
    }
}

// Starts nothing and just logs; the streams are started by setup().
void Channel::start()
{
    request<bool>(
        "start",
        [] {
            LOG_FLT("[!] VoE::Channel::onStart() - please use setup() instead");
            return true;
        },
        false);
}

void Channel::stop()
{
    MediaEngine::stop();
    request<bool>(
        "stop",
        [this]() TK_REQUIRES(m_lock) {
            stopBody();
            return true;
        },
        false);
}

void Channel::stopBody()
{
    try {
        // Cleared first because it points into the processing released below.
        m_krisp = nullptr;
        if (m_call) {
            // Both functions use m_call, so they must run before it is reset.
            destroySendStream();
            destroyReceiveStream();
        }
        // Has to run while m_mixer is still set, or the source would be freed without being taken
        // out of the mixer.
        removeFileSource();
        m_deviceManager.reset(); // stops the module before its callback goes
        m_audioTransport.reset();
        m_call.reset();
        m_audioState = nullptr;
        m_processing = nullptr;
        m_mixer = nullptr;
    } catch (const std::exception& e) {
        LOG_FLT("Failed to destroy channel(id=%u): %s", m_id, e.what());
    }
    // Outside the try block, so that a standard exception in the teardown above does not leave the
    // transport open.
    closeTransport();
    m_configurable = false;
}

void Channel::setAloneReport(AloneReport report)
{
    postBody([report = std::move(report)](Channel& c) { c.m_aloneReport = report; });
}

} // namespace qv::VoE
