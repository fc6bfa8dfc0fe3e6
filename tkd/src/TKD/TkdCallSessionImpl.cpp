/*
 * Wraps a native call session in a shared object and ties the two by a reference id. init enters
 * the wrapper in the context's instance table, gives the native side callbacks that carry the
 * table index, and copies the first state. The static callbacks find the wrapper by that index,
 * refresh the copied state where needed and pass the event to the session's listeners, in several
 * cases after the current list. Flag tests read the copied state, while most other getters ask the
 * native object. destroy cuts the tie, after which such getters give zero or empty values and the
 * actions no longer reach the native side.
 */
#include "TKD/TkdCallSessionImpl.h"

#include "Log/Redact.h"
#include "TKD/FFIInstances.h"
#include "TKD/TkdCSListImpl.h"
#include "TKD/TkdDisplayCapture.h"
#include "TKD/TkdUserSession.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazActiveMeetings.h"
#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazState.h"
#include "TKD/Zaz/ZazUser.h"
#include "TallikUtils/TextUtils.h"

namespace TKD {

namespace {

// One instance table per context, so a reference id has a meaning only together with its context.
struct CallSessionState {
    explicit CallSessionState(UiContext&) {}
    FFIInstances<TkdCallSessionImpl> instances;
};

FFIInstances<TkdCallSessionImpl>& instancesOf(UiContext& ctx)
{
    return ctx.single<CallSessionState>().instances;
}

QString addr(const void* p)
{
    return QString("0x%1").arg(reinterpret_cast<quintptr>(p), 0, 16);
}
QString onOff(bool on)
{
    return on ? "true" : "false";
}

TkdCallPeerInfo peerOf(const tkd_csb_CallPeerInfo& p, bool isChatCall)
{
    // Filled by position, so the order here must follow the fields of TkdCallPeerInfo.
    return {isChatCall,        p.uid, Tkd::str(p.numberDisplay), Tkd::str(p.numberValue), Tkd::str(p.name),
            Tkd::str(p.avatar)};
}

} // namespace

QString toText(TkdCSCollectionType type)
{
    // There is no default label, so a compiler can warn about an enumerator that is not handled;
    // unknown and stray values share the return at the end.
    switch (type) {
    case TkdCSCollectionType::phone: return "TkdCSCollectionType.phone";
    case TkdCSCollectionType::otherDevice: return "TkdCSCollectionType.otherDevice";
    case TkdCSCollectionType::hostLobby: return "TkdCSCollectionType.hostLobby";
    case TkdCSCollectionType::unknown: break;
    }
    return "TkdCSCollectionType.unknown";
}

TkdParticipantInfo TkdParticipantInfo::create(const tkd_csb_ParticipantInfo& p)
{
    TkdParticipantInfo out;
    out.participantId = p.participantId;
    out.callId = p.callId;
    out.memberId = p.memberId;
    out.uid = p.userId;
    out.contactId = p.contactId;
    out.profileFlags = p.profileFlags;
    out.memberState = p.memberState;
    out.displayName = Tkd::str(p.displayName);
    // Numbers are taken over only for participants without a user id. For the others both number
    // fields stay empty, and displayInfo then has no number to show.
    if (p.userId == 0) {
        out.numberDisplay = Tkd::str(p.numberDisplay);
        out.numberValue = Tkd::str(p.numberValue);
    }
    out.avatarURL = Tkd::str(p.avatarURL);
    out.stateFlags = p.state;
    out.reaction = p.reaction;
    return out;
}

TkdParticipantInfo TkdParticipantInfo::load(UiContext& ctx, tkd_cp* participant)
{
    // A null participant gives a default-made record, so callbacks can pass on what they received.
    return participant ? create(ctx.csb.cp_info(participant)) : TkdParticipantInfo{};
}

// Gives the main text and the secondary text. With the name "Ann" and the number "100", an
// untrusted name gives {"100", "Ann"} and a trusted one {"Ann", "100"}. A guest who reaches the
// second return gets an empty secondary text. An untrusted name still comes first when there is no
// number.
std::pair<QString, QString> TkdParticipantInfo::displayInfo() const
{
    if (!isTrustedName() && !numberDisplay.isEmpty()) return {numberDisplay, displayName};
    return {displayName, isGuest() ? QString() : numberDisplay};
}

std::optional<QString> TkdParticipantInfo::getLabel(uint32_t ownCallId) const
{
    // The order matters: a guest who is also the own call is labelled "you", not "guest".
    if (callId == ownCallId) return QString("you");
    if (isGuest()) return QString("guest");
    // No value means that no label is needed, which differs from an empty label.
    if (stateFlags & 0x08) return std::nullopt;
    return QString("no audio");
}

TkdAvatarInfo TkdParticipantInfo::avatarInfo() const
{
    return {avatarURL, TallikUtils::TextUtils::extractInitials(displayName), uid != 0, static_cast<int64_t>(uid), -1};
}

TkdAvatarInfo TkdCallPeerInfo::avatarInfo() const
{
    // The user id is used when there is one, else an id made from the number value, else one made
    // from the displayed number, and 0 when all are missing. The flag passed below still tests the
    // real uid, so a made-up id does not turn the peer into a known user.
    uint64_t colour = uid;
    if (colour == 0 && !numberValue.isEmpty())
        colour = Zaz::ZazUser::makePstnUID(numberValue);
    else if (colour == 0 && !numberDisplay.isEmpty())
        colour = Zaz::ZazUser::makePstnUID(numberDisplay);
    return {avatar, TallikUtils::TextUtils::extractInitials(name), uid != 0, static_cast<int64_t>(colour), -1};
}

// Fills a record that the caller made and still owns; nothing is created or freed here.
// startOutCall uses it directly because it makes both of its records before filling either.
void TkdCallSessionImpl::fillPeer(UiContext& ctx, tkd_cpi* peer, uint64_t uid, const QString& display,
                                  const QString& value, const QString& name, const QString& avatar)
{
    ctx.csb.cpi_setUID(peer, uid);
    ctx.csb.cpi_swapNumberDisplay(peer, ctx.tkd.tmpStr1(display));
    ctx.csb.cpi_swapNumberValue(peer, ctx.tkd.tmpStr1(value));
    ctx.csb.cpi_swapName(peer, ctx.tkd.tmpStr1(name));
    ctx.csb.cpi_swapAvatar(peer, ctx.tkd.tmpStr1(avatar));
}

tkd_cpi* TkdCallSessionImpl::newPeer(UiContext& ctx, uint64_t uid, const QString& display, const QString& value,
                                     const QString& name, const QString& avatar)
{
    // The caller must give the record back with cpi_destroy, as addCall does.
    tkd_cpi* peer = ctx.csb.cpi_create();
    fillPeer(ctx, peer, uid, display, value, name, avatar);
    return peer;
}

// Only stores the handle. Registration waits for init, because shared_from_this works only once a
// shared_ptr owns the object.
TkdCallSessionImpl::TkdCallSessionImpl(UiContext& ctx, tkd_csb* handle)
    : m_ctx(ctx), m_handle(handle), m_audioState(ctx)
{}

std::shared_ptr<TkdCallSessionImpl> TkdCallSessionImpl::dummy(UiContext& ctx)
{
    // With a null handle and no init, a dummy is not in the instance table and gets no callbacks.
    // It spares callers a null check.
    return std::make_shared<TkdCallSessionImpl>(ctx, nullptr);
}

// Keeps one wrapper per native session. A reference id of 0 or more means that a wrapper exists,
// and that same object is returned, so comparing pointers tells whether two calls are the same. A
// negative id means that the session is new, and it is wrapped and registered here.
std::shared_ptr<TkdCallSessionImpl> TkdCallSessionImpl::fromPtr(UiContext& ctx, tkd_csb* handle)
{
    if (!handle) return dummy(ctx);
    const int32_t ref = ctx.csb.refId(handle);
    if (ref >= 0) {
        if (auto found = instancesOf(ctx).tryByRef(ref)) return found;
        // An id without an entry is logged and answered with a dummy; a second wrapper would
        // overwrite the link and the id of the native session.
        ctx.log.panic(instancesOf(ctx).notFound("TkdCallSession", ref));
        return dummy(ctx);
    }
    auto session = std::make_shared<TkdCallSessionImpl>(ctx, handle);
    TkdUserSession* user = ctx.windowId() == 1 ? TkdUserSession::current(ctx) : nullptr;
    session->init(user ? user->impl() : nullptr);
    return session;
}

// Used when the native side reports the end of the session, so only the wrapper's half is taken
// down. The session is returned with its handle cleared, which lets the list still remove it from
// its collection. A null handle or an unknown id gives a dummy.
std::shared_ptr<TkdCallSessionImpl> TkdCallSessionImpl::onPtrDestroed(UiContext& ctx, tkd_csb* handle)
{
    const int32_t ref = handle ? ctx.csb.refId(handle) : -1;
    std::shared_ptr<TkdCallSessionImpl> session = ref >= 0 ? instancesOf(ctx).tryByRef(ref) : nullptr;
    if (!session) return dummy(ctx);
    session->destroy(false);
    return session;
}

void TkdCallSessionImpl::init(tkd_us* userSession)
{
    if (!m_handle) return;
    FFIInstances<TkdCallSessionImpl>& list = instancesOf(m_ctx);
    tkd_csb_UxLink link{};
    // Read before add, and it has to be the id that add returns below: callbacks find the session
    // by link.index, fromPtr by the stored reference id. No other session may be registered in
    // between.
    link.index = list.count();
    link.onBridgeReady = m_ctx.callables.get<&TkdCallSessionImpl::__onBridgeReady>();
    link.onSessionInfoChanged = m_ctx.callables.get<&TkdCallSessionImpl::__onSessionInfoChanged>();
    link.onSessionStateChanged = m_ctx.callables.get<&TkdCallSessionImpl::__onSessionStateChanged>();
    link.onSessionEnded = m_ctx.callables.get<&TkdCallSessionImpl::__onSessionEnded>();
    link.onSessionStopped = m_ctx.callables.get<&TkdCallSessionImpl::__onSessionStopped>();
    link.onParticipantAdded = m_ctx.callables.get<&TkdCallSessionImpl::__onParticipantAdded>();
    link.onParticipantInfoChanged = m_ctx.callables.get<&TkdCallSessionImpl::__onParticipantInfoChanged>();
    link.onParticipantStateChanged = m_ctx.callables.get<&TkdCallSessionImpl::__onParticipantStateChanged>();
    link.onParticipantRemoved = m_ctx.callables.get<&TkdCallSessionImpl::__onParticipantRemoved>();
    m_ctx.csb.setLink(m_handle, &link);
    // Without a current list the wrapper holds a native reference of its own, which destroy(true)
    // releases.
    m_ownsRef = !TkdCSListImpl::current(m_ctx);
    if (userSession) m_ctx.csb.setUserSession(m_handle, userSession);
    m_audioState.setCSImpl(m_handle);
    // Needs a shared_ptr that already owns this object, so init cannot be called from the
    // constructor.
    setRefId(list.add(shared_from_this()));
    m_objectId = m_ctx.csb.objectId(m_handle);
    m_sessionId = m_ctx.csb.sessionId(m_handle);
    // Must come before the flags are logged, and before the caller files the call by them.
    copyState();
    m_ctx.log.debug(QString("Call session %1 %2 inited, flags %3 %4")
                        .arg(addr(m_handle))
                        .arg(m_sessionId)
                        .arg(m_state.phoneCallFlags, 0, 16)
                        .arg(m_state.sessionFlags, 0, 16));
    checkBridgeId();
}

void TkdCallSessionImpl::destroy(bool destroyNative)
{
    // A second destroy ends here with a warning, so the native object is not destroyed twice.
    if (!m_handle) {
        m_ctx.log.warning("CallSession already destroyed");
        return;
    }
    FFIInstances<TkdCallSessionImpl>& list = instancesOf(m_ctx);
    const int32_t ref = getRefId();
    // If the table does not know the id, nothing is changed: the handle stays set and the native
    // object is left alone.
    if (!list.tryByRef(ref)) {
        m_ctx.log.panic(QString("Call session %1 destroed with unexpected reference id %2 (length %3)")
                            .arg(addr(m_handle))
                            .arg(ref)
                            .arg(list.count()));
        return;
    }
    // The list may hold the last reference: keep this alive until the end.
    const std::shared_ptr<TkdCallSessionImpl> keep = shared_from_this();
    // Done while m_handle is still set, because getRefId reads the id through the handle and gives
    // -1 without it.
    list.remove(*this);
    if (destroyNative) {
        m_ctx.csb.destroy(m_handle);
        // The handle is released after the native destroy, and only if init found no current list.
        if (m_ownsRef) m_ctx.csb.release(m_handle);
    }
    m_ctx.log.debug("Call session " + addr(m_handle) + " destroed");
    m_handle = nullptr;
    // All fields but the status become 0, so later tests of the copied flags are false, and
    // copyState cannot overwrite this without a handle.
    m_state = tkd_csb_CallSessionState{0, kStatusDestroyed, 0, 0, 0};
    m_audioState.setCSImpl(nullptr);
    m_ownsRef = false;
    // With the handle cleared, bridgeId() gives 0, so a call last seen on bridge 42 is reported as
    // going from 42 to 0. Called before the handle is cleared, this would still see 42.
    checkBridgeId();
}

// Reports a bridge only when it differs from the last one reported. From 0, the readings 42, 42, 0
// give two reports: 0 to 42 and 42 to 0.
void TkdCallSessionImpl::checkBridgeId()
{
    const uint64_t now = bridgeId();
    if (now == m_lastBridgeId) return;
    Zaz::ZazActiveMeetings::onCallBridgeChanged(m_ctx, m_lastBridgeId, now);
    m_lastBridgeId = now;
}

int TkdCallSessionImpl::getRefId() const
{
    // The id is stored in the native object, not in the wrapper, which is how fromPtr gets from a
    // bare handle to its wrapper.
    return m_handle ? m_ctx.csb.refId(m_handle) : -1;
}

void TkdCallSessionImpl::setRefId(int id)
{
    if (m_handle) m_ctx.csb.setRefId(m_handle, id);
}

void TkdCallSessionImpl::copyState()
{
    // Takes a snapshot; flag tests in this class see a native change only after the next copy.
    if (m_handle) m_state = m_ctx.csb.sessionState(m_handle);
}

QString TkdCallSessionImpl::describe() const
{
    return " for call " + addr(m_handle) + " is: " + sessionId();
}

bool TkdCallSessionImpl::isInParitipantLobby() const
{
    // Two separate flag words are tested, and either one is enough.
    return (m_state.phoneCallFlags & kParticipantLobby) || (m_state.sessionFlags & kLobbyStartPending);
}

void TkdCallSessionImpl::setCurrentCollection(TkdCSCollectionType type)
{
    m_ctx.log.event("Assign call " + addr(m_handle) + " " + sessionId() + " to collection " + toText(type));
    // Only records the type. The list adds the call to the collection or removes it, and later
    // uses this value to find where the call is.
    m_collection = type;
}

// Asks the native session each time, so the answer follows changes of the peer; without a handle
// it is an empty record.
TkdCallPeerInfo TkdCallSessionImpl::peerInfo() const
{
    if (!m_handle) return {};
    const bool chat = m_ctx.csb.isChatCall(m_handle) != 0;
    return peerOf(m_ctx.csb.peerInfo(m_handle), chat);
}

TkdCallPeerInfo TkdCallSessionImpl::localInfo() const
{
    if (!m_handle) return {};
    const bool chat = m_ctx.csb.isChatCall(m_handle) != 0;
    return peerOf(m_ctx.csb.localInfo(m_handle), chat);
}

int32_t TkdCallSessionImpl::participantsCount() const
{
    return m_handle ? m_ctx.csb.participantsCount(m_handle) : 0;
}

TkdParticipantInfo TkdCallSessionImpl::participant(int32_t index) const
{
    // The index goes to the native side unchecked; the loops here keep it below
    // participantsCount().
    return m_handle ? TkdParticipantInfo::create(m_ctx.csb.participantInfo(m_handle, index)) : TkdParticipantInfo{};
}

TkdParticipantInfo TkdCallSessionImpl::participant4CallID(uint32_t callId) const
{
    return m_handle ? TkdParticipantInfo::create(m_ctx.csb.participantInfoForCallID(m_handle, callId))
                    : TkdParticipantInfo{};
}

uint64_t TkdCallSessionImpl::meetingId() const
{
    return m_handle ? m_ctx.csb.meetingId(m_handle) : 0;
}
uint64_t TkdCallSessionImpl::bridgeId() const
{
    return m_handle ? m_ctx.csb.bridgeId(m_handle) : 0;
}
uint64_t TkdCallSessionImpl::phoneCallId() const
{
    return m_handle ? m_ctx.csb.phoneCallId(m_handle) : 0;
}

uint32_t TkdCallSessionImpl::transferCallId() const
{
    return m_handle ? m_ctx.csb.transferCallId(m_handle) : 0;
}
int64_t TkdCallSessionImpl::cost() const
{
    return m_handle ? m_ctx.csb.cost(m_handle) : 0;
}
uint32_t TkdCallSessionImpl::spcCallDirection() const
{
    return m_handle ? m_ctx.csb.callDirection(m_handle) : 0;
}
bool TkdCallSessionImpl::isChatCall() const
{
    return m_handle && m_ctx.csb.isChatCall(m_handle) != 0;
}
bool TkdCallSessionImpl::isHaveChat() const
{
    return m_handle && m_ctx.csb.isHaveChat(m_handle) != 0;
}

QString TkdCallSessionImpl::displayName() const
{
    const TkdCallPeerInfo peer = peerInfo();
    // A group call shows this fixed text unless it is a chat call, which keeps the peer's name.
    if ((m_state.phoneCallFlags & kGroupCall) && !peer.isChatCall) return "Group call";
    return peer.name;
}

QString TkdCallSessionImpl::chatId() const
{
    const QString value = peerInfo().numberValue;
    // Keeps what follows the last colon: "a:b:42" gives "42". Without a colon lastIndexOf gives
    // -1, so mid(0) returns the whole value.
    return value.mid(value.lastIndexOf(':') + 1);
}

int64_t TkdCallSessionImpl::duration() const
{
    if (!m_handle || !(m_state.sessionFlags & kStarted)) return 0;
    // Both times are made signed before subtracting, so a start later than now gives a negative
    // number and then 0, not a huge one. With appTime 65500 and start 4000 the difference is 61500
    // ms, which gives 61 seconds.
    const int64_t ms = static_cast<int64_t>(m_ctx.main.appTime()) - static_cast<int64_t>(m_ctx.csb.startTime(m_handle));
    return ms > 0 ? ms / 1000 : 0;
}

uint64_t TkdCallSessionImpl::ivrCallId() const
{
    // Only a joined call that is not a group call and has exactly two participants qualifies. The
    // first nonzero member id of the two is returned, and 0 if both are 0.
    if (m_state.status != kStatusJoined || (m_state.phoneCallFlags & kGroupCall) || participantsCount() != 2) return 0;
    const uint64_t first = participant(0).memberId;
    return first != 0 ? first : participant(1).memberId;
}

bool TkdCallSessionImpl::isFromGuest() const
{
    // A group call answers false even if guests take part in it.
    if (m_state.phoneCallFlags & kGroupCall) return false;
    const int32_t n = participantsCount();
    for (int32_t i = 0; i < n; ++i)
        if (participant(i).isGuest()) return true;
    return false;
}

bool TkdCallSessionImpl::isCanMerge(const TkdCallSessionImpl* other) const
{
    if (!other) return false;
    // Only two group calls cannot be merged; one group call and one plain call can, in either
    // order.
    return !((m_state.phoneCallFlags & kGroupCall) && (other->m_state.phoneCallFlags & kGroupCall));
}

uint64_t TkdCallSessionImpl::localPersonaUID()
{
    // Asked once and then kept, even if the answer is 0, so the value outlives the handle. Without
    // a handle and without a kept value the result is 0, which is not stored.
    if (!m_localUid && m_handle) m_localUid = m_ctx.csb.localInfo(m_handle).uid;
    return m_localUid.value_or(0);
}

void TkdCallSessionImpl::turnActiveFlag(bool on)
{
    if (!m_handle) {
        m_ctx.log.warning("Can't turn active flag for nil call");
        return;
    }
    m_ctx.log.event("Trun active flag to " + onOff(on) + describe());
    // The copied flags are not touched here; they follow when copyState next runs.
    m_ctx.csb.turnActiveFlag(m_handle, on ? 1 : 0);
}

void TkdCallSessionImpl::turnHold(bool hold, std::optional<bool> byUser)
{
    if (!m_handle) {
        m_ctx.log.warning("Can't hold nil call");
        return;
    }
    m_ctx.log.event("Trun hold to " + onOff(hold) + describe());
    // Resuming clears the flag whatever byUser says. Holding sets it to byUser if given and
    // otherwise leaves it, so a hold without byUser does not erase an earlier hold by the user.
    // The flag is set before the native call, so anything that call triggers already sees it.
    if (!hold)
        m_keepHold = false;
    else if (byUser)
        m_keepHold = *byUser;
    m_ctx.csb.turnHold(m_handle, hold ? 1 : 0);
}

void TkdCallSessionImpl::accept(bool isTransfer)
{
    if (!m_handle) {
        m_ctx.log.panic("Can't accept nil call");
        return;
    }
    m_ctx.log.event(
        QString("Try accept call session %1 from object %2 %3").arg(m_sessionId).arg(m_objectId).arg(addr(m_handle)));
    // Marks the call active at once, so findActiveCall can pick it before the native side reports
    // a new state. The next copyState replaces this with the native flags.
    m_state.phoneCallFlags |= kActive;
    m_ctx.csb.accept(m_handle, isTransfer ? 1 : 0);
}

void TkdCallSessionImpl::requestViewer(bool want)
{
    if (!m_handle) {
        // Without a handle the wish is kept in bit 0: asking twice leaves it set, withdrawing
        // clears it, and the other bits stay as they are.
        m_pending = want ? (m_pending | 1) : (m_pending & ~1);
        return;
    }
    m_ctx.log.event("Request viewer (" + onOff(want) + ")" + describe());
    m_ctx.csb.requestViewer(m_handle, want ? 1 : 0);
}

void TkdCallSessionImpl::hungup()
{
    if (!m_handle) {
        m_ctx.log.warning("Can't hungup nil call");
        return;
    }
    m_ctx.log.event(
        QString("Try hungup call session %1 from object %2 %3").arg(m_sessionId).arg(m_objectId).arg(addr(m_handle)));
    m_ctx.csb.hungup(m_handle);
    // With a current list, the wrapper is taken down when the list is told that the call has
    // finished. Without one no list does that, so the session destroys itself and the native
    // object and tells its listeners that it stopped.
    if (!TkdCSListImpl::current(m_ctx)) {
        destroy(true);
        tell([](TkdCallSessionListenerMixin* l) { l->onSessionStopped(); });
    }
}

void TkdCallSessionImpl::markAsHostCall()
{
    if (m_handle) m_ctx.csb.markAsHostCall(m_handle);
}

void TkdCallSessionImpl::setUnreadMessages(uint32_t count)
{
    m_ctx.log.event(QString("Set unread messages %1").arg(count));
    if (!m_handle) {
        m_ctx.log.warning("Can't set unread messages for nil call");
        return;
    }
    m_ctx.csb.setUnreadMessages(m_handle, count);
}

void TkdCallSessionImpl::addCall(const TkdStartCallInfo& info)
{
    if (!m_handle) {
        m_ctx.log.panic("Can't add call to nil call");
        return;
    }
    // Both numbers are masked before they reach the log.
    m_ctx.log.event("Try add call [" + QString::fromStdString(Log::maskedNumber(info.toNumberValue.toStdString())) +
                    "] to session " + sessionId() + " from [" +
                    QString::fromStdString(Log::maskedNumber(info.fromNumberValue.toStdString())) + "]");
    tkd_cpi* peer = newPeer(m_ctx, info.toUID, info.toNumberDisplay, info.toNumberValue, info.toName, info.toAvatar);
    m_ctx.csb.addCall(m_handle, peer);
    // The record was made for this one call and is still owned here.
    m_ctx.csb.cpi_destroy(peer);
}

// Common guard of the actions: true when there is a native session, else the text is logged at the
// given level and the action has to return. The level is chosen per action, from a plain event to
// a panic.
bool TkdCallSessionImpl::ready(Nil level, const char* nilText) const
{
    if (m_handle) return true;
    const QString text = QString::fromUtf8(nilText);
    switch (level) {
    case Nil::panic: m_ctx.log.panic(text); break;
    case Nil::warning: m_ctx.log.warning(text); break;
    case Nil::event: m_ctx.log.event(text); break;
    }
    return false;
}

void TkdCallSessionImpl::merge(uint32_t callId, uint64_t meetingId)
{
    if (!ready(Nil::panic, "Can't merge nil call")) return;
    m_ctx.log.event(QString("Try merge call session %1 with %2 for %3 with meetingId %4")
                        .arg(m_sessionId)
                        .arg(callId)
                        .arg(addr(m_handle))
                        .arg(meetingId));
    m_ctx.csb.merge(m_handle, callId, meetingId);
}

void TkdCallSessionImpl::upgradeToGroup()
{
    // Does nothing and logs nothing without a handle, unlike the actions that use ready().
    if (!m_handle) return;
    m_ctx.log.event(QString("Try upgrade to group call session %1").arg(m_sessionId));
    m_ctx.csb.upgradeToGroup(m_handle);
}

void TkdCallSessionImpl::participantMute(uint32_t callId, bool on)
{
    if (!ready(Nil::warning, "Can't mute participant for nil call")) return;
    m_ctx.log.event(QString("Turn participant %1 mute to %2").arg(callId).arg(onOff(on)) + describe());
    m_ctx.csb.participantMute(m_handle, callId, on ? 1 : 0);
}

void TkdCallSessionImpl::selfMute(bool on)
{
    if (!ready(Nil::warning, "Can't self mute for nil call")) return;
    m_ctx.log.event("Turn self mute to " + onOff(on) + describe());
    m_ctx.csb.selfMute(m_handle, on ? 1 : 0);
}

void TkdCallSessionImpl::dropParticipant(uint32_t callId)
{
    if (!ready(Nil::warning, "Can't drop participant for nil call")) return;
    m_ctx.log.event(
        QString("Drop participant %1 from call %2 is: %3").arg(callId).arg(addr(m_handle)).arg(m_sessionId));
    m_ctx.csb.dropParticipant(m_handle, callId);
}

void TkdCallSessionImpl::turnWebCam(bool on)
{
    if (!ready(Nil::warning, "Can't turn webcam for nil call")) return;
    m_ctx.log.event("Trun webcam to " + onOff(on) + describe());
    m_ctx.csb.turnWebCam(m_handle, on ? 1 : 0);
}

void TkdCallSessionImpl::turnAudio(bool on)
{
    if (!ready(Nil::warning, "Can't change audio for nil call")) return;
    m_ctx.log.event("Trun audio to " + onOff(on) + describe());
    m_ctx.csb.turnAudio(m_handle, on ? 1 : 0);
}

void TkdCallSessionImpl::turnRecording(bool on)
{
    if (!ready(Nil::warning, "Can't turn recording for nil call")) return;
    m_ctx.log.event("Trun recording to " + onOff(on) + describe());
    m_ctx.csb.turnRecording(m_handle, on ? 1 : 0);
}

void TkdCallSessionImpl::setSlotsConfig(bool sideBar, uint32_t slots, uint32_t resolution)
{
    if (!ready(Nil::panic, "Can't configure slots for nil call")) return;
    m_ctx.log.event(QString("Set slots config to (%1, %2, %3)").arg(onOff(sideBar)).arg(slots).arg(resolution) +
                    describe());
    // Slots and resolution are passed on as given; no range is checked here.
    m_ctx.csb.setSlotsConfig(m_handle, sideBar ? 1 : 0, slots, resolution);
}

void TkdCallSessionImpl::setASQuolity(int32_t resolution)
{
    if (!ready(Nil::event, "Can't set AS quolity for nil call")) return;
    m_ctx.log.event(QString("Set AS quolity to %1").arg(resolution));
    m_ctx.csb.setASQuolity(m_handle, resolution);
}

void TkdCallSessionImpl::showAS(bool on)
{
    if (!ready(Nil::event, "Can't show/hidet AS quolity for nil call")) return;
    m_ctx.log.event(QString(on ? "Show AS for call %1" : "Hide AS for call %1").arg(m_sessionId));
    m_ctx.csb.showAS(m_handle, on ? 1 : 0);
}

void TkdCallSessionImpl::setReaction(uint32_t code)
{
    // Logged before the check, so an attempt on a session without a handle is recorded too.
    m_ctx.log.event(QString("Set reaction %1").arg(code));
    if (!ready(Nil::warning, "Can't set reaction for nil call")) return;
    m_ctx.csb.setReaction(m_handle, code);
}

void TkdCallSessionImpl::setVideoViewer(tkd_cvv* viewer)
{
    if (!ready(Nil::warning, "Can't set viwer for nil call")) return;
    m_ctx.log.event("Set video viewer to " + addr(viewer) + describe());
    m_ctx.csb.setVideoView(m_handle, viewer);
}

void TkdCallSessionImpl::openChat()
{
    if (m_handle) m_ctx.csb.openChat(m_handle);
}

void TkdCallSessionImpl::ackStart()
{
    if (ready(Nil::panic, "Can't ack start for nil call")) m_ctx.csb.ackStart(m_handle);
}

void TkdCallSessionImpl::completeTransfer(uint32_t callId)
{
    if (ready(Nil::panic, "Can't complete transfer for nil call")) m_ctx.csb.completeTransfer(m_handle, callId);
}

void TkdCallSessionImpl::transferToNumber(const QString& number)
{
    // The text is converted only after the check has passed. Neither this method nor sendDTMF logs
    // what it sends.
    if (ready(Nil::panic, "Can't transfer nil call")) m_ctx.csb.transferToNumber(m_handle, m_ctx.tkd.tmpStr1(number));
}

void TkdCallSessionImpl::sendDTMF(const QString& digits)
{
    if (ready(Nil::panic, "Can't send DTMF for nil call")) m_ctx.csb.sendDTMF(m_handle, m_ctx.tkd.tmpStr1(digits));
}

void TkdCallSessionImpl::startScreenSharing(TkdDisplayCapture& capture)
{
    if (!ready(Nil::panic, "Can't start screensharing for nil call")) return;
    m_ctx.log.event(QString("Start screensharing (%1)").arg(capture.selectedMonitor()) + describe());
    m_ctx.csb.startScreenSharing(m_handle, capture.handle());
}

void TkdCallSessionImpl::stopScreenSharing()
{
    if (!ready(Nil::panic, "Can't stop screensharing for nil call")) return;
    m_ctx.log.event("Stop screensharing" + describe());
    m_ctx.csb.stopScreenShaering(m_handle);
}

std::shared_ptr<Zaz::ZazChat> TkdCallSessionImpl::chat() const
{
    if (!m_handle) return nullptr;
    const std::shared_ptr<Zaz::ZazClient>& client = Zaz::ZazState::of(m_ctx).client();
    // The client may be missing, in which case null is passed as its handle. A null chat gives a
    // null result.
    tkd_zaz_chat* native = m_ctx.csb.chat(m_handle, client ? client->handle() : nullptr);
    return native ? Zaz::ZazChat::byImpl(m_ctx, native) : nullptr;
}

// Finds the session of a callback by the index that init put in the link. Unlike fromPtr it gives
// null and no dummy when nothing is found, so each callback must test the result before using it.
std::shared_ptr<TkdCallSessionImpl> TkdCallSessionImpl::byIndex(UiContext& ctx, const char* callback, int32_t index)
{
    std::shared_ptr<TkdCallSessionImpl> session = instancesOf(ctx).tryByRef(index);
    if (!session) ctx.log.panic(QString("TkdCallSession.%1(%2)").arg(callback).arg(index));
    return session;
}

// The order counts. The session id and the state are read again first, because the list files the
// call by its flags and its readiness. The list comes next, then the user session, then the
// session's own listeners, who thus find the call already in its collection. The bridge change is
// reported last.
void TkdCallSessionImpl::__onBridgeReady(UiContext& ctx, int32_t index)
{
    std::shared_ptr<TkdCallSessionImpl> s = byIndex(ctx, "_onBridgeReady", index);
    if (!s) return;
    s->m_sessionId = ctx.csb.sessionId(s->m_handle);
    ctx.log.debug(
        QString("Call %1 %2 object id %3 ready").arg(s->m_sessionId).arg(addr(s->m_handle)).arg(s->m_objectId));
    s->copyState();
    if (s->m_pending & 1) {
        // Cleared before the request is repeated, so it is sent once.
        s->m_pending &= ~1;
        s->requestViewer(true);
    }
    // A call that was not ready when newCallSteps announced it gets its collection here.
    if (auto list = TkdCSListImpl::current(ctx)) list->onCallChanged(s);
    if (TkdUserSession* user = TkdUserSession::current(ctx)) user->onCallSessionReady(s);
    s->tell([](TkdCallSessionListenerMixin* l) { l->onSessionReady(); });
    s->checkBridgeId();
}

void TkdCallSessionImpl::__onSessionInfoChanged(UiContext& ctx, int32_t index)
{
    std::shared_ptr<TkdCallSessionImpl> s = byIndex(ctx, "_onSessionInfoChanged", index);
    if (!s) return;
    // The copied state is not refreshed and the list is not told; only the listeners hear of it,
    // and then a changed bridge is reported.
    s->tell([](TkdCallSessionListenerMixin* l) { l->onSessionInfoChanged(); });
    s->checkBridgeId();
}

void TkdCallSessionImpl::__onSessionStateChanged(UiContext& ctx, int32_t index)
{
    std::shared_ptr<TkdCallSessionImpl> s = byIndex(ctx, "_onSessionStateChanged", index);
    if (!s) return;
    // Must precede onCallChanged, which compares the collection for the new flags with the stored
    // one; with old flags the call would stay where it is.
    s->copyState();
    if (auto list = TkdCSListImpl::current(ctx)) list->onCallChanged(s);
    s->tell([](TkdCallSessionListenerMixin* l) { l->onSessionStateChanged(); });
}

void TkdCallSessionImpl::__onSessionEnded(UiContext& ctx, int32_t index, int32_t reason)
{
    std::shared_ptr<TkdCallSessionImpl> s = byIndex(ctx, "_onSessionEnded", index);
    if (!s) return;
    ctx.log.info(QString("Call %1 ended with reason %2").arg(s->m_sessionId).arg(reason));
    // The session keeps its handle and its place in the collection here, so listeners can still
    // query it; both go when the call is reported as finished.
    if (auto list = TkdCSListImpl::current(ctx)) list->onCallEnded(s, reason);
    s->tell([reason](TkdCallSessionListenerMixin* l) { l->onSessionEnded(reason); });
}

void TkdCallSessionImpl::__onSessionStopped(UiContext& ctx, int32_t index)
{
    // Only the session's own listeners are told; the list is not involved.
    if (auto s = byIndex(ctx, "_onSessionStopped", index))
        s->tell([](TkdCallSessionListenerMixin* l) { l->onSessionStopped(); });
}

void TkdCallSessionImpl::__onParticipantAdded(UiContext& ctx, int32_t index, uint32_t, tkd_cp*)
{
    // Listeners get no participant here or on removal, so they have to read the participants
    // again.
    if (auto s = byIndex(ctx, "_onParticipantAdded", index))
        s->tell([](TkdCallSessionListenerMixin* l) { l->onParticipantAdded(); });
}

void TkdCallSessionImpl::__onParticipantInfoChanged(UiContext& ctx, int32_t index, uint32_t id, tkd_cp* participant)
{
    // The native participant is passed on as it came; TkdParticipantInfo::load turns it into a
    // record and accepts null.
    if (auto s = byIndex(ctx, "_onParticipantInfoChanged", index))
        s->tell([&](TkdCallSessionListenerMixin* l) { l->onParticipantInfoChanged(id, participant); });
}

void TkdCallSessionImpl::__onParticipantStateChanged(UiContext& ctx, int32_t index, uint32_t id, tkd_cp* participant)
{
    if (auto s = byIndex(ctx, "_onParticipantStateChanged", index))
        s->tell([&](TkdCallSessionListenerMixin* l) { l->onParticipantStateChanged(id, participant); });
}

void TkdCallSessionImpl::__onParticipantRemoved(UiContext& ctx, int32_t index, uint32_t, tkd_cp*)
{
    if (auto s = byIndex(ctx, "_onParticipantRemoved", index))
        s->tell([](TkdCallSessionListenerMixin* l) { l->onParticipantRemoved(); });
}

} // namespace TKD
