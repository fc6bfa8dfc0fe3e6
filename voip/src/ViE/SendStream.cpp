#include "ViE/SendStream.h"

#include "Log/Log.h"
#include "ViE/DeviceManager.h"
#include "ViE/Engine.h"
#include "ViE/Factory.h"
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
    stopCapture(false);
}

void SendStream::configure(const SendStreamSettings& next)
{
    if (!(next != m_settings)) return;
    try {
        if (!(next.captureScale == m_settings.captureScale)) {
            const float scale = next.captureScale <= 0.25f ? next.captureScale + 0.25f : next.captureScale;
            m_capturer.setScale(scale);
        }
        const bool captureChanged =
            next.device != m_settings.device || next.capability != m_settings.capability || next.p2p != m_settings.p2p;
        const Device oldDevice = m_settings.device;
        const DevCapability oldCapability = m_captureCapability;
        m_settings = next;
        if (!captureChanged) return;
        const bool wanted = !next.device.uniqueId().empty() && next.capability != DevCapability{};
        if (wanted) {
            m_captureCapability = next.capability;
            m_capabilityFailbackTried = false;
            m_engineFailbackTried = false;
            m_previousEngine = -1;
            if (oldDevice != next.device || oldCapability != m_captureCapability || !m_module) {
                stopCapture(true);
                startCapture();
            }
        } else if (next.device.uniqueId().empty()) {
            stopCapture(true);
        }
    } catch (const std::exception&) {
        stopAndReset();
        throw;
    }
}

void SendStream::stopAndReset()
{
    stopCapture(true);
    m_settings = SendStreamSettings{};
}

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
    m_framesReceived = 0;
    auto manager = currentManager();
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
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            m_module->StopCapture();
        }
    }
    m_module = nullptr;
    LOG_INF(" Capture module for channel(id=%u) has been stopped", m_channelId);
    m_capturer.stop();
}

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
    if (first)
        if (Engine* e = Engine::instance()) e->setConfirmedCaptureSettings(engine, format);
    ++m_framesReceived;
    if (m_encoderSink) m_encoderSink->OnFrame(frame);
}

void SendStream::onCapturedFrame(const VideoSize& captured, const VideoSize& output)
{
    std::lock_guard lock(m_statsMutex);
    m_sourceSize = captured;
    m_scaledSize = output;
    m_sourceRate.add(1);
}

} // namespace qv::ViE
