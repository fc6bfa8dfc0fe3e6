#pragma once
// TKE::Conf::VoipCall: the media leg of a call session: turns the session's flags into media
// actions on its VoIP call client (audio, video and screen-share broadcasting, recording,
// self-mute), writes the conference commands, reads the conference events into its attendee list
// and reports what the server tells back to the session. Created, driven and deleted by the
// session; engine thread only. A call into the client that throws leaves the leg's bits as they
// were: every bit changes only after its call succeeded.
#include "Log/Log.h"
#include "TKE/Conf/AttendeeList.h"
#include "TKE/Conf/AudioAgent.h"
#include "TKE/Conf/CallInfo.h"
#include "TKE/Conf/ConfText.h"
#include "TKE/Conf/LegPort.h"
#include "TKE/Conf/MediaChoice.h"
#include "TKE/Conf/SSAgent.h"
#include "TKE/Conf/VideoAgent.h"
#include "TKE/Conf/VirtualBackground.h"
#include "ZAZ/ChatID.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <string>

namespace TKE::Conf {

class ParticipantsList;

// What the leg reads from and tells its session.
class LegOwner {
public:
    virtual ~LegOwner() = default;
    virtual uint32_t legSessionFlags() const = 0;
    virtual uint64_t legConferenceOwner() const = 0;
    virtual uint32_t legNumber() const = 0;
    // The session's own address, as its log lines print it.
    virtual const void* legSession() const = 0;
    virtual ParticipantsList& legParticipants() = 0;
    virtual void setChatId(const ZAZ::ChatID& chatId) = 0;
    virtual void setConferenceOwner(uint64_t owner) = 0;
    virtual bool refreshStatus(bool sync) = 0;
    virtual bool syncVoipLeg(bool sync) = 0;
    virtual bool stopVoipLeg() = 0;
    virtual void hungup() = 0;
    virtual void setRecordingState(bool on) = 0;
    virtual void onScreenSharingLost() = 0;
    virtual void setRemotePresenter(bool on) = 0;
    virtual void updateSounds() = 0;
    // The camera is wanted but there is none: the session clears its camera bit.
    virtual void cameraUnavailable() = 0;
};

class VoipCall : public LegPortEvents, private ConfText::Events {
public:
    enum Flags : uint32_t {
        AudioAdded = 0x1,
        VideoOn = 0x2,
        CameraSent = 0x4,
        Joined = 0x8,
        Presenting = 0x10,
        RecordingOn = 0x20
    };

    VoipCall(LegOwner* owner, std::unique_ptr<LegPort> port, const MediaChoice& media);
    ~VoipCall() override;

    void syncAudio();
    void syncVideo();
    void syncScreenSharing();
    void syncRecording();
    void muteSelf(bool mute);
    void muteParticipant(uint32_t callId, bool mute);
    void dropParticipant(uint32_t callId);
    void sendReaction(uint32_t code);
    void sendDTMF(const std::string& digits);
    void onMediaSettingsChanged(const MediaChoice& media);
    // The audio agent to the leg's audio engine, reporting into the session's speaker state.
    void attachAgents(ASState* speakers);
    // Video (VoipCallVideo.cpp). The viewer (or none) the video agent feeds; the settings applied.
    void setViewer(TKE::UI::VideoViewer::Ptr viewer);
    // Tiles and layout of the video engine; with apply the settings go to the engine at once.
    // False (logged) when the engine refused them.
    bool applySlotsConfig(const VideoSlotsConfig& slots, bool apply);
    // I420 render frames, no render-overuse handling, and the settings applied.
    void applyRenderSettings();
    void start(const LegLine& line);
    void stop();

    // LegPortEvents.
    void onCallState(int32_t code) override;
    void onMediaStateChanged(int32_t media, int32_t state) override;
    void onRTMessage(const std::string& text) override;

    uint32_t flags() const noexcept { return m_flags; }
    bool isJoined() const noexcept { return (m_flags & Joined) != 0; }
    size_t attendeesCount() const noexcept { return m_attendees.size(); }
    uint32_t sessionId() const;
    uint32_t presenter() const noexcept { return m_presenter; }
    uint64_t conferenceId() const noexcept { return m_conferenceId; }
    const AttendeeList& attendees() const noexcept { return m_attendees; }
    LegPort& port() noexcept { return *m_port; }
    AudioAgent& audioAgent() noexcept { return m_audioAgent; }
    SSAgent& ssAgent() noexcept { return m_ssAgent; }
    VideoAgent& videoAgent() noexcept { return m_videoAgent; }
    VirtualBackground* virtualBackground() const noexcept { return m_vb.get(); }

private:
    // ConfText::Events.
    bool reading() const override { return m_owner != nullptr; }
    void onMute(Utils::StrSlice payload) override;
    void onSetMedia(uint32_t callId, Utils::StrSlice mediaList) override;
    void onJoin(Utils::StrSlice payload) override;
    void onDrop(uint32_t callId) override;
    void onBroadcastStart(uint32_t presenter) override;
    void onConference(uint64_t conferenceId) override;
    void onBroadcastReject(uint32_t sessionId) override;
    void onSpcRecording(uint32_t sessionId, bool on) override;
    void onRecording(bool on) override;
    void onChatId(const ZAZ::ChatID& chatId) override;
    void onConferenceOwner(uint64_t owner) override;
    void onEndOfJoining() override;
    void onTermination() override;
    void onReaction(uint32_t callId, uint32_t code) override;

    // Runs the call into the client; false (logged) when it threw.
    template <class F>
    bool guarded(const char* what, F&& call);
    void send(const char* what, const std::string& line);
    void applyVoiceProcessing();
    void setScreenSharingPresenter(uint32_t id);
    // The local cursor goes to the screen-sharing engine while presenting.
    void syncCursorCapture();
    // Drops the virtual background and the session link, and takes the agents off the engines.
    void detachAll();
    // Video (VoipCallVideo.cpp).
    void attachVideoAgent();
    void detachVideoAgent();
    void syncCaptureDevice();
    // False when the effect is chosen but cannot run (the camera must stay off).
    bool syncVirtualBackground();
    void dropVirtualBackground();
    void stopCapture();
    void applyVideo();
    void onVideoMediaChanged(const MediaChoice& media);
    void setFlag(uint32_t flag, bool on) noexcept { m_flags = on ? (m_flags | flag) : (m_flags & ~flag); }
    bool has(uint32_t flag) const noexcept { return (m_flags & flag) != 0; }

    LegOwner* m_owner;
    std::unique_ptr<LegPort> m_port;
    AttendeeList m_attendees;
    AudioAgent m_audioAgent;
    VideoAgent m_videoAgent;
    VirtualBackground::Ptr m_vb;
    MediaChoice m_media;
    uint64_t m_conferenceId = 0;
    uint32_t m_flags = 0;
    uint32_t m_presenter = 0;
    bool m_stopped = false;
    // The capture's sink outlives the agent that owns the capture.
    std::unique_ptr<CursorCapture::Engine> m_cursorSink;
    SSAgent m_ssAgent;
};

template <class F>
inline bool VoipCall::guarded(const char* what, F&& call)
{
    try {
        call();
        return true;
    } catch (const std::exception& e) {
        LOG_FLT("TKE::Conf::VoipCall[%p] %s failed: %s", static_cast<void*>(this), what, e.what());
    } catch (...) {
        LOG_FLT("TKE::Conf::VoipCall[%p] %s failed", static_cast<void*>(this), what);
    }
    return false;
}

} // namespace TKE::Conf
