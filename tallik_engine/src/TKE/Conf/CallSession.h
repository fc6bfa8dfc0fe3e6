#pragma once
// TKE::Conf::CallSession: one call as the user sees it, joining the client's phone call with its
// media leg (VoipCall). Keeps the call information, the status, the session flags, the
// participants, the active-speaker state and the call sounds, and tells every attached bridge of
// each change through tasks into the bridge's UI queue. Counted: the call-session map holds the
// main reference, tasks and bridges further ones. Engine thread only (but ASState).
#include "RefObj.h"
#include "TKE/Conf/ASState.h"
#include "TKE/Conf/CSBridge.h"
#include "TKE/Conf/CallInfo.h"
#include "TKE/Conf/CallSoundsCtl.h"
#include "TKE/Conf/ParticipantsList.h"
#include "TKE/Conf/SessionFlags.h"
#include "TKE/Conf/VoipCall.h"
#include "ZAZ/UI/Calls/PhoneCall.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace TKE::UITask {
class BridgeTask;
}

namespace TKE::Conf {

class CallSession : public RefObj, private LegOwner, private ParticipantsListener {
public:
    using Ptr = RefObj::Ptr<CallSession>;

    // A number of 0 takes the next phone-call number.
    explicit CallSession(uint32_t number, const CallInfo* info = nullptr);
    ~CallSession() override;

    // --- Creation
    void attachPhoneCall(ZAZ::UI::PhoneCall* call);
    void setStartInfo(const StartCallInfo& start);
    void start(const std::string& from, const std::string& to, bool isMeeting, bool withVideo);
    // A new session of an outgoing call, given to bridge (when set), registered and started.
    static Ptr startOutgoing(const StartCallInfo& start, CSBridge* bridge = nullptr);
    void addBridge(CSBridge* bridge);
    void removeBridge(CSBridge* bridge);

    // --- Phone-call manager
    void onPhoneCallChanged(ZAZ::UI::PhoneCall* call, bool infoChanged);
    void endBridges(int32_t reason);
    void finish();

    // --- Commands of the bridges
    void accept(bool isTransfer);
    void ackStart();
    void hungup() override;
    void turnHold(bool on);
    void turnAudio(bool on);
    void turnWebCam(bool on);
    void selfMute(bool on);
    void turnRecording(bool on);
    void turnActiveFlag(bool on);
    void markAsHostCall();
    void requestViewer(bool on);
    void setSlotsConfig(const VideoSlotsConfig& slots);
    // The viewer the call's video goes to (none: detached); it is also the session's viewer in
    // SessionViewers, where a camera preview finds it.
    void setVideoView(TKE::UI::VideoViewer::Ptr viewer);
    TKE::UI::VideoViewer* viewer() const noexcept { return m_viewer.get(); }
    void setUnreadMessages(uint32_t count);
    void sendDTMF(const std::string& digits);
    void setReaction(uint32_t code);
    void participantMute(uint32_t callId, bool mute);
    void dropParticipant(uint32_t participantId);
    void transferToNumber(const std::string& number);
    void completeTransfer(uint32_t sessionNumber);
    void merge(uint32_t sessionNumber, uint64_t meetingId);
    void addCall(const StartCallInfo& start);
    void upgradeToGroup();
    void startScreenSharing();
    void stopScreenSharing();
    void setLocalProfile(const std::string& name, const std::string& avatar);
    void setRemoteProfile(const std::string& name, const std::string& avatar);
    void setParticipantProfile(uint32_t participantId, const ParticipantProfile& profile);

    // --- Leg events and queries
    bool refreshStatus(bool sync) override;
    bool syncVoipLeg(bool sync) override;
    bool stopVoipLeg() override;
    void setChatId(const ZAZ::ChatID& chatId) override;
    void setConferenceOwner(uint64_t owner) override;
    void setRecordingState(bool on) override;
    void setRemoteVideo(bool on);
    void setRemotePresenter(bool on) override;
    void onScreenSharingLost() override;
    bool isVoipJoined() const noexcept { return m_voipLeg && m_voipLeg->isJoined(); }
    size_t attendeesCount() const noexcept { return m_voipLeg ? m_voipLeg->attendeesCount() : 0; }
    void onMediaSettingsChanged(const MediaChoice& media);

    // --- State
    // Also read on the main thread (screen sharing's start).
    bool alive() const noexcept { return m_alive.load(std::memory_order_acquire); }
    uint32_t number() const noexcept { return m_number; }
    const SessionState& state() const noexcept { return m_state; }
    uint32_t sessionFlags() const noexcept { return m_state.sessionFlags; }
    const CallInfo& info() const noexcept { return m_info; }
    ParticipantsList& participants() noexcept { return m_participants; }
    const ASState::Ptr& asState() const noexcept { return m_asState; }
    ZAZ::UI::PhoneCall* phoneCall() const noexcept { return m_phoneCall.get(); }
    VoipCall* voipLeg() const noexcept { return m_voipLeg.get(); }
    const std::vector<CSBridge::Ptr>& bridges() const noexcept { return m_bridges; }
    const std::string& did() const noexcept { return m_did; }
    const std::string& sbc() const noexcept { return m_sbc; }
    const CallSoundsCtl& sounds() const noexcept { return m_sounds; }

private:
    // The display-capture presenter stops (CallEnv::stopPresenter).
    void stopPresenter();
    // LegOwner.
    uint32_t legSessionFlags() const override { return m_state.sessionFlags; }
    uint64_t legConferenceOwner() const override { return m_info.conferenceOwner; }
    uint32_t legNumber() const override { return m_number; }
    const void* legSession() const override { return this; }
    ParticipantsList& legParticipants() override { return m_participants; }
    void updateSounds() override;
    void cameraUnavailable() override;
    // ParticipantsListener.
    void participantAdded(const ParticipantCopy& copy) override;
    void participantChanged(const ParticipantCopy& copy) override;
    void participantStateChanged(uint32_t id, uint32_t state, uint32_t reaction, uint32_t memberState) override;
    void participantRemoved(uint32_t id) override;
    void remoteVideoChanged(bool on) override { setRemoteVideo(on); }

    void syncState();
    void postInfo();
    // Sets viewerRequested and tells the application that this call wants the conference viewer.
    void wantViewer();
    // The leg's viewer, slots and render settings (when the leg starts and the viewer changes).
    void setupVideo();
    template <class F>
    void toBridges(F f);
    // Posts a new task (adopted) to its bridge's UI queue.
    static void post(UITask::BridgeTask* task);
    uint32_t deriveStatus() const;
    // Stores a changed status, logging the caller's sync flag; true when it changed.
    bool takeStatus(bool sync);
    void startPhoneCall(const std::string& from, const std::string& to, bool isMeeting);
    void setFlag(uint32_t flag, bool on) noexcept
    {
        m_state.sessionFlags = on ? (m_state.sessionFlags | flag) : (m_state.sessionFlags & ~flag);
    }
    bool has(uint32_t flag) const noexcept { return (m_state.sessionFlags & flag) != 0; }
    static std::string didOf(const ZAZ::UI::PhoneCallInfo& info);

    SessionState m_state;
    uint32_t m_number;
    std::atomic<bool> m_alive{true};
    std::vector<CSBridge::Ptr> m_bridges;
    ASState::Ptr m_asState;
    ParticipantsList m_participants;
    ZAZ::UI::PhoneCall::Ptr m_phoneCall;
    std::unique_ptr<VoipCall> m_voipLeg;
    TKE::UI::VideoViewer::Ptr m_viewer;
    VideoSlotsConfig m_slotsConfig;
    std::string m_sbc;
    std::string m_did;
    std::string m_key;
    CallInfo m_info;
    CallSoundsCtl m_sounds;
};

} // namespace TKE::Conf
