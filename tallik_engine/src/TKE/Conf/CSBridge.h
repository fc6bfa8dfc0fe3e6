#pragma once
// TKE::Conf::CSBridge: one window's mirror and command port of a call session. Lives on the UI
// thread of its window: the exports read its mirror, its commands post tasks to the engine thread,
// and the session's UI tasks (through the window's UI queue) update the mirror and call the
// notifications, which the C interface's subclass turns into UI callbacks. Counted: the call
// list's entry holds the first reference, tasks in flight and the attached session one each.
#include "RefObj.h"
#include "TKE/Conf/ASState.h"
#include "TKE/Conf/CallInfo.h"
#include "TKE/Conf/CallParticipant.h"
#include "TKE/Conf/SessionFlags.h"
#include "TKE/UI/VideoViewer.h"
#include "TKE/UIQueue.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace TKE::UI {
class DCBridge;
}

namespace TKE::Conf {

class CallSession;

// The bridge's copies of the participants: by id and in arrival order.
class ParticipantCopies {
public:
    void clear();
    void reserve(size_t n) { m_order.reserve(n); }
    // A new empty copy for id (an id already held: that copy), appended to the arrival order.
    ParticipantCopy* insert(uint32_t id);
    ParticipantCopy* find(uint32_t id) const;
    std::unique_ptr<ParticipantCopy> remove(uint32_t id);
    void swap(ParticipantCopies& other) noexcept;
    size_t size() const noexcept { return m_order.size(); }
    ParticipantCopy* at(size_t index) const { return index < m_order.size() ? m_order[index] : nullptr; }
    ParticipantCopy* findByCallId(uint32_t callId) const;

private:
    std::map<uint32_t, std::unique_ptr<ParticipantCopy>> m_byId;
    std::vector<ParticipantCopy*> m_order;
};

class CSBridge : public RefObj {
public:
    using Ptr = RefObj::Ptr<CSBridge>;
    enum BridgeFlags : uint32_t { Alive = 0x1, Joined = 0x2, PendingMeeting = 0x4 };

    explicit CSBridge(UIQueue* queue);
    ~CSBridge() override;

    // --- Notifications (UI thread)
    virtual void onBridgeReady();
    virtual void onSessionInfoChanged() {}
    virtual void onSessionStateChanged() {}
    virtual void onSessionEnded(int32_t /*reason*/) {}
    virtual void onSessionStopped() {}
    virtual void onParticipantAdded(const ParticipantCopy& /*p*/) {}
    virtual void onParticipantInfoChanged(const ParticipantCopy& /*p*/) {}
    virtual void onParticipantStateChanged(const ParticipantCopy& /*p*/) {}
    virtual void onParticipantRemoved(const ParticipantCopy& /*p*/) {}

    // --- Commands (UI thread)
    void accept(bool isTransfer);
    void ackStart();
    void hungup();
    void turnHold(bool on);
    void turnAudio(bool on);
    void turnWebCam(bool on);
    void selfMute(bool on);
    void turnRecording(bool on);
    void turnActiveFlag(bool on);
    void markAsHostCall();
    void requestViewer(bool on);
    void setReaction(uint32_t code);
    void sendDTMF(const std::string& digits);
    void participantMute(uint32_t callId, bool mute);
    void dropParticipant(uint32_t participantId);
    void transferToNumber(const std::string& number);
    void completeTransfer(uint32_t sessionNumber);
    void merge(uint32_t sessionNumber, uint64_t meetingId);
    // Moves the peer's strings into the start record.
    void addCall(CallPeerInfo&& peer);
    void upgradeToGroup();
    void stopScreenSharing();
    // Shares the monitor chosen in capture: on the platform thread the display-capture service
    // presents it while the session is alive, then the session starts sharing on the engine
    // thread. Logged and nothing done without a session or without capture.
    void startScreenSharing(UI::DCBridge* capture);
    void setUnreadMessages(uint32_t count);
    void configureVideo(const VideoSlotsConfig& slots);
    // The window's video viewer for the session (none: detached).
    void setVideoView(TKE::UI::VideoViewer::Ptr viewer);
    void setSlotsConfig(bool sideBarMode, uint32_t maxSlots, uint32_t slotResolution);
    void showAS(bool on);
    void setASQuolity(uint32_t activeSpeakerResolution);
    void updateLocalInfo(const std::string& name, const std::string& avatar);
    void updateRemoteInfo(const std::string& name, const std::string& avatar);
    void setParticipantProfile(uint32_t participantId, const ParticipantProfile& profile);

    void joinToSession(uint32_t sessionNumber);
    void startOutgoing(const StartCallInfo& start);
    void destroy();

    // --- Mirror (UI thread)
    const SessionState& state() const noexcept { return m_state; }
    const CallInfo& info() const noexcept { return m_info; }
    const ParticipantCopies& participants() const noexcept { return m_participants; }
    uint32_t objectId() const noexcept { return m_objectId; }
    uint32_t bridgeFlags() const noexcept { return m_bridgeFlags; }
    bool isAlive() const noexcept { return (m_bridgeFlags & Alive) != 0; }
    uint32_t sessionNumber() const;
    uint64_t meetingId() const noexcept;
    const VideoSlotsConfig& slots() const noexcept { return m_slots; }
    UIQueue* queue() const noexcept { return m_queue.get(); }
    CallSession* session() const noexcept { return m_session.get(); }
    // Active-speaker copy: true when it moved since the last refresh.
    bool asnRefresh();
    uint32_t asnSerial() const noexcept { return m_asnSerial; }
    uint32_t asnCount() const noexcept { return m_asnCount; }
    const std::array<uint64_t, ASState::kMaxEntries>& asnEntries() const noexcept { return m_asnEntries; }
    bool haveNoise();
    bool haveMutedVoice() const;
    uint32_t micLevel() const;

    // --- The session's UI tasks (UI thread)
    // Takes the session and swaps participants in.
    void applyInit(CallSession* session, const CallInfo& info, const SessionState& state,
                   ParticipantCopies& participants);
    void applyState(const SessionState& state);
    void updateCallInfo(CallInfo info);
    void applyAdded(ParticipantCopy copy);
    void applyUpdated(ParticipantCopy copy);
    void applyRemoved(uint32_t participantId);
    void applyParticipantState(uint32_t id, uint32_t state, uint32_t reaction, uint32_t memberState);
    void applyEnded(int32_t reason);
    void applyStopped();

private:
    // Posts op to the engine thread for the attached session; logs failure without one.
    template <class Op>
    bool command(const char* failure, Op op);

    RefObj::Ptr<CallSession> m_session;
    UIQueue::Ptr m_queue;
    SessionState m_state;
    ParticipantCopies m_participants;
    uint32_t m_bridgeFlags = Alive;
    uint32_t m_objectId;
    CallInfo m_info;
    uint64_t m_pendingMeetingId = 0;
    uint32_t m_asnSerial = 0;
    uint32_t m_asnCount = 0;
    std::array<uint64_t, ASState::kMaxEntries> m_asnEntries{};
    uint32_t m_noiseSerial = 0;
    uint32_t m_storedUnread = 0;
    VideoSlotsConfig m_slots;
};

} // namespace TKE::Conf
