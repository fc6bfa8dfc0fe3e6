/*
 * Turns a wanted camera into an open one and passes its frames on. apply and detach only record
 * the wish under m_lock. reconcileOnLoop then posts reconcile to the engine's loop, which compares
 * the wish with m_open and m_openCapability and closes or opens the module. Frames come back
 * through OnFrame on another thread, which stores the newest picture under m_lock and calls the
 * frame sink under m_sinkLock. No method here holds both locks at once, so a sink may call
 * lockFrame or running.
 */
#include "ViE/LocalCapture.h"

#include "Log/Log.h"
#include "Media/Video/Capture/VideoCaptureModule.h"
#include "ViE/DeviceManager.h"
#include "ViE/Engine.h"

#include <boost/asio/post.hpp>

#include <chrono>
#include <future>
#include <utility>

namespace qv::ViE {

namespace {

constexpr auto kLoopWait = std::chrono::seconds(5);

} // namespace

LocalCapture::LocalCapture(FrameSink frames, FailureSink failures)
    : m_frames(std::move(frames)), m_failures(std::move(failures))
{}

LocalCapture::~LocalCapture()
{
    // Every task holds a reference: the last one has closed the module.
    if (m_module) closeModule();
}

void LocalCapture::apply(const Device& device, const DevCapability& capability, CaptureCallback::Ptr callback)
{
    bool changed;
    {
        Utils::MutexLock lock(m_lock);
        if (m_detached) return;
        m_callback = std::move(callback);
        // A new callback alone does not count as a change: OnFrame reads m_callback for each
        // frame, so the camera keeps running.
        changed = device != m_wanted || capability != m_wantedCapability;
        m_wanted = device;
        m_wantedCapability = capability;
        if (device == Device{}) m_last = nullptr;
    }
    if (changed && !reconcileOnLoop())
        LOG_WRN("LocalCapture[%p]: the video engine's loop did not switch the camera in time",
                static_cast<void*>(this));
}

void LocalCapture::detach()
{
    {
        Utils::MutexLock lock(m_sinkLock);
        m_frames = nullptr;
        m_failures = nullptr;
    }
    {
        Utils::MutexLock lock(m_lock);
        if (m_detached) return;
        m_detached = true;
        // The empty wish makes OnFrame drop frames at once, even before the loop gets to close the
        // module.
        m_wanted = Device{};
        m_wantedCapability = DevCapability{};
        m_callback = nullptr;
        m_last = nullptr;
    }
    reconcileOnLoop();
}

std::shared_ptr<Frame> LocalCapture::lockFrame()
{
    Utils::MutexLock lock(m_lock);
    return m_last;
}

bool LocalCapture::running() const
{
    Utils::MutexLock lock(m_lock);
    return m_running;
}

bool LocalCapture::reconcileOnLoop()
{
    // Without a running engine nothing opens (and nothing runs to be closed).
    Engine* engine = Engine::instance();
    if (!engine || !engine->ready()) return true;
    // The promise is shared because the task may run after the wait below has given up and this
    // call has returned.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> result = done->get_future();
    auto self = shared_from_this();
    boost::asio::post(engine->eventLoop(), [self, done] {
        self->reconcile();
        done->set_value();
    });
    return result.wait_for(kLoopWait) == std::future_status::ready;
}

void LocalCapture::reconcile()
{
    // Only the copy is made under m_lock. Closing waits for the capture thread, and that thread
    // takes m_lock in OnFrame.
    Device device;
    DevCapability capability;
    {
        Utils::MutexLock lock(m_lock);
        device = m_wanted;
        capability = m_wantedCapability;
    }
    // When two changes are queued quickly, the first task may already open the newer wish, and the
    // second then ends here.
    if (m_module && device == m_open && capability == m_openCapability) return;
    closeModule();
    if (device == Device{}) return;
    Engine* engine = Engine::instance();
    std::shared_ptr<DeviceManager> manager = engine ? engine->deviceManager() : nullptr;
    // A missing engine, manager, capability or module leaves module null, so they share the
    // failure path below.
    std::unique_ptr<VideoCaptureCapability> raw =
        manager ? manager->findCapability(device, capability, false) : nullptr;
    RefObj::Ptr<Media::Video::Capture::VideoCaptureModule> module =
        raw ? manager->createCaptureModule(device) : nullptr;
    if (module) {
        // Registered before the start so that the first frame finds its receiver, and taken back
        // when the start fails.
        module->RegisterCaptureDataCallback(this);
        if (module->StartCapture(*raw) != 0) {
            module->DeRegisterCaptureDataCallback();
            module = nullptr;
        }
    }
    if (!module) {
        LOG_WRN("LocalCapture[%p]: failed to start capture (device=%s, caps=%s)", static_cast<void*>(this),
                device.name().c_str(), capability.toString().c_str());
        Utils::MutexLock lock(m_sinkLock);
        if (m_failures) m_failures(device, capability);
        return;
    }
    LOG_INF("LocalCapture[%p]: capture started (device=%s, caps=%s)", static_cast<void*>(this), device.name().c_str(),
            capability.toString().c_str());
    m_module = std::move(module);
    m_open = device;
    m_openCapability = capability;
    Utils::MutexLock lock(m_lock);
    m_running = true;
}

void LocalCapture::closeModule()
{
    if (!m_module) return;
    // Returns once the capture thread ended: no frame arrives after it.
    m_module->StopCapture();
    m_module->DeRegisterCaptureDataCallback();
    m_module = nullptr;
    m_open = Device{};
    m_openCapability = DevCapability{};
    Utils::MutexLock lock(m_lock);
    m_running = false;
    // Cleared after the stop, so no late frame can put the old camera's picture back.
    m_last = nullptr;
}

void LocalCapture::OnFrame(const Media::Video::VideoFrame& captured)
{
    Media::Video::VideoFrame frame = captured;
    CaptureCallback::Ptr callback;
    {
        Utils::MutexLock lock(m_lock);
        if (m_wanted == Device{}) return;
        callback = m_callback;
    }
    // An effect keeps back every frame it has not processed.
    if (callback && !callback->process(frame)) return;
    if (!frame.buffer) return;
    auto picture = std::make_shared<Frame>();
    picture->setBuffer(frame.buffer, PF_I420);
    picture->setSourceType(kNoSourceType);
    {
        Utils::MutexLock lock(m_lock);
        // Checked again because the callback ran unlocked: apply may have emptied the wish and
        // m_last meanwhile, and storing now would bring an old picture back.
        if (m_wanted == Device{}) return;
        m_last = picture;
    }
    Utils::MutexLock lock(m_sinkLock);
    if (m_frames) m_frames(picture);
}

} // namespace qv::ViE
