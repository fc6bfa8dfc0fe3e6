#include "TKD/TkdCallSessionImpl.h"

#include "Log/Redact.h"
#include "TKD/FFIInstances.h"
#include "TKD/TkdCSListImpl.h"
#include "TKD/TkdUserSession.h"
#include "TKD/UiContext.h"

namespace TKD {

namespace {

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
    return {isChatCall,        p.uid, Tkd::str(p.numberDisplay), Tkd::str(p.numberValue), Tkd::str(p.name),
            Tkd::str(p.avatar)};
}

} // namespace

QString toText(TkdCSCollectionType type)
{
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
    if (p.userId == 0) {
        out.numberDisplay = Tkd::str(p.numberDisplay);
        out.numberValue = Tkd::str(p.numberValue);
    }
    out.avatarURL = Tkd::str(p.avatarURL);
    out.stateFlags = p.state;
    out.reaction = p.reaction;
    return out;
}

tkd_cpi* TkdCallSessionImpl::newPeer(UiContext& ctx, uint64_t uid, const QString& display, const QString& value,
                                     const QString& name, const QString& avatar)
{
    tkd_cpi* peer = ctx.csb.cpi_create();
    ctx.csb.cpi_setUID(peer, uid);
    ctx.csb.cpi_swapNumberDisplay(peer, ctx.tkd.tmpStr1(display));
    ctx.csb.cpi_swapNumberValue(peer, ctx.tkd.tmpStr1(value));
    ctx.csb.cpi_swapName(peer, ctx.tkd.tmpStr1(name));
    ctx.csb.cpi_swapAvatar(peer, ctx.tkd.tmpStr1(avatar));
    return peer;
}

TkdCallSessionImpl::TkdCallSessionImpl(UiContext& ctx, tkd_csb* handle)
    : m_ctx(ctx), m_handle(handle), m_audioState(ctx)
{}

std::shared_ptr<TkdCallSessionImpl> TkdCallSessionImpl::dummy(UiContext& ctx)
{
    return std::make_shared<TkdCallSessionImpl>(ctx, nullptr);
}

std::shared_ptr<TkdCallSessionImpl> TkdCallSessionImpl::fromPtr(UiContext& ctx, tkd_csb* handle)
{
    if (!handle) return dummy(ctx);
    const int32_t ref = ctx.csb.refId(handle);
    if (ref >= 0) {
        if (auto found = instancesOf(ctx).tryByRef(ref)) return found;
        ctx.log.panic(instancesOf(ctx).notFound("TkdCallSession", ref));
        return dummy(ctx);
    }
    auto session = std::make_shared<TkdCallSessionImpl>(ctx, handle);
    TkdUserSession* user = ctx.windowId() == 1 ? TkdUserSession::current(ctx) : nullptr;
    session->init(user ? user->impl() : nullptr);
    return session;
}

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
    if (userSession) m_ctx.csb.setUserSession(m_handle, userSession);
    m_audioState.setCSImpl(m_handle);
    setRefId(list.add(shared_from_this()));
    m_objectId = m_ctx.csb.objectId(m_handle);
    m_sessionId = m_ctx.csb.sessionId(m_handle);
    copyState();
    m_ctx.log.debug(QString("Call session %1 %2 inited, flags %3 %4")
                        .arg(addr(m_handle))
                        .arg(m_sessionId)
                        .arg(m_state.phoneCallFlags, 0, 16)
                        .arg(m_state.sessionFlags, 0, 16));
}

void TkdCallSessionImpl::destroy(bool destroyNative)
{
    if (!m_handle) {
        m_ctx.log.warning("CallSession already destroyed");
        return;
    }
    FFIInstances<TkdCallSessionImpl>& list = instancesOf(m_ctx);
    const int32_t ref = getRefId();
    if (!list.tryByRef(ref)) {
        m_ctx.log.panic(QString("Call session %1 destroed with unexpected reference id %2 (length %3)")
                            .arg(addr(m_handle))
                            .arg(ref)
                            .arg(list.count()));
        return;
    }
    // The list may hold the last reference: keep this alive until the end.
    const std::shared_ptr<TkdCallSessionImpl> keep = shared_from_this();
    list.remove(*this);
    if (destroyNative) {
        m_ctx.csb.destroy(m_handle);
        m_ctx.csb.release(m_handle);
    }
    m_ctx.log.debug("Call session " + addr(m_handle) + " destroed");
    m_handle = nullptr;
    m_state = tkd_csb_CallSessionState{0, kStatusDestroyed, 0, 0, 0};
    m_audioState.setCSImpl(nullptr);
}

int TkdCallSessionImpl::getRefId() const
{
    return m_handle ? m_ctx.csb.refId(m_handle) : -1;
}

void TkdCallSessionImpl::setRefId(int id)
{
    if (m_handle) m_ctx.csb.setRefId(m_handle, id);
}

void TkdCallSessionImpl::copyState()
{
    if (m_handle) m_state = m_ctx.csb.sessionState(m_handle);
}

QString TkdCallSessionImpl::describe() const
{
    return " for call " + addr(m_handle) + " is: " + sessionId();
}

bool TkdCallSessionImpl::isInParitipantLobby() const
{
    return (m_state.phoneCallFlags & kParticipantLobby) || (m_state.sessionFlags & kLobbyStartPending);
}

void TkdCallSessionImpl::setCurrentCollection(TkdCSCollectionType type)
{
    m_ctx.log.event("Assign call " + addr(m_handle) + " " + sessionId() + " to collection " + toText(type));
    m_collection = type;
}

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

void TkdCallSessionImpl::turnActiveFlag(bool on)
{
    if (!m_handle) {
        m_ctx.log.warning("Can't turn active flag for nil call");
        return;
    }
    m_ctx.log.event("Trun active flag to " + onOff(on) + describe());
    m_ctx.csb.turnActiveFlag(m_handle, on ? 1 : 0);
}

void TkdCallSessionImpl::turnHold(bool hold, std::optional<bool> byUser)
{
    if (!m_handle) {
        m_ctx.log.warning("Can't hold nil call");
        return;
    }
    m_ctx.log.event("Trun hold to " + onOff(hold) + describe());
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
    m_state.phoneCallFlags |= kActive;
    m_ctx.csb.accept(m_handle, isTransfer ? 1 : 0);
}

void TkdCallSessionImpl::requestViewer(bool want)
{
    if (!m_handle) {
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
    m_ctx.log.event("Try add call [" + QString::fromStdString(Log::maskedNumber(info.toNumberValue.toStdString())) +
                    "] to session " + sessionId() + " from [" +
                    QString::fromStdString(Log::maskedNumber(info.fromNumberValue.toStdString())) + "]");
    tkd_cpi* peer = newPeer(m_ctx, info.toUID, info.toNumberDisplay, info.toNumberValue, info.toName, info.toAvatar);
    m_ctx.csb.addCall(m_handle, peer);
    m_ctx.csb.cpi_destroy(peer);
}

std::shared_ptr<TkdCallSessionImpl> TkdCallSessionImpl::byIndex(UiContext& ctx, const char* callback, int32_t index)
{
    std::shared_ptr<TkdCallSessionImpl> session = instancesOf(ctx).tryByRef(index);
    if (!session) ctx.log.panic(QString("TkdCallSession.%1(%2)").arg(callback).arg(index));
    return session;
}

void TkdCallSessionImpl::__onBridgeReady(UiContext& ctx, int32_t index)
{
    std::shared_ptr<TkdCallSessionImpl> s = byIndex(ctx, "_onBridgeReady", index);
    if (!s) return;
    s->m_sessionId = ctx.csb.sessionId(s->m_handle);
    ctx.log.debug(
        QString("Call %1 %2 object id %3 ready").arg(s->m_sessionId).arg(addr(s->m_handle)).arg(s->m_objectId));
    s->copyState();
    if (s->m_pending & 1) {
        s->m_pending &= ~1;
        s->requestViewer(true);
    }
    if (auto list = TkdCSListImpl::current(ctx)) list->onCallChanged(s);
    if (TkdUserSession* user = TkdUserSession::current(ctx)) user->onCallSessionReady(s);
    s->tell([](TkdCallSessionListenerMixin* l) { l->onSessionReady(); });
}

void TkdCallSessionImpl::__onSessionInfoChanged(UiContext& ctx, int32_t index)
{
    if (auto s = byIndex(ctx, "_onSessionInfoChanged", index))
        s->tell([](TkdCallSessionListenerMixin* l) { l->onSessionInfoChanged(); });
}

void TkdCallSessionImpl::__onSessionStateChanged(UiContext& ctx, int32_t index)
{
    std::shared_ptr<TkdCallSessionImpl> s = byIndex(ctx, "_onSessionStateChanged", index);
    if (!s) return;
    s->copyState();
    if (auto list = TkdCSListImpl::current(ctx)) list->onCallChanged(s);
    s->tell([](TkdCallSessionListenerMixin* l) { l->onSessionStateChanged(); });
}

void TkdCallSessionImpl::__onSessionEnded(UiContext& ctx, int32_t index, int32_t reason)
{
    std::shared_ptr<TkdCallSessionImpl> s = byIndex(ctx, "_onSessionEnded", index);
    if (!s) return;
    ctx.log.info(QString("Call %1 ended with reason %2").arg(s->m_sessionId).arg(reason));
    if (auto list = TkdCSListImpl::current(ctx)) list->onCallEnded(s, reason);
    s->tell([reason](TkdCallSessionListenerMixin* l) { l->onSessionEnded(reason); });
}

void TkdCallSessionImpl::__onSessionStopped(UiContext& ctx, int32_t index)
{
    if (auto s = byIndex(ctx, "_onSessionStopped", index))
        s->tell([](TkdCallSessionListenerMixin* l) { l->onSessionStopped(); });
}

void TkdCallSessionImpl::__onParticipantAdded(UiContext& ctx, int32_t index, uint32_t, tkd_cp*)
{
    if (auto s = byIndex(ctx, "_onParticipantAdded", index))
        s->tell([](TkdCallSessionListenerMixin* l) { l->onParticipantAdded(); });
}

void TkdCallSessionImpl::__onParticipantInfoChanged(UiContext& ctx, int32_t index, uint32_t id, tkd_cp* participant)
{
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
