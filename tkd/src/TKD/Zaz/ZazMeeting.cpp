/*
 * Mirrors one native meeting: loadInfo copies the native record into fields, then settles two
 * derived states, the alert and the lobby lock, and tells the hooks of either only when it flips.
 * The operations that change the native meeting end with loadInfo, so the fields follow at once.
 * Values not copied are asked of the native core on each call and turn neutral once the handle is
 * null.
 */
#include "TKD/Zaz/ZazMeeting.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazActiveMeetings.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazMeetingsHooks.h"
#include "TKD/Zaz/ZazMeetingsManager.h"

namespace TKD::Zaz {

ZazMeeting::ZazMeeting(UiContext& ctx, tkd_zaz_mo* handle, uint64_t personaId)
    : m_ctx(ctx), m_handle(handle), m_personaId(personaId)
{}

void ZazMeeting::loadInfo()
{
    if (m_handle) {
        const tkd_zaz_MeetingInfo info = m_ctx.zaz.mo_info(m_handle);
        m_meetingId = info.id;
        m_ownerId = info.hostId;
        m_startTime = info.startTime;
        m_inviteState = info.value1;
        m_repeatKind = info.value2;
        m_repeatDays = info.value3;
        m_flags = info.flags;
        m_activityStatus = info.status;
        m_title = Tkd::str(info.title);
        m_description = Tkd::str(info.description);
        m_accessCode = Tkd::str(info.accessCode);
        m_joinUrl = Tkd::str(info.text4);
    }
    // Both steps read the flags and the second-long states copied above, so they must come after
    // the copy.
    settleAlert();
    settleLobbyLock();
}

void ZazMeeting::settleAlert()
{
    ZazMeetingsHooks& hooks = m_ctx.single<ZazMeetingsHooks>();
    const uint64_t b = bridgeId();
    // A changed bridge moves this meeting from its old entry in ZazActiveMeetings to the new one.
    if (b != m_callBridgeId) {
        ZazActiveMeetings& active = m_ctx.single<ZazActiveMeetings>();
        active.drop(m_callBridgeId, *this);
        // lock() gives null while no shared_ptr owns this object; it is then not registered.
        if (std::shared_ptr<ZazMeeting> self = weak_from_this().lock()) active.put(b, self);
        // Stored before the hook runs, so a hook that loads this meeting again finds no change and
        // is not called twice.
        m_callBridgeId = b;
        if (b != 0 && hooks.onMeetingBridgeChanged) hooks.onMeetingBridgeChanged(*this);
    }
    if (b < 1 || !hooks.callOnBridge)
        m_callPresent = false;
    else
        m_callPresent = hooks.callOnBridge(b, isDynamic() || isMeHost());

    // An alert is due in the alert or live status unless this start time was already dealt with. A
    // start time of 0 equals the initial mark and raises none.
    bool raise =
        (m_activityStatus == kActivityAlert || m_activityStatus == kActivityLive) && m_startTime != m_alertDoneStart;
    // A present call settles the alert for this start time. With start 1000 the mark becomes 1000,
    // and the alert stays off after the call ends, until the start time changes, say to 2000.
    if (raise && m_callPresent) {
        m_alertDoneStart = m_startTime;
        raise = false;
    }
    if (raise == m_alert) return;
    // Set before telling, so a hook that comes back here does not repeat the news.
    m_alert = raise;
    auto& tell = raise ? hooks.onNewMeetingAlert : hooks.onMeetingAlertRemoved;
    if (tell) tell(m_personaId);
}

void ZazMeeting::settleLobbyLock()
{
    // Only the host's own, non-dynamic meeting drives the lock, which follows whether the meeting
    // can be called now.
    if (!isMeHost() || isDynamic()) return;
    const bool lock = isCanCallNow();
    if (lock == m_lobbyLock) return;
    m_lobbyLock = lock;
    ZazMeetingsHooks& hooks = m_ctx.single<ZazMeetingsHooks>();
    if (hooks.setGroupLock) hooks.setGroupLock(m_meetingId, m_title, lock);
}

void ZazMeeting::detach()
{
    // Cleared first, so the hooks called below already see a meeting that no longer reaches its
    // native object.
    m_handle = nullptr;
    ZazMeetingsHooks& hooks = m_ctx.single<ZazMeetingsHooks>();
    // A meeting that is gone takes its alert with it.
    if (m_alert) {
        m_alert = false;
        if (hooks.onMeetingAlertRemoved) hooks.onMeetingAlertRemoved(m_personaId);
    }
    // Given back here directly: with a null handle isMeHost is false, and settleLobbyLock would
    // return before unlocking.
    if (!m_lobbyLock) return;
    m_lobbyLock = false;
    if (hooks.setGroupLock) hooks.setGroupLock(m_meetingId, m_title, false);
}

void ZazMeeting::onRelatedCallChanged()
{
    // settleAlert recomputes m_callPresent and may change the alert as well; only a change of the
    // call flag goes on to the listeners.
    const bool before = m_callPresent;
    settleAlert();
    if (before == m_callPresent) return;
    // Told through the manager of its persona: a meeting of a persona the client no longer has
    // (or with no client) is not announced.
    const ZazClient* client = ZazClient::single(m_ctx);
    if (!client || !client->findPersona(m_personaId)) return;
    // shared_from_this throws if no shared_ptr owns the meeting.
    ZazMeetingsManager::tellUpdated(m_ctx, shared_from_this());
}

QDateTime ZazMeeting::startDateTime() const
{
    return QDateTime::fromSecsSinceEpoch(m_startTime);
}

int32_t ZazMeeting::seconds2start() const
{
    // -1 marks the missing handle, as 0 would read as starting now.
    return m_handle ? m_ctx.zaz.mo_seconds2start(m_handle) : -1;
}

bool ZazMeeting::isCanCallNow() const
{
    return m_handle && m_ctx.zaz.mo_isCanCallNow(m_handle) != 0;
}

bool ZazMeeting::isMeHost() const
{
    return m_handle && m_ctx.zaz.mo_isMeHost(m_handle) != 0;
}

uint64_t ZazMeeting::bridgeId() const
{
    return m_handle ? m_ctx.zaz.mo_bridgeId(m_handle) : 0;
}

uint32_t ZazMeeting::attendeesCount() const
{
    return m_handle ? m_ctx.zaz.mo_attendeesCount(m_handle) : 0;
}

ZazMeetingAttendee ZazMeeting::attendee(uint32_t index) const
{
    if (!m_handle) return {};
    const tkd_zaz_MeetingAttendee a = m_ctx.zaz.mo_attendee(m_handle, index);
    return {a.userId, a.state};
}

tkd_zaz_error* ZazMeeting::errorImpl() const
{
    return m_handle ? m_ctx.zaz.mo_error(m_handle) : nullptr;
}

Api::ZazError ZazMeeting::error() const
{
    return Api::ZazError::fromNative(m_ctx, errorImpl());
}

// The parameter order differs from the native call's. Start time and repeat kind are both
// uint32_t, so swapping them would still compile.
void ZazMeeting::updateInfo(const QString& description, uint32_t repeatKind, uint32_t startTime, const QString& title,
                            uint32_t repeatDays)
{
    if (!m_handle) {
        m_ctx.log.panic("Fail update nil meeting");
        return;
    }
    m_ctx.zaz.mo_updateInfo(m_handle, m_ctx.tkd.tmpStr1(title), m_ctx.tkd.tmpStr2(description), startTime, repeatKind,
                            repeatDays);
    loadInfo();
}

void ZazMeeting::changeAttendees(const std::vector<uint64_t>& userIds, SetOp op)
{
    if (!m_handle) return;
    // The native set belongs to this method and is destroyed below after either operation.
    tkd_zaz_uidset* set = m_ctx.zaz.createUIDSSet();
    for (uint64_t id : userIds) m_ctx.zaz.addUID2Set(set, id);
    if (op == SetOp::Invite)
        m_ctx.zaz.mo_inviteAttendees(m_handle, set);
    else
        m_ctx.zaz.mo_removeAttendees(m_handle, set);
    m_ctx.zaz.destroyUIDSSet(set);
    loadInfo();
}

void ZazMeeting::inviteAttendees(const std::vector<uint64_t>& userIds)
{
    changeAttendees(userIds, SetOp::Invite);
}

void ZazMeeting::removeAttendees(const std::vector<uint64_t>& userIds)
{
    changeAttendees(userIds, SetOp::Remove);
}

void ZazMeeting::removeAttendee(uint64_t userId)
{
    if (!m_handle) return;
    m_ctx.zaz.mo_removeAttendee(m_handle, userId);
    loadInfo();
}

void ZazMeeting::cancel()
{
    if (!m_handle) return;
    m_ctx.zaz.mo_cancel(m_handle);
    loadInfo();
}

void ZazMeeting::resetError()
{
    if (!m_handle) return;
    m_ctx.zaz.mo_resetError(m_handle);
    loadInfo();
}

void ZazMeeting::startCall()
{
    ZazMeetingsHooks& hooks = m_ctx.single<ZazMeetingsHooks>();
    // A missing session hook counts as no session. Without startOutCall nothing happens at all,
    // not even joining a running call.
    if (!m_handle || !hooks.startOutCall || !hooks.hasUserSession || !hooks.hasUserSession()) return;
    const uint64_t b = bridgeId();
    // Dialling is the fallback for a zero bridge, a missing join hook or a join that returns
    // false.
    if (b != 0 && hooks.joinCallOnBridge && hooks.joinCallOnBridge(b)) return;
    ZazMeetingOutCall call;
    call.calleeUid = m_ownerId;
    // The number is asked of the native core now, while the owner and meeting id come from the
    // last loadInfo.
    call.calleeNumber = Tkd::str(m_ctx.zaz.mo_callDID(m_handle, m_ctx.tkd.scratch(1)));
    call.meetingId = m_meetingId;
    hooks.startOutCall(call);
}

} // namespace TKD::Zaz
