/*
 * Turns one channel's settings into a running camera and a simulcast send stream, and rebuilds the
 * parts a change touches. The capability gives the encoder parameters, and these with the flow
 * mask give the layers, so capture is set up before sending starts. If no picture arrives, the
 * statistics tick drives the failbacks. The encoder stream and the capture engine and format are
 * shared with the thread that delivers frames, under m_stateMutex; it is not recursive, so methods
 * that lock it must be called without it.
 */
#include "ViE/SendStream.h"

#include "Log/Log.h"
#include "ViE/DeviceManager.h"
#include "ViE/Engine.h"
#include "ViE/Factory.h"
#include "ViE/Profile.h"
#include "VoIPException.h"

#include <chrono>
#include <thread>

namespace qv::ViE {

namespace {

std::shared_ptr<DeviceManager> currentManager()
{
    Engine* engine = Engine::instance();
    auto manager = engine ? engine->deviceManager() : nullptr;
    if (!manager) throw VoIPException("Video engine is not running");
    return manager;
}

} // namespace

SendStream::SendStream(uint32_t channelId, Media::Video::VideoSinkInterface* encoderSink, DeviceFailure onDeviceFailure)
    : m_channelId(channelId),
      m_encoderSink(encoderSink),
      m_onDeviceFailure(std::move(onDeviceFailure)),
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

EncoderParams SendStream::computeEncoderParams(const DevCapability& c, bool sizeFromCapability) const
{
    EncoderParams e;
    Profile p = Profile::forResolution(c.width, c.height, c.rate, 0, m_settings.p2p);
    uint32_t codec, w, h;
    if (m_settings.p2p) {
        if (readP2PCodecOverride(codec, w, h)) e.codec = codec;
    } else if (uint64_t(c.width) * c.height > 921600) {
        // Outside p2p the profile is capped at 720p: 1920x1080 has 2073600 pixels and takes the
        // 1280x720 profile, while 1280x720 has exactly 921600 and keeps its own. The 64-bit
        // product can't wrap for large sizes.
        p = Profile::forResolution(1280, 720, c.rate, 0, false);
    }
    const bool rotated = c.rotation == 90 || c.rotation == 270;
    e.width = sizeFromCapability ? c.width : p.width();
    e.height = sizeFromCapability ? c.height : p.height();
    if (rotated) std::swap(e.width, e.height);
    e.minBitrate = p.minBitrateKbps();
    e.maxBitrate = p.maxBitrateKbps();
    e.frameRate = p.frameRate();
    e.pixelFormat = c.format;
    e.rotation = c.rotation;
    const std::string& name = m_settings.device.name();
    // The name test is case-sensitive and matches anywhere in the name. The maximum set here
    // reaches layer 0 only, because startSending() takes the rates of layers 1 and 2 from their
    // own profiles.
    if (m_settings.device.flag() || (name.size() >= 3 && name.find("NDI") != std::string::npos)) {
        LOG_EVT("Improving bitrate for selected NDI camera(%s)", name.c_str());
        e.minBitrate = 1200;
        e.maxBitrate = 1500;
    }
    return e;
}

void SendStream::startSending()
{
    std::lock_guard lock(m_stateMutex);
    LOG_INF(" Starting send stream for channel(id=%u): flows_mask=%d ...", m_channelId, m_flowsMask);
    if (m_encoderStream) throw VoIPException("Video send stream already exists");
    Media::Video::VideoSendStream::Config config;
    config.rtp.payload_type = codecPayloadType(m_encoderParams.codec);
    config.rtp.max_packet_size = 1200;
    config.send_transport = m_settings.transport;
    Media::Video::VideoSendStream::EncoderConfig encoder;
    const EncoderParams& e = m_encoderParams;
    const bool rotated = e.rotation == 90 || e.rotation == 270;
    // Streams and SSRCs are pushed together, so equal indexes mean the same layer, and the
    // smallest layer comes first. A mask of 5 gives layer 2, then layer 0.
    for (int layer = 2; layer >= 0; --layer) {
        if (!(m_flowsMask & (1 << layer))) continue;
        Media::Video::VideoStream s;
        if (layer == 0) {
            s = {int(e.width), int(e.height), int(e.frameRate), int(e.maxBitrate * 1000), true};
        } else {
            uint32_t w = rotated ? e.height : e.width, h = rotated ? e.width : e.height;
            const Profile p = Profile::forResolution(w, h, e.frameRate, layer, false);
            // A layer takes its profile's size only if the encoder picture has at least as many
            // pixels, so it isn't scaled up; a smaller picture keeps its own size.
            if (uint64_t(e.width) * e.height >= uint64_t(p.width()) * p.height()) {
                w = p.width();
                h = p.height();
            }
            if (rotated) std::swap(w, h);
            s = {int(w), int(h), int(p.frameRate()), int(p.maxBitrateKbps() * 1000), true};
        }
        encoder.streams.push_back(s);
        config.rtp.ssrcs.push_back(layerSsrc(layer, m_settings.ownerId));
    }
    m_encoderStream = m_settings.call->CreateVideoSendStream(config, encoder);
    if (!m_encoderStream) throw VoIPException("Failed to create send stream");
    m_encoderStream->Start();
    LOG_INF(" Send stream for channel(id=%u) has been started", m_channelId);
}

void SendStream::stopSending()
{
    // Holding the lock through Stop and Destroy keeps OnFrame() from handing a frame to a stream
    // that is going away. Without a stream this does nothing, so callers needn't check.
    std::lock_guard lock(m_stateMutex);
    if (!m_encoderStream) return;
    LOG_INF(" Stopping send stream for channel(id=%u) ...", m_channelId);
    m_encoderStream->Stop();
    if (m_settings.call) m_settings.call->DestroyVideoSendStream(m_encoderStream);
    m_encoderStream = nullptr;
    LOG_INF(" Send stream for channel(id=%u) has been stopped", m_channelId);
}

void SendStream::setEnabledFlows(int32_t mask)
{
    if (mask == m_flowsMask) return;
    // The mask is kept even when nothing can be sent yet, and configure() uses it once camera,
    // call and transport are there. Layers are passed in when the stream is created, so a new mask
    // means a new stream.
    m_flowsMask = mask;
    stopSending();
    if (m_module && m_settings.call && m_settings.transport && mask > 0) startSending();
}

void SendStream::configure(const SendStreamSettings& next)
{
    if (!(next != m_settings)) return;
    try {
        if (!(next.captureScale == m_settings.captureScale)) {
            // Scales up to 0.25 are raised by 0.25: 0.25 reaches the capturer as 0.5, while 0.3
            // stays 0.3. A change of scale alone restarts neither camera nor stream.
            const float scale = next.captureScale <= 0.25f ? next.captureScale + 0.25f : next.captureScale;
            m_capturer.setScale(scale);
        }
        const bool captureChanged =
            next.device != m_settings.device || next.capability != m_settings.capability || next.p2p != m_settings.p2p;
        const Device oldDevice = m_settings.device;
        const DevCapability oldCapability = m_captureCapability;
        const bool sendChanged = next.call != m_settings.call || next.transport != m_settings.transport ||
                                 next.ownerId != m_settings.ownerId || next.p2p != m_settings.p2p;
        // Must come before m_settings is replaced, because stopSending() destroys the stream
        // through the call in m_settings, which has to be the one that created it.
        if (captureChanged || sendChanged) stopSending();
        m_settings = next;
        if (captureChanged) configureCapture(oldDevice, oldCapability);
        if ((captureChanged || sendChanged) && m_module && m_settings.call && m_settings.transport && m_flowsMask > 0)
            startSending();
    } catch (const std::exception&) {
        // The reset also forgets the failed settings, so passing the same ones again is a new
        // attempt and not an early return.
        stopAndReset();
        throw;
    }
}

void SendStream::configureCapture(const Device& oldDevice, const DevCapability& oldCapability)
{
    {
        const SendStreamSettings& next = m_settings;
        const bool wanted = !next.device.uniqueId().empty() && next.capability != DevCapability{};
        if (wanted) {
            m_captureCapability = next.capability;
            m_encoderParams = computeEncoderParams(m_captureCapability, false);
            m_capabilityFailbackTried = false;
            m_engineFailbackTried = false;
            m_previousEngine = -1;
            if (oldDevice != next.device || oldCapability != m_captureCapability || !m_module) {
                stopCapture(true);
                startCapture();
            }
        } else if (next.device.uniqueId().empty()) {
            // Only an empty unique id closes the camera here. A device with a default capability
            // matches neither branch and leaves a running camera as it is.
            stopCapture(true);
        }
    }
}

void SendStream::stopAndReset()
{
    stopSending();
    stopCapture(true);
    m_settings = SendStreamSettings{};
}

// Serves first tries and failbacks, told apart by the two tried marks. A missing capability throws
// on a first try, but during a failback it goes to captureFailed() and this returns normally, so a
// normal return doesn't prove that a camera is open.
void SendStream::startCapture()
{
    const Device& device = m_settings.device;
    LOG_INF(" Starting capture module (device=%s, caps=%s) for channel(id=%u) ...", device.name().c_str(),
            m_captureCapability.toString().c_str(), m_channelId);
    if (m_module) throw VoIPException("Video capture module already exists");
    {
        std::lock_guard lock(m_stateMutex);
        m_capturePixelFormat = PF_NONE;
        m_captureEngine = -1;
        m_firstFrameSeen = false;
    }
    // The counters restart with each camera, so every attempt gets its own five ticks in
    // checkNoPicture().
    m_framesReceived = 0;
    m_statsTicks = 0;
    auto manager = currentManager();
    std::unique_ptr<VideoCaptureCapability> raw;
    if (m_engineFailbackTried) {
        for (const DevCapability& c : manager->capabilities(device)) {
            // On the other engine only the size has to match, so the first entry of equal width
            // and height is taken whatever its rate or format. Without one, raw stays empty and
            // the failback ends below.
            if (c.width == m_captureCapability.width && c.height == m_captureCapability.height) {
                LOG_EVT("Found Capture Engine failback capability%s", c.toString().c_str());
                raw = manager->findCapability(device, c, true);
                break;
            }
        }
    } else {
        if (manager->capabilities(device).empty()) {
            Engine::instance()->onDevicesChanged();
            manager = currentManager();
            m_captureCapability = manager->raiseFrameRate(device, m_captureCapability);
        }
        raw = manager->findCapability(device, m_captureCapability, !m_capabilityFailbackTried);
    }
    if (!raw) {
        VoIPException e("Video device (" + device.name() + ") has no capability" + m_captureCapability.toString());
        if (!m_capabilityFailbackTried && !m_engineFailbackTried) throw e;
        LOG_FLT("%s", e.what());
        captureFailed();
        return;
    }
    // The format found is stored on the first try and then left alone, so a capability failback
    // searches with the format that gave no picture, and with false as the last argument.
    if (!m_capabilityFailbackTried) m_captureCapability.format = pixelFormatFromVideoType(raw->videoType);
    Device listed = device;
    if (manager->findDevice(device, listed)) {
        if (listed.uniqueId() != device.uniqueId())
            LOG_EVT("Mapped device(%s,%s) to device(%s,%s)", device.name().c_str(), device.uniqueId().c_str(),
                    listed.name().c_str(), listed.uniqueId().c_str());
    } else {
        LOG_FLT("Failed to find device for uniqueID=[%s]", device.uniqueId().c_str());
    }
    {
        std::lock_guard lock(m_stateMutex);
        // Stored before StartCapture(), because OnFrame() reads both at the first frame and
        // reports them to the engine as confirmed.
        m_captureEngine = Factory::currentEngine();
        m_capturePixelFormat = pixelFormatFromVideoType(raw->videoType);
    }
    m_module = manager->createCaptureModule(listed);
    if (!m_module)
        throw VoIPException("Failed to create capture module for device [" + listed.name() + "," + listed.uniqueId() +
                            "]");
    m_module->RegisterCaptureDataCallback(&m_capturer);
    LOG_INF(" Starting capture module with native capability: w=%d, h=%d, fps=%d, videoType=%s, interlaced=%d",
            raw->width, raw->height, raw->maxFPS, pixelFormatName(pixelFormatFromVideoType(raw->videoType)),
            raw->interlaced ? 1 : 0);
    if (m_module->StartCapture(*raw) != 0) {
        stopCapture(false);
        throw VoIPException("Failed to start capture module for device [" + listed.name() + "," + listed.uniqueId() +
                            "]");
    }
    LOG_INF(" Capture module for channel(id=%u) has been started", m_channelId);
    m_capturer.start();
}

void SendStream::stopCapture(bool)
{
    if (!m_module) return;
    {
        std::lock_guard lock(m_stateMutex);
        m_capturePixelFormat = PF_NONE;
        m_captureEngine = -1;
    }
    LOG_INF(" Stopping capture module (device=%s, caps=%s) for channel(id=%u) ...", m_settings.device.name().c_str(),
            m_captureCapability.toString().c_str(), m_channelId);
    m_module->DeRegisterCaptureDataCallback();
    if (m_module->CaptureStarted()) {
        const int32_t result = m_module->StopCapture();
        LOG_INF(" Stop capture: result=%d", result);
        // The media layer's modules stop synchronously (their threads are joined); a module that
        // still says it captures gets at most five more tries.
        for (int i = 0; i < 5 && m_module->CaptureStarted(); ++i) {
            LOG_INF(" Waiting for capturing to stop...");
            // A module that never stops holds up the calling thread for at least 2.5 s, five waits
            // of 500 ms.
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            m_module->StopCapture();
        }
    }
    m_module = nullptr;
    LOG_INF(" Capture module for channel(id=%u) has been stopped", m_channelId);
    m_capturer.stop();
    m_framesReceived = 0;
    m_statsTicks = 0;
}

// Takes one step per call: another capability, then another engine, then giving up. A step returns
// once the camera is restarted, and checkNoPicture() calls again if five more ticks bring no
// frame. An exception in a step also ends in captureFailed().
void SendStream::captureFailback()
{
    try {
        if (!m_capabilityFailbackTried) {
            LOG_EVT("Trying to find alternative capability to check");
            m_capabilityFailbackTried = true;
            stopCapture(true);
            startCapture();
            return;
        }
        Engine* engine = Engine::instance();
        // After a frame has confirmed the capture settings the engine is no longer switched here,
        // since the choice held by Factory is not per channel.
        if (m_engineFailbackTried || (engine && engine->hasConfirmedCaptureSettings())) {
            LOG_EVT("All capture failbacks have been done");
            captureFailed();
            return;
        }
        LOG_EVT("Trying to find alternative capture engine to check");
        m_engineFailbackTried = true;
        m_previousEngine = Factory::currentEngine();
        const auto next = Factory::fallbackEngine();
        if (!next) {
            LOG_EVT("Alternative capture engine wasn't found");
            captureFailed();
            return;
        }
        LOG_EVT("Found the next platform capture engine to check");
        Factory::setCurrentEngine(*next);
        if (engine) engine->onDevicesChanged();
        if (currentManager()->hasDevice(m_settings.device)) {
            stopCapture(true);
            startCapture();
        } else {
            LOG_FLT("Failed to failback to next capture engine: no corresponding device has been found.");
            captureFailed();
        }
    } catch (const std::exception& e) {
        LOG_FLT("Capture failback failure: %s", e.what());
        captureFailed();
    }
}

// The engine report comes first because it needs m_previousEngine, which is cleared below.
// m_settings stays, so the callback gets the device and capability that were asked for, and
// configure() with equal settings doesn't reopen the camera.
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
        // Without confirmed settings an engine switch made by the failback is undone, so the next
        // attempt starts from Media Foundation.
        Factory::setCurrentEngine(Factory::kMediaFoundation);
        engine->onDevicesChanged();
    }
}

void SendStream::checkNoPicture()
{
    if (!m_module || !m_module->CaptureStarted()) return;
    // Testing for equality makes the check run once per camera start: tick 4 is too early, tick 5
    // decides, tick 6 returns. Pictures that stop later raise no alarm here.
    if (++m_statsTicks != 5) return;
    if (m_framesReceived > 0) {
        if (m_engineFailbackTried && m_previousEngine >= 0) {
            if (Engine* engine = Engine::instance())
                engine->onCaptureEngineFailback(m_previousEngine, Factory::currentEngine(), true);
            m_engineFailbackTried = false;
            m_capabilityFailbackTried = false;
            m_previousEngine = -1;
        }
        return;
    }
    LOG_FLT("No picture alarm for channel(id=%u) with device(%s) captured=0, skipped=0", m_channelId,
            m_settings.device.name().c_str());
    captureFailback();
}

void SendStream::OnFrame(const Media::Video::VideoFrame& frame)
{
    bool first = false;
    int32_t engine;
    uint32_t format;
    {
        std::lock_guard lock(m_stateMutex);
        first = !m_firstFrameSeen;
        m_firstFrameSeen = true;
        engine = m_captureEngine;
        format = m_capturePixelFormat;
    }
    // The mark set under the lock makes this happen once per camera start, and the call comes
    // after the lock is released, so engine code doesn't run under m_stateMutex.
    if (first)
        if (Engine* e = Engine::instance()) e->setConfirmedCaptureSettings(engine, format);
    ++m_framesReceived;
    if (m_encoderSink) m_encoderSink->OnFrame(frame);
    // Held through the call, so stopSending() can't destroy the stream while it takes the frame.
    std::lock_guard lock(m_stateMutex);
    if (m_encoderStream) m_encoderStream->OnFrame(frame);
}

void SendStream::onCapturedFrame(const VideoSize& captured, const VideoSize& output)
{
    // With a mutex of its own, the camera's thread doesn't wait while OnFrame() holds m_stateMutex
    // for the encoder.
    std::lock_guard lock(m_statsMutex);
    m_sourceSize = captured;
    m_scaledSize = output;
    m_sourceRate.add(1);
}

} // namespace qv::ViE
