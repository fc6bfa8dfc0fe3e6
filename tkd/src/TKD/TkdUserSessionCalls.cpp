// The user session's call tracking: which call of the call-session list is active, which one is
// shown as held, and outgoing calls with the caller's own number filled in.
#include "TKD/TkdUserSession.h"

#include "TKD/TkdCallSessionImpl.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazModelHooks.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazState.h"

namespace TKD {

namespace {

QString idOf(const TkdCallSessionPtr& c)
{
    return c ? c->sessionId() : QString("null");
}
QString addr(const void* p)
{
    return QString("0x%1").arg(reinterpret_cast<quintptr>(p), 0, 16);
}
// A null call gives "0x0 0x0 null", so log lines can be built without testing the call first.
QString describe(const TkdCallSessionPtr& c)
{
    return addr(c.get()) + " " + addr(c ? c->handle() : nullptr) + " " + idOf(c);
}

} // namespace

// Swaps the active call: the new one is flagged, the old one is unflagged and put on hold, then
// the listeners are told and the held call is worked out again. A null call leaves no active call.
// Setting the same call returns at once, without showing the window.
void TkdUserSession::setActiveCall(const TkdCallSessionPtr& call, bool showMainWindow)
{
    if (call == m_activeCall) return;
    m_ctx.log.info("Change active call from " + idOf(m_activeCall) + " to " + idOf(call));
    // Flagged before the old call loses its flag, so between two ready calls there is no gap
    // without a flagged one. The flag is set again below, after the old call is on hold.
    if (call && call->isSessionReady()) call->turnActiveFlag(true);
    const TkdCallSessionPtr previous = m_activeCall;
    if (previous) {
        m_ctx.log.info("Remove active call " + addr(previous->handle()) + " " + idOf(previous) + " by " +
                       addr(call ? call->handle() : nullptr) + " " + idOf(call));
        // Flags and hold are sent only to a call whose session is ready. For a call that is not,
        // onCallSessionReady() makes up for it later.
        if (previous->isSessionReady()) {
            previous->turnActiveFlag(false);
            previous->turnHold(true);
        }
    }
    m_activeCall = call;
    if (call) {
        m_ctx.log.info("Set active call " + describe(call));
        if (call->isSessionReady()) {
            call->turnActiveFlag(true);
            // A call the user put on hold stays held when it becomes active.
            if (!call->isHoldByUser()) call->turnHold(false);
        }
        if (showMainWindow) m_ctx.main.wnd_show(1, 1);
    }
    m_listeners.forEach([&](const std::shared_ptr<TkdUserSessionListener>& l) { l->tell(previous); });
    tell([](TkdUserSessionListenerMixIn* l) { l->onActiveCallChanged(); });
    // Must follow the assignment of m_activeCall, which findHoldCall() skips. The previous call,
    // if still active, can now become the held one.
    setHoldCall(findHoldCall());
}

// Prefers the call already shown as held, so the choice does not jump about as calls come and go.
// With A active and A, B, C in the list, all in an active state, C is returned when none is held
// yet, but B if B is held already.
TkdCallSessionPtr TkdUserSession::findHoldCall() const
{
    if (!m_csList) return nullptr;
    TkdCallSessionPtr last;
    for (const TkdCallSessionPtr& c : m_csList->phoneSessions()) {
        if (c == m_activeCall || !c->isActive()) continue;
        if (c == m_holdCall) return c;
        last = c;
    }
    return last;
}

// Returns whether the held call changed; onCallChanged() uses this to avoid telling the listeners
// twice.
bool TkdUserSession::setHoldCall(const TkdCallSessionPtr& call)
{
    if (call == m_holdCall) return false;
    if (m_holdCall) m_ctx.log.event("Remove current hold call " + describe(m_holdCall));
    m_holdCall = call;
    if (call) {
        m_ctx.log.event("Set current hold call " + describe(call));
        if (call->isSessionReady()) call->turnHold(true);
    }
    tell([](TkdUserSessionListenerMixIn* l) { l->onHoldCallChanged(); });
    return true;
}

// A second active call does not push out the first. With A active, a new active B is only logged
// here, then findHoldCall() finds it and it is put on hold, unless another call is held already.
void TkdUserSession::onNewCall(const TkdCallSessionPtr& call)
{
    if (call->isActive()) {
        if (!m_activeCall)
            setActiveCall(call, !call->isNoMainWindow());
        else
            m_ctx.log.info("Ignore new active call " + addr(call->handle()) + " " + idOf(call) + ", already have " +
                           idOf(m_activeCall));
    }
    setHoldCall(findHoldCall());
}

void TkdUserSession::onCallChanged(const TkdCallSessionPtr& call)
{
    if (call->isActive()) {
        if (!m_activeCall)
            setActiveCall(call, true);
        else if (call != m_activeCall)
            m_ctx.log.info("Ignore connected call " + addr(call->handle()) + " " + idOf(call) + ", already have " +
                           idOf(m_activeCall));
    } else if (call == m_activeCall) {
        // The active call has left the active state, so the list is asked for a successor; null
        // clears the active call. m_csList is set here, as these events come from a listener added
        // only when the list exists.
        setActiveCall(m_csList->findActiveCall(m_activeCall), true);
    }
    // The same call is still held but its own state changed. setHoldCall() stayed silent, so the
    // hold listeners are told here.
    if (!setHoldCall(findHoldCall()) && call == m_holdCall)
        tell([](TkdUserSessionListenerMixIn* l) { l->onHoldCallChanged(); });
    tell([&](TkdUserSessionListenerMixIn* l) { l->onCallChanged(call); });
}

void TkdUserSession::onCallRemoved(const TkdCallSessionPtr& call)
{
    if (call == m_activeCall) setActiveCall(m_csList->findActiveCall(m_activeCall), true);
    // Needed for a removed call that was the held one, as setActiveCall() is not reached then.
    setHoldCall(findHoldCall());
}

// Sends the flag and hold that setActiveCall() and setHoldCall() left out while the session was
// not ready.
void TkdUserSession::onCallSessionReady(const TkdCallSessionPtr& call)
{
    if (!call) return;
    if (call == m_activeCall) {
        call->turnActiveFlag(true);
        return;
    }
    // Read before the flag is turned off, so the hold decision rests on the state the call came
    // with. Without an active call there is nothing to yield to, and no hold is sent.
    const bool wasActive = call->isActive();
    call->turnActiveFlag(false);
    if (wasActive && m_activeCall) call->turnHold(true);
}

void TkdUserSession::activateCall(const TkdCallSessionPtr& call)
{
    setActiveCall(call, true);
    // Reached even when the call was already active and setActiveCall() returned early, so
    // activating it again still asks for the viewer.
    if (call && call->isViewer()) call->requestViewer();
}

void TkdUserSession::takeMeetingCall(const TkdCallSessionPtr& call)
{
    setActiveCall(call, true);
    // Tests one bit among the flags: with 0x04, flags of 0x05 ask for the viewer and 0x03 do not.
    if (call && (call->phoneCallFlags() & TkdCallSessionImpl::kHostLobbyCall) != 0) call->requestViewer();
}

void TkdUserSession::holdAndAccept(const QString& callId)
{
    TkdCallSessionPtr found;
    if (m_csList)
        for (const TkdCallSessionPtr& c : m_csList->phoneSessions())
            if (c->sessionId() == callId) {
                found = c;
                break;
            }
    if (!found) {
        m_ctx.log.error("Call " + callId + " not found for accept");
        return;
    }
    if (!found->isRinging()) {
        m_ctx.log.warning("Call " + callId + " is not ringing for accept");
        return;
    }
    // Made active first, so that the current call is on hold before the new one is accepted.
    setActiveCall(found, true);
    found->accept();
}

// This device's calls are searched before those of other devices, and only the first match is
// accepted. The call is not made active here; that is left to the list events.
void TkdUserSession::connectToChatCall(const QString& chatId)
{
    if (m_csList)
        for (const auto& list : {m_csList->phoneSessions(), m_csList->otherDeviceSessions()})
            for (const TkdCallSessionPtr& c : list)
                if (c->peerNumberValue() == chatId) {
                    c->accept();
                    return;
                }
    m_ctx.log.error("Fail connect to chat call [" + chatId + "]");
}

void TkdUserSession::startOutCall2(uint64_t calleeUID, const QString& numberValue, const QString& numberDisplay,
                                   const OutCall& more)
{
    TkdStartCallInfo info;
    info.toUID = calleeUID;
    info.toNumberValue = numberValue;
    info.toNumberDisplay = numberDisplay;
    info.toName = more.name;
    info.toAvatar = more.avatar;
    info.isMeet = more.isMeet;
    info.withVideo = more.withVideo;
    // The caller's display number is not set here; addMyNumberInfo() fills it.
    info.fromNumberValue = more.localNumber;
    startOutCall(info);
}

// A meet call without a meeting id first looks for a ready meeting of the callee and starts that
// instead. If a hook, the caller or the meeting is absent, it goes on as an ordinary outgoing
// call.
void TkdUserSession::startOutCall(const TkdStartCallInfo& request)
{
    const std::optional<TkdStartCallInfo> info = addMyNumberInfo(request);
    if (!info) return;
    if (info->isMeet && info->meetingId == 0) {
        Zaz::ZazModelHooks& hooks = Zaz::ZazModelHooks::of(m_ctx);
        const std::shared_ptr<Zaz::ZazClient>& client = Zaz::ZazState::of(m_ctx).client();
        PersonaPtr caller = client ? client->findPersona(info->fromUID) : nullptr;
        if (caller && caller->meetings() && hooks.findReadyForOwner && hooks.meetingStartCall) {
            if (std::shared_ptr<Zaz::ZazMeeting> meeting = hooks.findReadyForOwner(*caller->meetings(), info->toUID)) {
                const uint64_t id = hooks.meetingId ? hooks.meetingId(*meeting) : 0;
                m_ctx.log.info(QString("Found ready meeting %1 for host %2, start call to this meeting instead %3")
                                   .arg(id)
                                   .arg(info->toUID)
                                   .arg(info->toNumberValue));
                hooks.meetingStartCall(*meeting);
                return;
            }
        }
    }
    if (!m_csList) return;
    if (TkdCallSessionPtr call = m_csList->startOutCall(m_impl, *info)) setActiveCall(call, true);
}

// Completes the caller's side or gives up with no value. If the persona has "101" and "102", a
// request from "101" is kept, with "101" as display text when none was given, while one from "205"
// gets the selected number. With no number selected, the error is shown and no call starts.
std::optional<TkdStartCallInfo> TkdUserSession::addMyNumberInfo(const TkdStartCallInfo& request)
{
    QString value = request.fromNumberValue;
    QString display = request.fromNumberDisplay;
    if (value.isEmpty() || !isPersonaNumberValid(value)) {
        if (!m_selectedNumber) {
            showErrorWithoutNumber();
            return std::nullopt;
        }
        // chatNumber() rather than e164, to match what isPersonaNumberValid() compares.
        value = m_selectedNumber->chatNumber();
        display = m_selectedNumber->display;
    } else if (display.isEmpty()) {
        display = value;
    }
    TkdStartCallInfo out = request;
    out.fromNumberValue = value;
    out.fromNumberDisplay = display;
    if (out.fromUID == 0) out.fromUID = m_persona->uid();
    // The native user is queried only when a field is empty, and values given by the caller are
    // kept.
    if (out.fromName.isEmpty() || out.fromAvatar.isEmpty()) {
        tkd_zaz_user* user = m_persona->userImpl();
        if (user) {
            const tkd_zaz_UserInfo u = m_ctx.zaz.user_info(user);
            if (out.fromName.isEmpty()) out.fromName = Tkd::str(u.name);
            if (out.fromAvatar.isEmpty()) out.fromAvatar = Tkd::str(u.avatar);
        }
    }
    return out;
}

bool TkdUserSession::isPersonaNumberValid(const QString& number) const
{
    for (const Zaz::ZazPhoneNumberInfo& n : m_persona->numbers().numbers)
        if (n.chatNumber() == number) return true;
    return false;
}

void TkdUserSession::showErrorWithoutNumber()
{
    m_ctx.log.warning("Need select a local number");
    if (m_errorHook) m_errorHook("Please select persone with number");
}

// Needs both an active and a held call, neither in a lobby, and at most one of them a conference:
// a conference and a plain call can merge, two conferences cannot.
bool TkdUserSession::isOutgoingCallMergeAvailable() const
{
    if (!m_activeCall || !m_holdCall) return false;
    if (m_activeCall->isInParitipantLobby() || m_holdCall->isInParitipantLobby()) return false;
    return !(m_activeCall->isConference() && m_holdCall->isConference());
}

} // namespace TKD
