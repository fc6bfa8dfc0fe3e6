/*
 * Shows the local camera in a texture, taking calls on the UI thread and doing the work on the
 * engine thread. create, destroy and postAttachToCall post tasks; start makes the camera client,
 * and updateDevice picks the device and the effect, which decides whether the camera may open.
 * attachToCall gives that client up and lets the call's viewer deliver the frames to onFrame
 * instead. A started preview stays alive through the started set until stop runs.
 */
#include "TKE/Conf/VideoPreview.h"

#include "Log/Log.h"
#include "TKE/Conf/CSMap.h"
#include "TKE/Conf/CallEnv.h"
#include "TKE/Conf/SessionViewers.h"

#include <set>
#include <vector>

namespace TKE::Conf {

namespace {

// The started previews, one reference each. Engine thread.
std::set<VideoPreview*>& started()
{
    static std::set<VideoPreview*> set;
    return set;
}

// Posts f with a counted reference to the preview, so the object outlives the wait in the queue
// even if the caller lets go at once. When no postToEngine is set, f is dropped without running.
template <class F>
void toEngine(VideoPreview* preview, F f)
{
    VideoPreview::Ptr held(preview);
    if (auto& post = CallEnv::get().postToEngine) post([held, f] { f(*held); });
}

} // namespace

VideoPreview::VideoPreview(TKE::UI::Texture::Ptr texture) : m_texture(std::move(texture))
{
    LOG_MA1("TKE::VideoPreview[%p]::VideoPreview()", static_cast<void*>(this));
}

VideoPreview::~VideoPreview()
{
    LOG_MA1("TKE::VideoPreview[%p]::~VideoPreview()", static_cast<void*>(this));
    if (m_texture) m_texture->requestUnregister();
    dropVirtualBackground();
    if (m_camera)
        LOG_PNC("TKE::VideoPreview[%p] destroy with alive client %p", static_cast<void*>(this),
                static_cast<void*>(m_camera.get()));
}

void VideoPreview::create()
{
    auto& started = CallEnv::get().voipStarted;
    if (!started || !started()) return;
    toEngine(this, [](VideoPreview& p) { p.start(); });
}

void VideoPreview::destroy()
{
    // Set here and not in stop, so an attach still waiting in the engine queue sees false when it
    // runs and skips a preview that is going away.
    m_active.store(false, std::memory_order_release);
    toEngine(this, [](VideoPreview& p) { p.stop(); });
}

void VideoPreview::postAttachToCall(uint32_t sessionNumber)
{
    toEngine(this, [sessionNumber](VideoPreview& p) {
        if (p.m_active.load(std::memory_order_acquire)) p.attachToCall(sessionNumber);
    });
}

void VideoPreview::start()
{
    if (!m_camera) {
        if (auto& make = PreviewCamera::factory()) {
            // The camera is the preview's own and ends before it: no reference, no cycle.
            m_camera = make([this](const std::shared_ptr<qv::ViE::Frame>& f, TKE::UI::FrameLender& engine) {
                onFrame(f, engine);
            });
        }
        if (!m_camera) LOG_WRN("TKE::VideoPreview[%p] no camera client", static_cast<void*>(this));
    }
    // insert reports true only for a preview not yet in the set, so a repeated start adds no
    // second reference and the single release in stop balances it.
    if (started().insert(this).second) addRef();
    updateDevice();
}

void VideoPreview::stop()
{
    // This may leave the posted task's reference as the last one; that one keeps the object alive
    // for the lines below.
    if (started().erase(this)) release();
    if (m_camera) {
        m_camera->setCaptureCallback(nullptr);
        m_camera->closeDevice();
        m_camera.reset();
    }
    m_cameraOpen = false;
    dropVirtualBackground();
    if (m_sessionNumber != 0) {
        if (CSMap::find(m_sessionNumber))
            if (TKE::UI::VideoViewer::Ptr viewer = SessionViewers::find(m_sessionNumber)) viewer->setPreview(nullptr);
        m_sessionNumber = 0;
    }
    if (m_texture) m_texture->requestUnregister();
}

void VideoPreview::updateDevice()
{
    auto& choice = CallEnv::get().mediaChoice;
    const std::string id = choice ? choice().cameraId : std::string();
    // Only an open camera is switched here. If it is open on A and B is now chosen, it reopens on
    // B; while closed, the id is just stored for a later openCamera.
    if (m_camera && m_cameraOpen && id != m_cameraId) {
        m_cameraId = id;
        m_camera->openDevice(id);
    }
    m_cameraId = id;
    updateVirtualBackground();
}

void VideoPreview::openCamera()
{
    if (!m_camera || m_cameraOpen) return;
    m_camera->openDevice(m_cameraId);
    m_cameraOpen = true;
}

void VideoPreview::dropVirtualBackground()
{
    if (!m_vb) return;
    m_vb->destroy();
    m_vb = nullptr;
}

// Brings camera and effect in line with the current choice. Going from none to blur gives kind 2
// and starts a new background; a later change to an image only reaches configure. An attached
// preview has no camera client and returns at once.
void VideoPreview::updateVirtualBackground()
{
    if (!m_camera) return;
    auto& choice = CallEnv::get().mediaChoice;
    const std::string effect = choice ? choice().effect : std::string();
    const int32_t kind = VirtualBackground::effectKind(effect);
    if (kind == VirtualBackground::None) {
        if (m_vb) {
            // The camera lets go of the callback first, so it is not left calling an effect that
            // is being destroyed.
            m_camera->setCaptureCallback(nullptr);
            dropVirtualBackground();
        }
        m_effectFailed.store(false, std::memory_order_release);
        openCamera();
        return;
    }
    // The plug-in is given the effect's name with its kind: "blur" or the image's path.
    if (m_vb) {
        m_vb->configure(kind, effect);
        return;
    }
    VirtualBackground::Ptr vb = VirtualBackground::create();
    if (!vb->init()) {
        vb->destroy();
        // Without the effect the camera stays off: the user chose not to show the background.
        LOG_WRN("TKE::VideoPreview[%p] virtual background failed, camera stays off", static_cast<void*>(this));
        if (m_cameraOpen) {
            m_camera->closeDevice();
            m_cameraOpen = false;
        }
        m_effectFailed.store(true, std::memory_order_release);
        return;
    }
    m_vb = vb;
    // Callback and effect are in place before openCamera, so the first picture already passes
    // through process.
    m_camera->setCaptureCallback(vb);
    m_vb->configure(kind, effect);
    m_effectFailed.store(false, std::memory_order_release);
    openCamera();
}

void VideoPreview::attachToCall(uint32_t sessionNumber)
{
    if (sessionNumber == m_sessionNumber) return;
    LOG_EVT("TKE::VideoPreview[%p] attach to call %u", static_cast<void*>(this), sessionNumber);
    if (m_camera) {
        m_camera->setCaptureCallback(nullptr);
        m_camera->closeDevice();
        m_camera.reset();
        m_cameraOpen = false;
    }
    dropVirtualBackground();
    m_sessionNumber = sessionNumber;
    CallSession* session = CSMap::find(sessionNumber);
    if (!session) return;
    if (TKE::UI::VideoViewer::Ptr viewer = SessionViewers::find(sessionNumber))
        viewer->setPreview(PreviewSink::Ptr(this));
    else
        LOG_PNC("TKE:: vide viewer not assigned for call %p", static_cast<void*>(session));
}

void VideoPreview::refreshAll()
{
    // Copies: updateDevice may change nothing of the set, but a reference keeps each alive.
    std::vector<Ptr> previews(started().begin(), started().end());
    for (const Ptr& p : previews) p->updateDevice();
}

// A frame with bss() set goes to the texture as it is and records size 0 by 0. Any other is read
// through lockFrame, and what that returns is given back on the failure path too. A failed lock
// also records 0 by 0, while the texture gets no new frame.
void VideoPreview::onFrame(const std::shared_ptr<qv::ViE::Frame>& frame, TKE::UI::FrameLender& engine)
{
    if (!frame) return;
    uint32_t w = 0, h = 0;
    if (frame->bss()) {
        if (m_texture) m_texture->setFrame(*frame);
    } else {
        std::shared_ptr<qv::ViE::Frame> locked = engine.lockFrame(frame->sourceType());
        if (!locked || locked->bss()) {
            LOG_WRN("TKE::VideoPreview fail lock render frame");
            if (locked) engine.releaseFrame(locked);
        } else {
            if (m_texture) m_texture->setFrame(*locked);
            w = locked->width();
            h = locked->height();
            engine.releaseFrame(locked);
        }
    }
    m_sizeLock.lock();
    m_width = w;
    m_height = h;
    m_sizeLock.unlock();
}

std::pair<uint32_t, uint32_t> VideoPreview::size()
{
    m_sizeLock.lock();
    std::pair<uint32_t, uint32_t> out{m_width, m_height};
    m_sizeLock.unlock();
    return out;
}

} // namespace TKE::Conf
