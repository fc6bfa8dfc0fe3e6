#pragma once
// TKD::Zaz::ZazMeetingsHooks: what the meetings and phone-history models ask of the session side
// (notification centre, user session, its call list and host lobby). One per context; the session
// fills the hooks when it starts and clears them when it ends. An empty hook means the window has
// no such partner: the step is skipped. Thread: its UI thread only.
#include <QString>

#include <cstdint>
#include <functional>

namespace TKD {
class UiContext;
}

namespace TKD::Zaz {

class ZazMeeting;

// An outgoing call to a meeting, as the session's startOutCall takes it.
struct ZazMeetingOutCall {
    uint64_t calleeUid = 0;
    QString calleeNumber;
    uint64_t meetingId = 0;
    bool isMeeting = true;
    bool video = false;
};

struct ZazMeetingsHooks {
    explicit ZazMeetingsHooks(UiContext&) {}

    // Notification centre.
    std::function<void(uint64_t personaId)> onNewMeetingAlert;
    std::function<void(uint64_t personaId)> onMeetingAlertRemoved;
    std::function<void(uint64_t ownerUid)> onNewPhoneHistoryAlert;
    std::function<void(uint64_t ownerUid)> onPhoneHistoryAlertRemoved;

    // The session's call list: whether it holds a call on bridge; markHost marks that call as
    // the host's call of a meeting.
    std::function<bool(uint64_t bridgeId, bool markHost)> callOnBridge;
    // Whether the window has a user session: a meeting starts no call without one.
    std::function<bool()> hasUserSession;
    // Accepts and brings forward the call on bridge; false when there is none.
    std::function<bool(uint64_t bridgeId)> joinCallOnBridge;
    std::function<void(const ZazMeetingOutCall&)> startOutCall;
    // The host lobby's group of a meeting the user hosts.
    std::function<void(uint64_t groupId, const QString& title, bool locked)> setGroupLock;
    // Set by the main window's application session only: its attendees sent to the conference
    // window, and its reaction to a loaded meeting's bridge id changing to a value other than 0.
    std::function<void(const ZazMeeting&)> sendAttendeesToConfWindow;
    std::function<void(const ZazMeeting&)> onMeetingBridgeChanged;
};

} // namespace TKD::Zaz
