#include "TKE/Conf/VPClient.h"

#include "Log/Log.h"
#include "Media/Video/Capture/VideoCaptureModule.h"
#include "TKE/Conf/CameraOpening.h"
#include "TKE/Conf/CameraSelect.h"
#include "ViE/DeviceManager.h"
#include "ViE/Engine.h"

#include <boost/asio/post.hpp>

#include <chrono>
#include <future>
#include <utility>
#include <vector>

namespace TKE::Conf {

namespace {

// Runs fn on the video engine's loop and waits a bounded time for it; false when it did not run.
bool onVideoLoop(qv::ViE::Engine& engine, std::function<void()> fn)
{
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> result = done->get_future();
    boost::asio::post(engine.eventLoop(), [fn = std::move(fn), done] {
        fn();
        done->set_value();
    });
    return result.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
}

} // namespace

VPClient::VPClient(Sink sink) : m_sink(std::move(sink))
{
    LOG_MA1("TKE::Conf::VPClient[%p]::VPClient()", static_cast<void*>(this));
}

VPClient::~VPClient()
{
    closeDevice();
    LOG_MA1("TKE::Conf::VPClient[%p]::~VPClient()", static_cast<void*>(this));
}

void VPClient::openDevice(const std::string& cameraId)
{
    qv::ViE::Engine* engine = qv::ViE::Engine::instance();
    if (!engine) return;
    const std::vector<qv::ViE::Device> devices = engine->devices();
    if (devices.empty()) return;
    std::vector<std::string> ids;
    for (const qv::ViE::Device& d : devices) ids.push_back(d.uniqueId());
    const qv::ViE::Device device = devices[findDeviceIndex(cameraId, ids)];
    const qv::ViE::DevCapability capability = selectCaptureCapability(engine->capabilities(device));
    closeDevice();
    // The task holds what it needs: a caller that stopped waiting abandons it (this client may
    // be gone by the time the loop runs it).
    auto opening = std::make_shared<CameraOpening>();
    VPClient* self = this;
    const bool ran = onVideoLoop(*engine, [opening, self, engine, device, capability] {
        const bool opened = opening->run([&]() -> CameraOpening::Module {
            std::shared_ptr<qv::ViE::DeviceManager> manager = engine->deviceManager();
            if (!manager) return nullptr;
            std::unique_ptr<qv::ViE::VideoCaptureCapability> raw = manager->findCapability(device, capability, false);
            CameraOpening::Module m = raw ? manager->createCaptureModule(device) : nullptr;
            if (!m) return nullptr;
            m->RegisterCaptureDataCallback(self);
            if (m->StartCapture(*raw) != 0) {
                m->DeRegisterCaptureDataCallback();
                return nullptr;
            }
            return m;
        });
        if (!opened) LOG_WRN("TKE::Conf::VPClient[%p] camera opening abandoned", static_cast<void*>(self));
    });
    CameraOpening::Module module = opening->take();
    if (!module) {
        LOG_WRN("TKE::Conf::VPClient[%p] fail open camera [%s]%s", static_cast<void*>(this), device.name().c_str(),
                ran ? "" : ", the video engine's loop did not run in time");
        return;
    }
    LOG_EVT("TKE::Conf::VPClient[%p] camera [%s] %s", static_cast<void*>(this), device.name().c_str(),
            capability.toString().c_str());
    m_module = std::move(module);
}

void VPClient::closeDevice()
{
    if (!m_module) return;
    // Returns once the capture thread ended: no frame arrives after it.
    m_module->StopCapture();
    m_module->DeRegisterCaptureDataCallback();
    m_module = nullptr;
    std::lock_guard lock(m_lock);
    m_last = nullptr;
}

void VPClient::setCaptureCallback(qv::ViE::CaptureCallback::Ptr callback)
{
    std::lock_guard lock(m_lock);
    m_callback = std::move(callback);
}

std::shared_ptr<qv::ViE::Frame> VPClient::lockFrame(uint32_t)
{
    std::lock_guard lock(m_lock);
    return m_last;
}

void VPClient::OnFrame(const Media::Video::VideoFrame& captured)
{
    Media::Video::VideoFrame frame = captured;
    qv::ViE::CaptureCallback::Ptr callback;
    {
        std::lock_guard lock(m_lock);
        callback = m_callback;
    }
    // A chosen effect keeps back every frame it has not processed.
    if (callback && !callback->onFrame(frame)) return;
    if (!frame.buffer) return;
    auto picture = std::make_shared<qv::ViE::Frame>();
    picture->setBuffer(frame.buffer, qv::ViE::PF_I420);
    picture->setSourceType(0);
    {
        std::lock_guard lock(m_lock);
        m_last = picture;
    }
    auto key = std::make_shared<qv::ViE::Frame>();
    key->setSourceType(0);
    if (m_sink) m_sink(key, *this);
}

void VPClient::install()
{
    PreviewCamera::factory() = [](Sink sink) -> std::unique_ptr<PreviewCamera> {
        return std::make_unique<VPClient>(std::move(sink));
    };
}

} // namespace TKE::Conf
