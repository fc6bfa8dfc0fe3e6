#include "ViE/SendStream.h"

#include "EventsBroadcaster.h"
#include "Log/Log.h"
#include "MTE/RTPHeader.h"
#include "Media/Video/Convert.h"
#include "ViE/DeviceManager.h"
#include "ViE/Engine.h"
#include "ViE/Factory.h"
#include "ViE/OveruseObserver.h"
#include "ViE/Profile.h"
#include "ViE/ScaleBilinear.h"
#include "ViE/StreamFactory.h"

#include <boost/asio/post.hpp>

#include <chrono>
#include <cmath>
#include <thread>

namespace qv::ViE {

namespace {

Utils::Result<std::shared_ptr<DeviceManager>, Error> currentManager()
{
    Engine* engine = Engine::instance();
    auto manager = engine ? engine->deviceManager() : nullptr;
    if (!manager) return Utils::Failure(Error::EngineNotRunning);
    return manager;
}

bool rotated(uint32_t rotation)
{
    return rotation == 90 || rotation == 270;
}

bool sameCapture(const DevCapability& a, const DevCapability& b)
{
    return a.width == b.width && a.height == b.height && a.rate == b.rate && a.format == b.format;
}

// The capturer's scaling at a quarter or less halves the picture once more in the send stream.
VideoSize halved(uint32_t width, uint32_t height)
{
    return {uint32_t(2.0f * float(width) * 0.25f), uint32_t(2.0f * float(height) * 0.25f)};
}

int64_t nowUs()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

SendStream::SendStream(uint32_t channelId, Media::Video::VideoSinkInterface* previewSink, DeviceFailure onDeviceFailure,
                       QualityChange onQualityChange)
    : m_channelId(channelId),
      m_previewSink(previewSink),
      m_onDeviceFailure(std::move(onDeviceFailure)),
      m_onQualityChange(std::move(onQualityChange)),
      m_capturer(this)
{}

SendStream::~SendStream()
{
    stopSending();
    stopCapture(false);
}

uint32_t SendStream::layerSsrc(int layer, uint32_t ownerId)
{
    // The bridge reads the four bytes of the RTP header's SSRC least significant first.
    return __builtin_bswap32((uint32_t(flowCodeForQualityType(layer)) << 28) | (ownerId & 0x0FFFFFFFu));
}

EncoderParams SendStream::encoderParams()
{
    Utils::MutexLock lock(m_stateMutex);
    return m_encoderParams;
}

uint32_t SendStream::framesReceived()
{
    Utils::MutexLock lock(m_stateMutex);
    return m_framesReceived;
}

uint32_t SendStream::framesSkipped()
{
    Utils::MutexLock lock(m_stateMutex);
    return m_framesSkipped;
}

Utils::Failure<Error> SendStream::refuse(Error error, std::string text)
{
    m_failure = error;
    m_failureText = std::move(text);
    return Utils::Failure(error);
}

std::string SendStream::failureText(Error error) const
{
    if (m_failure == error && !m_failureText.empty()) return m_failureText;
    return toString(error);
}

Utils::Result<EncoderParams, Error> SendStream::computeEncoderParams(const DevCapability& c,
                                                                     bool sizeFromCapability) const
{
    EncoderParams e;
    auto p = Profile::forResolution(c.width, c.height, c.rate, Profile::TopLayer, m_settings.p2p);
    if (!p) return Utils::Failure(p.error());
    uint32_t codec, w, h;
    if (m_settings.p2p) {
        if (readP2PCodecOverride(codec, w, h)) e.codec = codec;
    } else if (uint64_t(c.width) * c.height > 921600) {
        p = Profile::forResolution(1280, 720, c.rate, Profile::TopLayer, false);
        if (!p) return Utils::Failure(p.error());
    }
    e.width = sizeFromCapability ? c.width : p->width();
    e.height = sizeFromCapability ? c.height : p->height();
    if (rotated(c.rotation)) std::swap(e.width, e.height);
    e.minBitrate = p->minBitrateKbps();
    e.maxBitrate = p->maxBitrateKbps();
    e.frameRate = p->frameRate();
    e.pixelFormat = c.format;
    e.rotation = c.rotation;
    if (!m_settings.external) {
        // The device flag and an "NDI" in the name are two checks of their own, each logged.
        const std::string& name = m_settings.device.name();
        const bool ndi[] = {m_settings.device.flag(), name.size() >= 3 && name.find("NDI") != std::string::npos};
        for (const bool camera : ndi) {
            if (!camera) continue;
            LOG_EVT("Improving bitrate for selected NDI camera(%s)", name.c_str());
            e.minBitrate = 1200;
            e.maxBitrate = 1500;
        }
    }
    return e;
}

Utils::Result<void, Error> SendStream::startSending()
{
    Utils::MutexLock lock(m_stateMutex);
    LOG_INF(" Starting send stream for channel(id=%u): flows_mask=%d ...", m_channelId, m_flowsMask);
    if (m_encoderStream) return Utils::Failure(Error::SendStreamExists);
    Media::Video::VideoSendStream::Config config;
    uint32_t codec = availableCodec(m_encoderParams.codec);
    if (codec != m_encoderParams.codec) {
        // Never label another codec's pictures with a codec this build cannot encode.
        LOG_WRN("Codec %s is not built, sending VP8", codecName(m_encoderParams.codec));
    }
    config.send_transport = this;
    if (Engine* engine = Engine::instance()) {
        config.encoder_factory = engine->videoEncoderFactory();
        config.bitrate_allocator_factory = engine->bitrateAllocatorFactory();
    }
    config.rtp.payload_type = codecPayloadType(codec);
    config.rtp.payload_name = codecName(codec);
    config.rtp.nack_history_ms = 5000;
    config.rtp.max_packet_size = 1200;
    config.codec = videoCodecType(codec);
    Media::Video::VideoSendStream::EncoderConfig encoder;
    encoder.sdp_format_name = codecName(codec);
    encoder.video_stream_factory = makeRef<StreamFactory>();
    encoder.content_type = Media::Video::VideoContentType::kRealtimeVideo;
    const auto kbps = Profile::conferenceMaxBitrateKbps();
    if (!kbps) return Utils::Failure(kbps.error());
    encoder.max_bitrate_bps = int(2 * kbps.value()); // the kbps sum doubled, as it stands, where bps go
    const EncoderParams& e = m_encoderParams;
    for (int layer = 2; layer >= 0; --layer) {
        if (!(m_flowsMask & (1 << layer))) continue;
        Media::Video::VideoStream s;
        if (layer == 0) {
            s.width = int(e.width);
            s.height = int(e.height);
            s.max_framerate = int(e.frameRate);
            s.min_bitrate_bps = int(e.minBitrate * 1000);
            s.target_bitrate_bps = s.max_bitrate_bps = int(e.maxBitrate * 1000);
        } else {
            uint32_t w = rotated(e.rotation) ? e.height : e.width, h = rotated(e.rotation) ? e.width : e.height;
            const auto p = Profile::forResolution(w, h, e.frameRate, layer, false);
            if (!p) return Utils::Failure(p.error());
            if (uint64_t(e.width) * e.height >= uint64_t(p->width()) * p->height()) {
                w = p->width();
                h = p->height();
            }
            if (rotated(e.rotation)) std::swap(w, h);
            s.width = int(w);
            s.height = int(h);
            s.max_framerate = int(p->frameRate());
            s.min_bitrate_bps = int(p->minBitrateKbps() * 1000);
            s.target_bitrate_bps = s.max_bitrate_bps = int(p->maxBitrateKbps() * 1000);
        }
        s.max_qp = 56;
        s.bitrate_priority = 1.0;
        s.active = true;
        encoder.streams.push_back(s);
        config.rtp.ssrcs.push_back(layerSsrc(layer, m_settings.ownerId));
    }
    encoder.number_of_streams = encoder.streams.size();
    m_encoderStream = m_settings.call->CreateVideoSendStream(config, encoder);
    if (!m_encoderStream) return Utils::Failure(Error::NoSendStream);
    m_encoderStream->SetSource(this, Media::Video::DegradationPreference::DISABLED);
    m_encoderStream->Start();
    LOG_INF(" Send stream for channel(id=%u) has been started", m_channelId);
    m_reconfigurePending = false;
    return {};
}

void SendStream::stopSending()
{
    Utils::MutexLock lock(m_stateMutex);
    if (!m_encoderStream) return;
    LOG_INF(" Stopping send stream for channel(id=%u) ...", m_channelId);
    m_encoderStream->Stop();
    if (m_settings.call) m_settings.call->DestroyVideoSendStream(m_encoderStream);
    else m_encoderStream->SetSource(nullptr, Media::Video::DegradationPreference::DISABLED);
    m_encoderStream = nullptr;
    LOG_INF(" Send stream for channel(id=%u) has been stopped", m_channelId);
}

Utils::Result<void, Error> SendStream::setEnabledFlows(int32_t mask)
{
    if (mask == m_flowsMask) return {};
    m_flowsMask = mask;
    stopSending();
    bool restart;
    {
        Utils::MutexLock lock(m_sendMutex); // the call and transport a configuration sets
        restart = m_module && m_settings.call && m_settings.transport && mask > 0;
    }
    if (restart) return startSending();
    return {};
}

void SendStream::setSendPaused(bool paused)
{
    Utils::MutexLock lock(m_stateMutex);
    m_sendPaused = paused;
}

bool SendStream::sendPaused()
{
    Utils::MutexLock lock(m_stateMutex);
    return m_sendPaused;
}

Utils::Result<void, Error> SendStream::configure(const SendStreamSettings& next)
{
    if (!(next != m_settings)) return {};
    const auto applied = apply(next);
    if (!applied) stopAndReset();
    return applied;
}

Utils::Result<void, Error> SendStream::apply(const SendStreamSettings& next)
{
    if (next.captureCallback.get() != m_settings.captureCallback.get() ||
        !(next.captureScale == m_settings.captureScale)) {
        CaptureCallback::Ptr old;
        {
            Utils::MutexLock lock(m_callbackMutex);
            old = std::move(m_callback);
            m_callback = next.captureCallback;
            m_scale = next.captureScale;
            // At a quarter or less the capturer takes a quarter more; the rest is halved here.
            const float scale =
                next.captureScale <= OveruseObserver::captureScaleStep ? next.captureScale + 0.25f : next.captureScale;
            m_capturer.setScale(scale);
        }
        LOG_DBG("qv::ViE::SendStream[%p] capture callback replaced %p => %p", static_cast<void*>(this),
                static_cast<void*>(old.get()), static_cast<void*>(next.captureCallback.get()));
        m_settings.captureCallback = next.captureCallback;
        m_settings.captureScale = next.captureScale;
    }
    bool restartSending = false;
    const SendStreamSettings& s = m_settings;
    if (next.device != s.device || next.capability != s.capability || next.external != s.external ||
        next.externalCapability != s.externalCapability || !(next.stillFrame == s.stillFrame) || next.p2p != s.p2p) {
        restartSending = true;
        if (next.device == s.device && next.external == s.external &&
            (next.capability != s.capability || next.externalCapability != s.externalCapability)) {
            const DevCapability& a = next.external ? next.externalCapability : next.capability;
            const DevCapability& b = s.external ? s.externalCapability : s.capability;
            if (sameCapture(a, b)) restartSending = false; // only the rotation changed
        }
        if (const auto configured = configureCapture(next); !configured) return configured;
    }
    bool sendChanged;
    {
        Utils::MutexLock lock(m_sendMutex);
        sendChanged = next.call != m_settings.call || next.transport != m_settings.transport ||
                      next.ownerId != m_settings.ownerId || next.p2p != m_settings.p2p;
    }
    if (restartSending || sendChanged) {
        stopSending();
        {
            Utils::MutexLock lock(m_sendMutex);
            m_settings.call = next.call;
            m_settings.transport = next.transport;
            m_settings.ownerId = next.ownerId;
            m_settings.p2p = next.p2p;
            m_sendTransport = next.transport;
            m_sendOwnerId = next.ownerId;
        }
        if (m_module && m_settings.call && m_settings.transport && m_flowsMask > 0) {
            if (const auto started = startSending(); !started) return started;
        }
    }
    m_settings = next;
    return {};
}

Utils::Result<void, Error> SendStream::configureCapture(const SendStreamSettings& next)
{
    const Device oldDevice = m_settings.device;
    const DevCapability oldCapability = m_captureCapability;
    m_settings.device = next.device;
    m_settings.capability = next.capability;
    m_settings.external = next.external;
    m_settings.externalCapability = next.externalCapability;
    m_settings.stillFrame = next.stillFrame;
    m_settings.p2p = next.p2p;
    const bool wanted = (next.device != Device{} && next.capability != DevCapability{}) || next.external;
    if (wanted) {
        m_captureCapability = next.capability;
        if (next.p2p) {
            if (const auto chosen = chooseP2PCapability(); !chosen) return chosen;
        }
        const bool restart = oldDevice != next.device || oldCapability != m_captureCapability || next.external;
        // The old capture ends before the new encoder size applies, so a frame of the old size still
        // on its way is no capture mismatch; a reconfiguration posted for the old size is skipped.
        if (restart) stopCapture(true);
        {
            const auto params =
                computeEncoderParams(next.external ? next.externalCapability : m_captureCapability, false);
            if (!params) return Utils::Failure(params.error());
            Utils::MutexLock lock(m_stateMutex);
            m_encoderParams = params.value();
            ++m_encoderGeneration;
            m_reconfigurePending = false;
        }
        m_capabilityFailbackTried = false;
        m_engineFailbackTried = false;
        m_previousEngine = -1;
        if (restart) return next.external ? startExternalCapture() : startCapture();
    } else if (next.device == Device{}) {
        stopCapture(true);
    }
    return {};
}

Utils::Result<void, Error> SendStream::chooseP2PCapability()
{
    uint32_t codec, w, h;
    if (!readP2PCodecOverride(codec, w, h)) return {};
    const auto manager = currentManager();
    if (!manager) return Utils::Failure(manager.error());
    const auto caps = manager.value()->capabilities(m_settings.device);
    for (const DevCapability& c : caps) {
        if (c.width == w && c.height == h) {
            m_captureCapability.width = w;
            m_captureCapability.height = h;
            return {};
        }
    }
    // The largest offered picture below the override's area; the first of equal areas.
    uint32_t bw = 0, bh = 0;
    uint64_t best = 0;
    for (const DevCapability& c : caps) {
        const uint64_t area = uint32_t(c.width * c.height);
        if (area < uint64_t(w) * h && area > best) {
            best = area;
            bw = c.width;
            bh = c.height;
        }
    }
    LOG_WRN("Can't find exact capability(%ux%u) for P2P, closest found is %ux%u", w, h, bw, bh);
    m_captureCapability.width = bw;
    m_captureCapability.height = bh;
    return {};
}

void SendStream::clearPreviewSink()
{
    Utils::MutexLock lock(m_stateMutex);
    m_previewSink = nullptr;
}

void SendStream::stopAndReset()
{
    {
        Utils::MutexLock lock(m_stateMutex);
        m_shutDown = true;
    }
    stopSending();
    stopCapture(true);
    if (m_sendQuality != -1) {
        m_sendQuality = -1;
        if (m_onQualityChange) m_onQualityChange(-1);
    }
    {
        Utils::MutexLock lock(m_callbackMutex);
        m_callback = nullptr;
        m_scale = 1.0f;
        // The default settings' scale: a later configuration at 1.0 sees no change to hand over.
        m_capturer.setScale(1.0f);
    }
    {
        Utils::MutexLock lock(m_sendMutex);
        m_sendTransport = nullptr;
        m_sendOwnerId = 0;
    }
    m_settings = SendStreamSettings{};
}

Utils::Result<void, Error> SendStream::startCapture()
{
    const Device& device = m_settings.device;
    LOG_INF(" Starting capture module (device=%s, caps=%s) for channel(id=%u) ...", device.name().c_str(),
            m_captureCapability.toString().c_str(), m_channelId);
    if (m_module) return Utils::Failure(Error::CaptureModuleExists);
    {
        Utils::MutexLock lock(m_stateMutex);
        m_capturePixelFormat = PF_NONE;
        m_captureEngine = -1;
    }
    resetStats();
    auto current = currentManager();
    if (!current) return Utils::Failure(current.error());
    std::shared_ptr<DeviceManager> manager = current.value();
    std::unique_ptr<VideoCaptureCapability> raw;
    if (m_engineFailbackTried) {
        for (const DevCapability& c : manager->capabilities(device)) {
            if (c.width == m_captureCapability.width && c.height == m_captureCapability.height) {
                LOG_EVT("Found Capture Engine failback capability%s", c.toString().c_str());
                raw = manager->findCapability(device, c, true);
                break;
            }
        }
    } else {
        if (manager->capabilities(device).empty()) {
            Engine::instance()->onDevicesChanged();
            current = currentManager();
            if (!current) return Utils::Failure(current.error());
            manager = current.value();
            m_captureCapability = manager->raiseFrameRate(device, m_captureCapability);
        }
        raw = manager->findCapability(device, m_captureCapability, !m_capabilityFailbackTried);
    }
    if (!raw) {
        std::string text = "Video device (" + device.name() + ") has no capability" + m_captureCapability.toString();
        if (!m_capabilityFailbackTried && !m_engineFailbackTried) return refuse(Error::NoCapability, std::move(text));
        LOG_FLT("%s", text.c_str());
        captureFailed();
        return {};
    }
    if (!m_capabilityFailbackTried) m_captureCapability.format = pixelFormatFromVideoType(raw->videoType);
    if (raw->maxFPS == 0) raw->maxFPS = int32_t(encoderParams().frameRate);
    Device listed = device;
    if (manager->findDevice(device, listed)) {
        if (listed.uniqueId() != device.uniqueId())
            LOG_EVT("Mapped device(%s,%s) to device(%s,%s)", device.name().c_str(), device.uniqueId().c_str(),
                    listed.name().c_str(), listed.uniqueId().c_str());
    } else {
        LOG_FLT("Failed to find device for uniqueID=[%s]", device.uniqueId().c_str());
    }
    {
        Utils::MutexLock lock(m_stateMutex);
        m_captureEngine = Factory::currentEngine();
        m_capturePixelFormat = pixelFormatFromVideoType(raw->videoType);
    }
    m_module = manager->createCaptureModule(listed);
    if (!m_module)
        return refuse(Error::NoCaptureModule, std::string(toString(Error::NoCaptureModule)) + " [" + listed.name() +
                                                  "," + listed.uniqueId() + "]");
    m_module->SetCaptureRotation(Media::Video::VideoRotation(normalizeRotation(int(encoderParams().rotation))));
    m_module->RegisterCaptureDataCallback(&m_capturer);
    LOG_INF(" Starting capture module with native capability: w=%d, h=%d, fps=%d, videoType=%s, interlaced=%d",
            raw->width, raw->height, raw->maxFPS, pixelFormatName(pixelFormatFromVideoType(raw->videoType)),
            raw->interlaced ? 1 : 0);
    if (m_module->StartCapture(*raw) != 0) {
        stopCapture(false);
        return refuse(Error::CaptureNotStarted, std::string(toString(Error::CaptureNotStarted)) + " [" + listed.name() +
                                                    "," + listed.uniqueId() + "]");
    }
    LOG_INF(" Capture module for channel(id=%u) has been started", m_channelId);
    if (const auto started = m_capturer.start(); !started) return started;
    if (const auto quality = updateSendQuality(uint32_t(raw->width), uint32_t(raw->height), uint32_t(raw->maxFPS));
        !quality)
        return quality;
    EventsBroadcaster::broadcastCaptureState(true);
    return {};
}

Utils::Result<void, Error> SendStream::startExternalCapture()
{
    m_external = Factory::createExternalCaptureModule();
    if (!m_external) return Utils::Failure(Error::NoExternalCapture);
    m_module = m_external;
    m_module->SetCaptureRotation(Media::Video::VideoRotation(normalizeRotation(int(encoderParams().rotation))));
    m_module->RegisterCaptureDataCallback(&m_capturer);
    // The capturer first; a picture pushed before its worker's loop begins is dropped, and the
    // no-picture tick pushes the still again.
    if (const auto started = m_capturer.start(); !started) return started;
    const FrameBuffer& still = m_settings.stillFrame;
    if (still.data())
        pushExternalFrame(still.data(), uint32_t(still.size()), still.pixelFormat(), still.width(), still.height());
    LOG_INF(" External capture module for channel(id=%u) has been created", m_channelId);
    const DevCapability& c = m_settings.externalCapability;
    return updateSendQuality(c.width, c.height, c.rate);
}

bool SendStream::pushExternalFrame(const uint8_t* data, uint32_t size, uint32_t pixelFormat, uint32_t width,
                                   uint32_t height)
{
    if (!m_external) return false;
    Media::Video::Capture::VideoCaptureCapability c;
    c.width = int32_t(width);
    c.height = int32_t(height);
    c.videoType = pixelFormatToVideoType(pixelFormat);
    // A capture time of now: the capturer drops a picture not later than the last one.
    return m_external->IncomingFrame(data, size, c, nowUs());
}

void SendStream::stopCapture(bool announce)
{
    if (!m_module) return;
    {
        Utils::MutexLock lock(m_stateMutex);
        m_capturePixelFormat = PF_NONE;
        m_captureEngine = -1;
    }
    if (m_settings.device != Device{} && m_sendQuality != -1) {
        m_sendQuality = -1;
        if (m_onQualityChange) m_onQualityChange(-1);
    }
    if (m_external) {
        LOG_INF(" Stopping external capture module ...");
        m_module->DeRegisterCaptureDataCallback();
        m_external = nullptr;
    } else {
        LOG_INF(" Stopping capture module (device=%s, caps=%s) for channel(id=%u) ...",
                m_settings.device.name().c_str(), m_captureCapability.toString().c_str(), m_channelId);
        m_module->DeRegisterCaptureDataCallback();
        if (m_module->CaptureStarted()) {
            const int32_t result = m_module->StopCapture();
            LOG_INF(" Stop capture: result=%d", result);
            // The media layer's modules stop synchronously (their threads are joined); a module that
            // still says it captures gets at most five more tries.
            for (int i = 0; i < 5 && m_module->CaptureStarted(); ++i) {
                LOG_INF(" Waiting for capturing to stop...");
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                m_module->StopCapture();
            }
        }
    }
    m_module = nullptr;
    LOG_INF(" Capture module for channel(id=%u) has been stopped", m_channelId);
    m_capturer.stop();
    if (announce) EventsBroadcaster::broadcastCaptureState(false);
    resetStats();
}

void SendStream::resetStats()
{
    {
        Utils::MutexLock lock(m_stateMutex);
        m_firstFrameSeen = false;
        m_framesReceived = 0;
        m_framesSkipped = 0;
    }
    {
        Utils::MutexLock lock(m_statsMutex);
        m_sourceSize = m_scaledSize = m_encoderScaledSize = VideoSize{};
        m_sourceRate.reset();
        m_preEncodeRate.reset();
    }
    m_statsTicks = 0;
}

void SendStream::captureFailback()
{
    if (const auto tried = tryFailback(); !tried) {
        LOG_FLT("Capture failback failure: %s", failureText(tried.error()).c_str());
        captureFailed();
    }
}

Utils::Result<void, Error> SendStream::tryFailback()
{
    if (!m_capabilityFailbackTried) {
        LOG_EVT("Trying to find alternative capability to check");
        m_capabilityFailbackTried = true;
        stopCapture(true);
        return startCapture();
    }
    Engine* engine = Engine::instance();
    if (m_engineFailbackTried || (engine && engine->hasConfirmedCaptureSettings())) {
        LOG_EVT("All capture failbacks have been done");
        captureFailed();
        return {};
    }
    LOG_EVT("Trying to find alternative capture engine to check");
    m_engineFailbackTried = true;
    m_previousEngine = Factory::currentEngine();
    const auto next = Factory::fallbackEngine();
    if (!next) {
        LOG_EVT("Alternative capture engine wasn't found");
        captureFailed();
        return {};
    }
    LOG_EVT("Found the next platform capture engine to check");
    Factory::setCurrentEngine(*next);
    if (engine) engine->onDevicesChanged();
    const auto manager = currentManager();
    if (!manager) return Utils::Failure(manager.error());
    if (manager.value()->hasDevice(m_settings.device)) {
        stopCapture(true);
        return startCapture();
    }
    LOG_FLT("Failed to failback to next capture engine: no corresponding device has been found.");
    captureFailed();
    return {};
}

void SendStream::captureFailed()
{
    Engine* engine = Engine::instance();
    if (m_previousEngine >= 1 && engine)
        engine->onCaptureEngineFailback(m_previousEngine, Factory::currentEngine(), false);
    stopCapture(true);
    m_capabilityFailbackTried = false;
    m_engineFailbackTried = false;
    m_previousEngine = -1;
    if (engine) {
        if (auto manager = engine->deviceManager()) {
            const auto caps = manager->capabilities(m_settings.device);
            LOG_EVT("Capture device(%s) capabilities(%zu):", m_settings.device.name().c_str(), caps.size());
            for (size_t i = 0; i < caps.size(); ++i)
                LOG_EVT(" capability#%zu: capability%s", i, caps[i].toString().c_str());
        }
    }
    if (m_onDeviceFailure) m_onDeviceFailure(m_settings.device, m_settings.capability, 1);
    if (engine && !engine->hasConfirmedCaptureSettings()) {
        Factory::setCurrentEngine(Factory::kMediaFoundation);
        engine->onDevicesChanged();
    }
}

void SendStream::checkNoPicture()
{
    if (m_module && m_module->CaptureStarted()) {
        if (++m_statsTicks != 5) return;
        uint32_t received, skipped;
        {
            Utils::MutexLock lock(m_stateMutex);
            received = m_framesReceived;
            skipped = m_framesSkipped;
        }
        if (received > 0) {
            if (m_engineFailbackTried && m_previousEngine >= 0) {
                if (Engine* engine = Engine::instance())
                    engine->onCaptureEngineFailback(m_previousEngine, Factory::currentEngine(), true);
                m_engineFailbackTried = false;
                m_capabilityFailbackTried = false;
                m_previousEngine = -1;
            }
            return;
        }
        if (m_settings.external) return;
        LOG_FLT("No picture alarm for channel(id=%u) with device(%s) captured=0, skipped=%u", m_channelId,
                m_settings.device.name().c_str(), skipped);
        captureFailback();
    } else if (m_external && m_settings.stillFrame.data()) {
        const FrameBuffer& still = m_settings.stillFrame;
        pushExternalFrame(still.data(), uint32_t(still.size()), still.pixelFormat(), still.width(), still.height());
    }
}

void SendStream::captureStats(std::array<StreamStats, 3>& send, CaptureStats& capture)
{
    std::optional<Media::Video::VideoSendStream::Stats> stats;
    {
        Utils::MutexLock lock(m_stateMutex);
        if (m_encoderStream) stats = m_encoderStream->GetStats();
    }
    if (m_module) {
        Utils::MutexLock lock(m_statsMutex);
        capture.source = m_sourceSize;
        capture.scaled = m_encoderScaledSize != VideoSize{} ? m_encoderScaledSize : m_scaledSize;
        capture.sourceRate = m_sourceRate.rate();
        capture.preEncodingRate = m_preEncodeRate.rate();
    }
    if (stats) {
        // The encode rate: frames the top enabled layer encoded since the last tick.
        uint32_t encoded = 0;
        for (const auto& s : stats->substreams) encoded = std::max(encoded, s.frames_encoded);
        m_postEncodeRate.add(int32_t(encoded >= m_lastFramesEncoded ? encoded - m_lastFramesEncoded : encoded));
        m_lastFramesEncoded = encoded;
        capture.postEncodingRate = m_postEncodeRate.rate();
        for (const auto& s : stats->substreams) {
            const uint32_t code = __builtin_bswap32(s.ssrc) >> 28;
            const size_t index = code == FLOW_360P ? QT_360P : code == FLOW_180P ? QT_180P : QT_720P;
            StreamStats& r = send[index];
            r.ssrc = s.ssrc;
            // Whole packets: header, payload and padding, as they left.
            r.bitrateBps = uint32_t((s.bytes_sent - std::min(s.bytes_sent, m_lastBytes[index])) * 8);
            m_lastBytes[index] = s.bytes_sent;
            r.bytes = s.bytes_sent;
            r.packets = s.packets_sent;
            r.retransmittedPackets = s.retransmitted_packets;
            r.retransmittedBytes = s.retransmitted_bytes;
            r.width = uint32_t(s.width);
            r.height = uint32_t(s.height);
            r.frameRate = uint32_t(std::max(capture.postEncodingRate, 0));
            r.captureRate = uint32_t(std::max(capture.sourceRate, 0));
            r.keyFrames = s.key_frames;
            r.deltaFrames = s.frames_encoded - std::min(s.frames_encoded, s.key_frames);
            // The report's byte of 256ths, as the receiver wrote it.
            r.fractionLost = s.fraction_lost < 0 ? 0 : std::min(uint32_t(std::lround(s.fraction_lost * 256.0f)), 255u);
            r.packetsLost = s.packets_lost < 0 ? 0 : uint32_t(s.packets_lost);
            r.jitter = s.jitter;
            r.nacks = s.nack_packets_received;
            r.uniqueNacks = s.nacked_sequences;
            r.plis = s.pli_received;
        }
    } else {
        m_lastFramesEncoded = 0;
        m_lastBytes = {};
    }
    if (capture.preEncodingRate > capture.sourceRate) capture.preEncodingRate = capture.sourceRate;
    if (capture.postEncodingRate > capture.preEncodingRate) capture.postEncodingRate = capture.preEncodingRate;
}

Utils::Result<void, Error> SendStream::updateSendQuality(uint32_t width, uint32_t height, uint32_t frameRate)
{
    int32_t quality = -1;
    if (width && height) {
        const auto profile = Profile::forResolution(width, height, frameRate, Profile::TopLayer, false);
        if (!profile) return Utils::Failure(profile.error());
        const int32_t type = profile->type();
        quality = type >= Profile::Type720p ? QT_720P : type == Profile::Type360p ? QT_360P : QT_180P;
    }
    if (quality == m_sendQuality) return {};
    m_sendQuality = quality;
    if (m_onQualityChange) m_onQualityChange(quality);
    return {};
}

void SendStream::postEncoderReconfigure(uint32_t width, uint32_t height, int32_t rotation, uint32_t generation)
{
    Engine* engine = Engine::instance();
    auto self = weak_from_this().lock();
    if (!engine || !self) return; // the stream is going: nothing to reconfigure
    boost::asio::post(engine->eventLoop(), [self, width, height, rotation, generation] {
        {
            Utils::MutexLock lock(self->m_stateMutex);
            if (generation != self->m_encoderGeneration) return; // configured anew since the frame
        }
        if (const auto done = self->reconfigureEncoder(width, height, rotation); !done)
            LOG_FLT("Encoder reconfigure failure: %s", self->failureText(done.error()).c_str());
    });
}

Utils::Result<void, Error> SendStream::reconfigureEncoder(uint32_t width, uint32_t height, int32_t rotation)
{
    bool running, shutDown;
    {
        Utils::MutexLock lock(m_stateMutex);
        running = m_encoderStream != nullptr;
        shutDown = m_shutDown;
    }
    if (shutDown) {
        LOG_WRN("Skipping encoder reconfigure");
        return {};
    }
    LOG_EVT("Reconfiguring encoder with resolution(%i,%i)", int(width), int(height));
    if (running) stopSending();
    uint32_t frameRate;
    {
        DevCapability& c = m_settings.external ? m_settings.externalCapability : m_captureCapability;
        c.width = width;
        c.height = height;
        c.rotation = uint32_t(normalizeRotation(rotation));
        frameRate = c.rate;
        const auto params = computeEncoderParams(c, true);
        if (!params) return Utils::Failure(params.error());
        Utils::MutexLock lock(m_stateMutex);
        m_encoderParams = params.value();
        m_reconfigurePending = false;
    }
    if (running) {
        if (const auto started = startSending(); !started) return started;
    }
    return updateSendQuality(width, height, frameRate);
}

void SendStream::OnFrame(const Media::Video::VideoFrame& captured, const VideoSize& capturerScaled)
{
    Media::Video::VideoFrame frame = captured;
    EncoderParams params;
    int32_t engine;
    uint32_t format, generation;
    bool pending, first;
    {
        Utils::MutexLock lock(m_stateMutex);
        params = m_encoderParams;
        generation = m_encoderGeneration;
        engine = m_captureEngine;
        format = m_capturePixelFormat;
        pending = m_reconfigurePending;
        first = !m_firstFrameSeen;
    }
    CaptureCallback::Ptr callback;
    float scale;
    {
        Utils::MutexLock lock(m_callbackMutex);
        callback = m_callback;
        scale = m_scale;
    }
    const bool skipped = callback && !callback->process(frame);
    callback = nullptr;
    if (skipped) scale = 1.0f;
    if (!skipped) {
        const bool turned = frame.rotation == Media::Video::VideoRotation::kRotation90 ||
                            frame.rotation == Media::Video::VideoRotation::kRotation270;
        const VideoSize expected =
            turned ? VideoSize{params.height, params.width} : VideoSize{params.width, params.height};
        if (first) {
            {
                Utils::MutexLock lock(m_stateMutex);
                m_firstFrameSeen = true;
            }
            if (Engine* e = Engine::instance()) e->setConfirmedCaptureSettings(engine, format);
        }
        VideoSize received{uint32_t(frame.width()), uint32_t(frame.height())};
        if (scale <= 0.25f &&
            uint64_t(received.width) * received.height == uint64_t(capturerScaled.width) * capturerScaled.height)
            received = halved(received.width, received.height);
        if (!pending) {
            if (received == expected) {
                Utils::MutexLock lock(m_stateMutex);
                if (m_encoderWants.rotation_applied && frame.rotation != Media::Video::VideoRotation::kRotation0) {
                    // Upright for a sink that cannot carry the rotation; the capture time stays.
                    if (auto upright = Media::Video::RotateI420(frame.buffer, frame.rotation)) {
                        frame.buffer = std::move(upright);
                        frame.rotation = Media::Video::VideoRotation::kRotation0;
                    }
                }
                if (m_previewSink) m_previewSink->OnFrame(frame);
                if (m_encoderSink && !m_sendPaused) deliverToEncoder(frame, scale, capturerScaled);
            } else {
                LOG_FLT("Found capturing mismatch: got(%i,%i) instead of (%i,%i)", int(received.width),
                        int(received.height), int(expected.width), int(expected.height));
                Utils::MutexLock lock(m_stateMutex);
                m_reconfigurePending = true;
                postEncoderReconfigure(received.width, received.height, int32_t(frame.rotation), generation);
            }
        }
    }
    Utils::MutexLock lock(m_stateMutex);
    ++m_framesReceived;
    {
        Utils::MutexLock stats(m_statsMutex);
        m_preEncodeRate.add(1);
    }
    if (skipped) ++m_framesSkipped;
}

void SendStream::deliverToEncoder(Media::Video::VideoFrame frame, float scale, const VideoSize& capturerScaled)
{
    VideoSize encoderScaled;
    if (scale <= 0.25f &&
        uint64_t(frame.width()) * frame.height() == uint64_t(capturerScaled.width) * capturerScaled.height) {
        const VideoSize half = halved(uint32_t(frame.width()), uint32_t(frame.height()));
        if (auto scaled = scaleBilinear(*frame.buffer, int(half.width), int(half.height))) {
            frame.buffer = std::move(scaled);
            frame.rotation = Media::Video::VideoRotation::kRotation0;
            encoderScaled = half;
        }
    }
    {
        Utils::MutexLock lock(m_statsMutex);
        m_encoderScaledSize = encoderScaled;
    }
    m_encoderSink->OnFrame(frame);
}

void SendStream::AddOrUpdateSink(Media::Video::VideoSinkInterface* sink, const Media::Video::VideoSinkWants& wants)
{
    m_encoderSink = sink;
    m_encoderWants = wants;
}

void SendStream::RemoveSink(Media::Video::VideoSinkInterface* sink)
{
    if (sink != m_encoderSink) return;
    m_encoderSink = nullptr;
    m_encoderWants = {};
}

void SendStream::onCapturedFrame(const VideoSize& captured, const VideoSize& output)
{
    Utils::MutexLock lock(m_statsMutex);
    m_sourceSize = captured;
    m_scaledSize = output;
    m_sourceRate.add(1);
}

bool SendStream::SendRtp(const uint8_t* packet, size_t length, const Media::Streams::PacketOptions& options)
{
    Utils::MutexLock lock(m_sendMutex);
    if (!m_sendTransport) return true;
    MTE::RTPHeader header;
    if (!header.parse(packet, uint32_t(length))) return true;
    if ((__builtin_bswap32(header.ssrc) & 0x0FFFFFFFu) == (m_sendOwnerId & 0x0FFFFFFFu))
        m_sendTransport->SendRtp(packet, length, options);
    else
        LOG_FLT("Drop video packet(ssrc=0x%x) - unknown SSRC", header.ssrc);
    return true;
}

bool SendStream::SendRtcp(const uint8_t* packet, size_t length)
{
    Utils::MutexLock lock(m_sendMutex);
    if (m_sendTransport) m_sendTransport->SendRtcp(packet, length);
    return true;
}

} // namespace qv::ViE
