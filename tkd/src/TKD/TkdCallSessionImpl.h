#pragma once
// TKD::TkdCallSessionImpl: the call-session model over one native call-session bridge: registers
// the bridge's nine callbacks, keeps a copy of the session's state words, forwards the user's
// actions and tells its listeners and the window's call list. Sessions with a bridge are kept in
// the context's instance list (their bridge's reference id is their place) from init to destroy;
// a destroyed or dummy session holds no handle and answers empty values. Small records of the
// model (a call's party, a conference participant) share this header. Thread: its UI thread.
#include "TKD/TkdASState.h"
#include "TKD/TkdAvatarInfo.h"
#include "TKD/TkdCallSession.h"
#include "TKD/TkdOrderedSet.h"
#include "TKD/TkdStartCallInfo.h"
#include "tkd_api.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

namespace TKD {

class UiContext;
class TkdDisplayCapture;
namespace Zaz {
class ZazChat;
}

// The collection of the window's call list that holds a session.
enum class TkdCSCollectionType { unknown = 0, phone = 1, otherDevice = 2, hostLobby = 3 };
QString toText(TkdCSCollectionType type);

// One party of a call.
struct TkdCallPeerInfo {
    bool isChatCall = false;
    uint64_t uid = 0;
    QString numberDisplay;
    QString numberValue;
    QString name;
    QString avatar;

    TkdAvatarInfo avatarInfo() const;
};

// One conference participant; a participant with a user id shows no number.
struct TkdParticipantInfo {
    uint32_t participantId = 0;
    uint32_t callId = 0;
    uint64_t memberId = 0;
    uint64_t uid = 0;
    uint64_t contactId = 0;
    uint32_t profileFlags = 0;
    uint32_t memberState = 0;
    QString displayName;
    QString numberDisplay;
    QString numberValue;
    QString avatarURL;
    uint32_t stateFlags = 0;
    uint32_t reaction = 0;

    // The number value of a guest of a meeting.
    static constexpr const char* kGuestNumber = "vovadivuvar";

    // All numbers 0, all texts empty.
    static TkdParticipantInfo dummy() { return {}; }
    static TkdParticipantInfo create(const tkd_csb_ParticipantInfo& native);
    static TkdParticipantInfo load(UiContext& ctx, tkd_cp* participant);
    bool isGuest() const { return numberValue == kGuestNumber; }
    bool isTrustedName() const { return uid != 0 || contactId != 0 || isGuest(); }
    // (first line, second line) of the participant's tile.
    std::pair<QString, QString> displayInfo() const;
    // "you", "guest", "no audio", or none for a participant with audio; callId is the
    // session's own VoIP session id.
    std::optional<QString> getLabel(uint32_t callId) const;
    TkdAvatarInfo avatarInfo() const;
    bool operator==(const TkdParticipantInfo&) const = default;
};

// The events of one session, each with an empty default.
class TkdCallSessionListenerMixin {
public:
    virtual ~TkdCallSessionListenerMixin() = default;
    virtual void onSessionReady() {}
    virtual void onSessionInfoChanged() {}
    virtual void onSessionStateChanged() {}
    virtual void onSessionEnded(int32_t /*reason*/) {}
    virtual void onSessionStopped() {}
    virtual void onParticipantAdded() {}
    virtual void onParticipantRemoved() {}
    virtual void onParticipantStateChanged(uint32_t /*participantId*/, tkd_cp* /*participant*/) {}
    virtual void onParticipantInfoChanged(uint32_t /*participantId*/, tkd_cp* /*participant*/) {}
};

class TkdCallSessionImpl : public TkdCallSession, public std::enable_shared_from_this<TkdCallSessionImpl> {
public:
    // Phone-call flags.
    static constexpr uint32_t kRinging = 0x02;
    static constexpr uint32_t kHostLobbyCall = 0x04;
    static constexpr uint32_t kParticipantLobby = 0x08;
    static constexpr uint32_t kOtherDevice = 0x10;
    static constexpr uint32_t kGroupCall = 0x20;
    static constexpr uint32_t kActive = 0x80;
    static constexpr uint32_t kSpam = 0x1000;
    // Session flags.
    static constexpr uint32_t kInViewerWindow = 0x01;
    static constexpr uint32_t kViewerAttached = 0x02;
    static constexpr uint32_t kAudioOn = 0x04;
    static constexpr uint32_t kSelfMuted = 0x08;
    static constexpr uint32_t kCameraOn = 0x10;
    static constexpr uint32_t kSharingScreen = 0x20;
    static constexpr uint32_t kStarted = 0x100;
    static constexpr uint32_t kOnHold = 0x200;
    static constexpr uint32_t kActiveOnDevice = 0x400;
    static constexpr uint32_t kRecordingRequested = 0x1000;
    static constexpr uint32_t kRecordingOn = 0x2000;
    static constexpr uint32_t kLobbyStartPending = 0x4000;
    static constexpr uint32_t kMeHost = 0x10000;
    // Status codes.
    static constexpr uint32_t kStatusNoCall = 1;
    static constexpr uint32_t kStatusSettingUp = 2;
    static constexpr uint32_t kStatusDestroyed = 3;
    static constexpr uint32_t kStatusJoining = 4;
    static constexpr uint32_t kStatusJoined = 5;

    // Not registered; init registers a session with a handle.
    TkdCallSessionImpl(UiContext& ctx, tkd_csb* handle);
    static std::shared_ptr<TkdCallSessionImpl> dummy(UiContext& ctx);
    // The registered session of handle: made and inited when the bridge has no reference id yet.
    static std::shared_ptr<TkdCallSessionImpl> fromPtr(UiContext& ctx, tkd_csb* handle);
    // The call list's finished call: its session destroyed without the bridge (a dummy when the
    // bridge has no reference id).
    static std::shared_ptr<TkdCallSessionImpl> onPtrDestroed(UiContext& ctx, tkd_csb* handle);

    // Fills a call-peer record: the uid, then the four texts swapped in through scratch string 1.
    static void fillPeer(UiContext& ctx, tkd_cpi* peer, uint64_t uid, const QString& display, const QString& value,
                         const QString& name, const QString& avatar);
    // A new call-peer record, filled. The caller destroys it after handing it over.
    static tkd_cpi* newPeer(UiContext& ctx, uint64_t uid, const QString& display, const QString& value,
                            const QString& name, const QString& avatar);
    // Links the bridge and registers the session; userSession (main window only) is bound to it.
    // A session registered while the window has no call list holds its own reference to the
    // bridge; the list's sessions hold none (the native list does).
    void init(tkd_us* userSession);
    // Unregisters; with destroyNative the bridge is destroyed too, and its reference released when
    // the session holds it.
    void destroy(bool destroyNative = true);
    bool ownsReference() const { return m_ownsRef; }

    // TkdCallSession.
    QString sessionId() const override { return QString::number(m_sessionId); }
    tkd_csb* handle() const override { return m_handle; }
    bool isSessionReady() const override { return m_sessionId != 0 && m_handle; }
    bool isActive() const override { return m_state.phoneCallFlags & kActive; }
    bool isConference() const override { return m_state.phoneCallFlags & kGroupCall; }
    bool isRinging() const override { return m_state.phoneCallFlags & kRinging; }
    bool isNoMainWindow() const override { return m_state.sessionFlags & kInViewerWindow; }
    bool isViewer() const override { return m_state.sessionFlags & kViewerAttached; }
    bool isHoldByUser() const override { return m_keepHold; }
    bool isInParitipantLobby() const override;
    QString peerNumberValue() const override { return peerInfo().numberValue; }
    void turnActiveFlag(bool on) override;
    void turnHold(bool hold) override { turnHold(hold, std::nullopt); }
    void accept() override { accept(false); }
    void requestViewer() override { requestViewer(true); }

    bool isValid() const { return m_handle != nullptr; }
    uint32_t objectId() const { return m_objectId; }
    uint32_t sessionNumber() const { return m_sessionId; }
    const tkd_csb_CallSessionState& state() const { return m_state; }
    uint32_t status() const { return m_state.status; }
    uint32_t phoneCallFlags() const override { return m_state.phoneCallFlags; }
    uint32_t sessionFlags() const { return m_state.sessionFlags; }
    bool isMeHost() const { return (m_state.phoneCallFlags & kGroupCall) && (m_state.sessionFlags & kMeHost); }
    TkdCSCollectionType currentCollection() const { return m_collection; }
    void setCurrentCollection(TkdCSCollectionType type);

    TkdCallPeerInfo peerInfo() const;
    TkdCallPeerInfo localInfo() const;
    int32_t participantsCount() const;
    TkdParticipantInfo participant(int32_t index) const;
    TkdParticipantInfo participant4CallID(uint32_t callId) const;
    uint64_t meetingId() const;
    uint64_t bridgeId() const;
    uint64_t phoneCallId() const;
    uint32_t transferCallId() const;
    int64_t cost() const;
    uint32_t spcCallDirection() const;
    bool isChatCall() const;
    bool isHaveChat() const;
    // "Group call" for a conference outside a chat, else the peer's name.
    QString displayName() const;
    // The part of the peer's number value after its last ':'.
    QString chatId() const;
    // Whole seconds since the call started; 0 before.
    int64_t duration() const;
    // The member id of the far side of a joined two-party call; 0 otherwise.
    uint64_t ivrCallId() const;
    bool isFromGuest() const;
    bool isCanMerge(const TkdCallSessionImpl* other) const;
    // The local side's uid, read once while the bridge lives; 0 while unknown.
    uint64_t localPersonaUID();
    bool isOnHold() const { return m_state.sessionFlags & kOnHold; }
    bool isSelfMuted() const { return m_state.sessionFlags & kSelfMuted; }
    bool isSpam() const { return m_state.phoneCallFlags & kSpam; }

    // With a value, holding makes the hold-by-user flag take it; resuming clears the flag.
    void turnHold(bool hold, std::optional<bool> byUser);
    void accept(bool isTransfer);
    // Without a bridge the wish is kept and asked for once the bridge is ready.
    void requestViewer(bool want);
    void hungup();
    void markAsHostCall();
    // The number of unread chat messages of the call, for the session's own display.
    void setUnreadMessages(uint32_t count);
    void addCall(const TkdStartCallInfo& info);
    void merge(uint32_t callId, uint64_t meetingId = 0);
    void upgradeToGroup();
    void participantMute(uint32_t callId, bool on);
    void selfMute(bool on);
    void dropParticipant(uint32_t callId);
    void turnWebCam(bool on);
    void turnAudio(bool on);
    void turnRecording(bool on);
    void setSlotsConfig(bool sideBar, uint32_t slots, uint32_t resolution);
    void setASQuolity(int32_t resolution);
    void showAS(bool on);
    void setReaction(uint32_t code);
    void setVideoViewer(tkd_cvv* viewer);
    void openChat();
    void ackStart();
    void completeTransfer(uint32_t callId);
    void transferToNumber(const QString& number);
    void sendDTMF(const QString& digits);
    // Shares what the display-capture bridge has selected (named in the log line).
    // Shares what the user chose in capture; the log names its selected monitor.
    void startScreenSharing(TkdDisplayCapture& capture);
    void stopScreenSharing();
    // The chat of the call as the window's chat client knows it; none without one.
    std::shared_ptr<Zaz::ZazChat> chat() const;

    // The session's speaking levels, bound to its bridge from init to destroy.
    TkdASState& audioState() { return m_audioState; }

    // A secondary window sets it once it has asked the main window for the avatars of the call's
    // chat, and keeps the main window's answer in chatAvatars (empty until then).
    bool isAvatarRequested() const { return m_avatarRequested; }
    void setAvatarRequested(bool on) { m_avatarRequested = on; }
    const QList<TkdAvatarInfo>& chatAvatars() const { return m_chatAvatars; }
    void setChatAvatars(QList<TkdAvatarInfo> avatars) { m_chatAvatars = std::move(avatars); }

    void addListener(TkdCallSessionListenerMixin* l) { m_listeners.add(l); }
    void delListener(TkdCallSessionListenerMixin* l) { m_listeners.remove(l); }

    int getRefId() const;
    void setRefId(int id);

    static void __onBridgeReady(UiContext& ctx, int32_t index);
    static void __onSessionInfoChanged(UiContext& ctx, int32_t index);
    static void __onSessionStateChanged(UiContext& ctx, int32_t index);
    static void __onSessionEnded(UiContext& ctx, int32_t index, int32_t reason);
    static void __onSessionStopped(UiContext& ctx, int32_t index);
    static void __onParticipantAdded(UiContext& ctx, int32_t index, uint32_t participantId, tkd_cp* participant);
    static void __onParticipantInfoChanged(UiContext& ctx, int32_t index, uint32_t participantId, tkd_cp* participant);
    static void __onParticipantStateChanged(UiContext& ctx, int32_t index, uint32_t participantId, tkd_cp* participant);
    static void __onParticipantRemoved(UiContext& ctx, int32_t index, uint32_t participantId, tkd_cp* participant);

private:
    static std::shared_ptr<TkdCallSessionImpl> byIndex(UiContext& ctx, const char* callback, int32_t index);
    void copyState();
    void checkBridgeId();
    enum class Nil { panic, warning, event };
    // True with a bridge; without one writes nilText at the level given.
    bool ready(Nil level, const char* nilText) const;
    QString describe() const;
    template <class Fn>
    void tell(Fn fn) const
    {
        m_listeners.forEach(fn);
    }

    UiContext& m_ctx;
    tkd_csb* m_handle;
    uint32_t m_objectId = 0;
    uint32_t m_sessionId = 0;
    TkdCSCollectionType m_collection = TkdCSCollectionType::unknown;
    tkd_csb_CallSessionState m_state{0, kStatusNoCall, 0, 0, 0};
    // Bit 0: a viewer asked for while there was no bridge.
    int m_pending = 0;
    bool m_keepHold = false;
    bool m_ownsRef = false;
    uint64_t m_lastBridgeId = 0;
    std::optional<uint64_t> m_localUid;
    TkdOrderedSet<TkdCallSessionListenerMixin*> m_listeners;
    bool m_avatarRequested = false;
    QList<TkdAvatarInfo> m_chatAvatars;
    TkdASState m_audioState;
};

} // namespace TKD
