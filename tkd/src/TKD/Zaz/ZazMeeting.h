#pragma once
// TKD::Zaz::ZazMeeting: the model of one meeting of a persona's meetings manager, or of one that a
// message names (the manager's needMeeting). Copies the native info on every load and keeps the
// meeting alert and the host lobby's lock current. Made and held by ZazMeetingsManager as a
// shared_ptr; once detached (null handle) it keeps its last fields and calls nothing.
// Thread: its UI thread only.
#include "TKD/Zaz/Api/ZazError.h"
#include "tkd_api.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace TKD {
class UiContext;
}

namespace TKD::Zaz {

struct ZazMeetingAttendee {
    uint64_t userId = 0;
    uint32_t state = 0;
};

struct ZazCreateMeetingInfo {
    QString title{};
    QString description{};
    uint32_t startTime = 0;
    uint32_t repeatKind = 0;
    uint32_t repeatDays = 0;
};

class ZazMeeting : public std::enable_shared_from_this<ZazMeeting> {
public:
    static constexpr uint32_t kInvitePending = 2;
    static constexpr uint32_t kActivityAlert = 3;
    static constexpr uint32_t kActivityLive = 4;
    static constexpr uint32_t kFlagCreating = 0x1;
    static constexpr uint32_t kFlagCreateFailed = 0x2;
    static constexpr uint32_t kFlagDynamic = 0x800;

    ZazMeeting(UiContext& ctx, tkd_zaz_mo* handle, uint64_t personaId);

    tkd_zaz_mo* handle() const { return m_handle; }
    uint64_t personaId() const { return m_personaId; }

    // Copies the native info, settles the alert and the host lobby's lock.
    void loadInfo();
    // Handle to null; a raised alert is removed and a lobby lock this model holds is given back.
    void detach();

    uint64_t meetingId() const { return m_meetingId; }
    uint64_t ownerId() const { return m_ownerId; }
    uint32_t startTime() const { return m_startTime; }
    uint32_t inviteState() const { return m_inviteState; }
    uint32_t repeatKind() const { return m_repeatKind; }
    uint32_t repeatDays() const { return m_repeatDays; }
    uint32_t flags() const { return m_flags; }
    uint32_t activityStatus() const { return m_activityStatus; }
    const QString& title() const { return m_title; }
    const QString& description() const { return m_description; }
    const QString& accessCode() const { return m_accessCode; }
    const QString& joinUrl() const { return m_joinUrl; }
    bool isAlert() const { return m_alert; }
    bool isCallPresent() const { return m_callPresent; }
    bool isLobbyLocked() const { return m_lobbyLock; }
    uint64_t storedBridgeId() const { return m_callBridgeId; }

    bool isDynamic() const { return (m_flags & kFlagDynamic) != 0; }
    bool isLive() const { return m_activityStatus == kActivityLive || isDynamic(); }
    bool isInfoLoaded() const { return !m_accessCode.isEmpty(); }
    QDateTime startDateTime() const;

    int32_t seconds2start() const;
    bool isCanCallNow() const;
    bool isMeHost() const;
    uint64_t bridgeId() const;
    uint32_t attendeesCount() const;
    ZazMeetingAttendee attendee(uint32_t index) const;
    // The native error object of the last failed operation (null over the null handle).
    tkd_zaz_error* errorImpl() const;
    // The reason of the last failed operation, read from that error object.
    Api::ZazError error() const;

    void updateInfo(const QString& description, uint32_t repeatKind, uint32_t startTime, const QString& title,
                    uint32_t repeatDays);
    void inviteAttendees(const std::vector<uint64_t>& userIds);
    void removeAttendees(const std::vector<uint64_t>& userIds);
    void removeAttendee(uint64_t userId);
    void cancel();
    void resetError();
    // Joins the call on the meeting's bridge, else dials the meeting; nothing without a user session.
    void startCall();

    // A call on this meeting's bridge came or went (ZazActiveMeetings); a change of the call-present
    // flag reaches the listeners while the window's client has the meeting's persona.
    void onRelatedCallChanged();

private:
    void settleAlert();
    void settleLobbyLock();
    enum class SetOp { Invite, Remove };
    void changeAttendees(const std::vector<uint64_t>& userIds, SetOp op);

    UiContext& m_ctx;
    tkd_zaz_mo* m_handle;
    uint64_t m_personaId;
    uint64_t m_meetingId = 0;
    uint64_t m_ownerId = 0;
    uint32_t m_startTime = 0;
    uint32_t m_inviteState = 0;
    uint32_t m_repeatKind = 0;
    uint32_t m_repeatDays = 0;
    uint32_t m_flags = 0;
    uint32_t m_activityStatus = 0;
    QString m_title, m_description, m_accessCode, m_joinUrl;
    bool m_alert = false;
    uint64_t m_callBridgeId = 0;
    bool m_callPresent = false;
    uint32_t m_alertDoneStart = 0;
    bool m_lobbyLock = false;
};

} // namespace TKD::Zaz
