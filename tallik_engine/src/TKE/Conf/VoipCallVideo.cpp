// The video half of the media leg: the camera it sends (device, capability, virtual background),
// the tiles and layout it receives, and the video agent that feeds the call's viewer.
#include "Log/Log.h"
#include "TKE/Conf/CameraSelect.h"
#include "TKE/Conf/SessionFlags.h"
#include "TKE/Conf/VoipCall.h"

#include <string>
#include <vector>

namespace TKE::Conf {

namespace SF = SessionFlags;

// Works out two directions: send needs cameraOn, receive needs send or a viewer with remote video,
// and hold turns both off. With the camera on and no viewer, receive is still true, because the
// port's enable argument covers sending too.
void VoipCall::syncVideo()
{
    if (!m_owner) return;
    const uint32_t sf = m_owner->legSessionFlags();
    bool send = false, receive = false;
    if (!(sf & SF::onHold)) {
        send = (sf & SF::cameraOn) != 0;
        receive = send || ((sf & SF::hasViewer) && (sf & SF::remoteVideo));
    }
    bool noCamera = false;
    if (send) {
        uint32_t devices = 0;
        // If the count throws, devices stays 0 and the leg goes on as if there were no camera.
        guarded("video devices", [&] { devices = m_port->videoDeviceCount(); });
        noCamera = devices == 0;
    }
    // A chosen effect that cannot run keeps the camera off: no picture without it leaves.
    bool effectFailed = false;
    if (send && !noCamera && !has(CameraSent)) effectFailed = !syncVirtualBackground();
    // Without a camera the leg is a viewer and the camera bit stays clear, so the UI shows that
    // there is no camera instead of a camera that sends nothing.
    if (noCamera || effectFailed) {
        send = false;
        receive = (sf & SF::hasViewer) && (sf & SF::remoteVideo);
    }
    // The device is chosen before broadcasting is enabled, and only when sending begins; later
    // camera changes come through onVideoMediaChanged.
    if (send && !has(CameraSent)) syncCaptureDevice();
    if (!send && has(CameraSent)) {
        stopCapture();
        // This reads the session's flags, so with the camera off or on hold it drops the effect.
        syncVirtualBackground();
    }
    if (receive != has(VideoOn) || send != has(CameraSent)) {
        // Both bits change together after success. A throw leaves them as they were, so the next
        // syncVideo sees the difference again.
        if (guarded("enableBroadcasting", [&] { m_port->enableBroadcasting(LegPort::Video, receive, send, false); })) {
            // The last pictures of the slots stay in the viewer unless they go with the video.
            if (!receive && has(VideoOn)) m_videoAgent.clearSlots();
            setFlag(VideoOn, receive);
            setFlag(CameraSent, send);
        }
    }
    if (noCamera && (sf & SF::cameraOn)) {
        LOG_WRN("TKE::Conf::VoipCall[%p] no camera, camera stays off", static_cast<void*>(this));
        // The session is told last, when the leg's bits already hold the outcome, so a sync
        // started from this call does not work on old bits.
        m_owner->cameraUnavailable();
    } else if (effectFailed) {
        m_owner->cameraUnavailable();
    }
}

void VoipCall::syncCaptureDevice()
{
    qv::VideoEngine* engine = nullptr;
    std::vector<qv::ViE::Device> devices;
    guarded("video devices", [&] {
        engine = m_port->videoEngine();
        devices = m_port->videoDevices();
    });
    // Also covers a throw above, which leaves the list empty. The index below is used unchecked
    // and needs a list with at least one device.
    if (!engine || devices.empty()) return;
    const qv::ViE::Device& device = devices[findDeviceIndex(m_media.cameraId, devices)];
    guarded("capture device", [&] {
        engine->setCaptureDevice(device, selectCaptureCapability(m_port->videoCapabilities(device)));
        engine->applySettings();
    });
}

// A default-built device and capability stand for no camera.
void VoipCall::stopCapture()
{
    qv::VideoEngine* engine = m_port->videoEngine();
    if (!engine) return;
    guarded("capture device", [&] {
        engine->setCaptureDevice(qv::ViE::Device(), qv::ViE::DevCapability());
        engine->applySettings();
    });
}

// Returns true when the effect is set up or none is needed. It tests the session's cameraOn flag
// rather than CameraSent, because syncVideo calls it before that bit is set.
bool VoipCall::syncVirtualBackground()
{
    const int32_t kind = VirtualBackground::effectKind(m_media.effect);
    const bool sending =
        m_owner && !(m_owner->legSessionFlags() & SF::onHold) && (m_owner->legSessionFlags() & SF::cameraOn);
    if (sending && kind != VirtualBackground::None) {
        if (m_vb) {
            // A running effect is only reconfigured; its capture callback stays in place.
            m_vb->configure(kind, m_media.effect);
            return true;
        }
        qv::VideoEngine* engine = m_port->videoEngine();
        VirtualBackground::Ptr vb = VirtualBackground::create();
        if (!engine || !vb->init()) {
            vb->destroy();
            LOG_PNC("TKE:: fail init virtual background, need notify user and don't turn ON webcam (show "
                    "placeholder or so)");
            return false;
        }
        vb->configure(kind, m_media.effect);
        m_vb = vb;
        guarded("capture callback", [&] {
            engine->setCaptureCallback(vb);
            engine->applySettings();
        });
        return true;
    }
    dropVirtualBackground();
    return true;
}

// The callback is taken off the engine before the effect is destroyed, so the engine does not keep
// feeding frames to a destroyed one.
void VoipCall::dropVirtualBackground()
{
    if (!m_vb) return;
    if (qv::VideoEngine* engine = m_port->videoEngine())
        guarded("capture callback", [&] {
            engine->setCaptureCallback(nullptr);
            engine->applySettings();
        });
    m_vb->destroy();
    m_vb = nullptr;
}

void VoipCall::onVideoMediaChanged(const MediaChoice& media)
{
    if (media.effect != m_media.effect) {
        m_media.effect = media.effect;
        // The new effect is stored first because syncVirtualBackground reads m_media. With the
        // camera off, storing it is enough: syncVideo sets it up when sending begins.
        if (has(CameraSent) && !syncVirtualBackground()) {
            // The new effect cannot run: the camera goes off rather than show the room.
            stopCapture();
            // Passing the current VideoOn bit keeps remote video coming in while only the sending
            // stops.
            if (guarded("enableBroadcasting",
                        [&] { m_port->enableBroadcasting(LegPort::Video, has(VideoOn), false, false); }))
                setFlag(CameraSent, false);
            if (m_owner) m_owner->cameraUnavailable();
        }
    }
    if (media.cameraId != m_media.cameraId) {
        m_media.cameraId = media.cameraId;
        if (has(CameraSent)) syncCaptureDevice();
    }
}

void VoipCall::attachVideoAgent()
{
    qv::VideoEngine* engine = nullptr;
    guarded("video agent", [&] { engine = m_port->videoEngine(); });
    if (!engine) return;
    engine->setAgent(&m_videoAgent);
    m_videoAgent.setFrames(std::make_unique<TKE::UI::VideoEngineFrames>(*engine));
}

void VoipCall::detachVideoAgent()
{
    qv::VideoEngine* engine = nullptr;
    guarded("video agent", [&] { engine = m_port->videoEngine(); });
    // The frames object was built on the engine, so it is released even when the engine no longer
    // holds this agent. If another agent has been set since, it is left in place.
    m_videoAgent.setFrames(nullptr);
    if (!engine || engine->agent() != &m_videoAgent) return;
    engine->setAgent(nullptr);
    applyVideo();
}

void VoipCall::applyVideo()
{
    if (qv::VideoEngine* engine = m_port->videoEngine()) guarded("applySettings", [&] { engine->applySettings(); });
}

void VoipCall::setViewer(TKE::UI::VideoViewer::Ptr viewer)
{
    // A viewer that arrives during a share learns the presenter here; later changes reach it
    // through setScreenSharingPresenter. A null viewer is allowed and detaches both agents from
    // the old one.
    if (viewer) viewer->setPresenter(m_presenter);
    // The screen-sharing agent takes the remote cursor and the shared screen to the same viewer.
    m_ssAgent.setViewer(viewer);
    m_videoAgent.setViewer(std::move(viewer));
    applyVideo();
}

bool VoipCall::applySlotsConfig(const VideoSlotsConfig& slots, bool apply)
{
    LOG_INF("TKE:: Apply new video slots config: mode: %c, ms: %u, res: %u %u, as: %i", slots.sideBarMode ? 'S' : 'G',
            slots.maxSlots, slots.slotResolution, slots.activeSpeakerResolution, slots.showActiveSpeaker ? 1 : 0);
    qv::VideoEngine* engine = m_port->videoEngine();
    if (!engine) return false;
    // Widths follow 16:9 from the height, multiplying before the integer division: 180 gives 320
    // and 720 gives 1280, while 100 is cut to 177.
    const qv::ViE::VideoSize minimum{slots.slotResolution * 16u / 9u, slots.slotResolution};
    const qv::ViE::VideoSize maximum{slots.activeSpeakerResolution * 16u / 9u, slots.activeSpeakerResolution};
    // Gallery needs both switches off; an active speaker forces the sidebar layout even without
    // sideBarMode.
    const bool gallery = !slots.sideBarMode && !slots.showActiveSpeaker;
    auto set = engine->setTileSizes(minimum, maximum);
    // The layout is skipped if the tile sizes were refused, so the logged error is that of the
    // first step that failed.
    if (set)
        set = engine->setViewLayout(gallery ? qv::VideoEngine::Gallery : qv::VideoEngine::Sidebar, slots.maxSlots,
                                    !slots.showActiveSpeaker, true);
    if (!set) {
        LOG_FLT("TKE::Conf::VoipCall[%p] applySlotsConfig failed: %s", static_cast<void*>(this), toString(set.error()));
        return false;
    }
    // Without apply, the values wait for a later applySettings, such as the one in setViewer.
    return !apply || guarded("applySlotsConfig", [&] { engine->applySettings(); });
}

void VoipCall::applyRenderSettings()
{
    qv::VideoEngine* engine = m_port->videoEngine();
    if (!engine) return;
    // The steps share one guard: if a setter throws, applySettings is not reached.
    guarded("render settings", [&] {
        engine->setRenderFormat(qv::ViE::PF_I420);
        engine->setRenderOveruseHandling(false);
        engine->applySettings();
    });
}

} // namespace TKE::Conf
