/*
 * Sorts a window's calls into collections on top of a native call list. The lists of a context are
 * stored in one vector, and a list's position there is the index that the native side hands back
 * to the static callbacks. A call announced by the native list and a call started here run through
 * the same steps: filed once ready, then told to the listeners. Later changes come from the
 * sessions, and a call whose flags now point elsewhere is moved. A finished call loses its native
 * object first, then its place in the collection, and is reported by object id.
 */
#include "TKD/TkdCSListImpl.h"

#include "Log/Redact.h"
#include "TKD/UiContext.h"

#include <algorithm>

namespace TKD {

namespace {

// The strong references in lists are not erased again, so an index given to a native link stays
// valid as long as the state; current is weak and adds no ownership.
struct CSListState {
    explicit CSListState(UiContext&) {}
    std::vector<std::shared_ptr<TkdCSListImpl>> lists;
    std::weak_ptr<TkdCSListImpl> current;
};

template <class T>
std::vector<TkdCallSessionPtr> asSessions(const std::vector<T>& calls)
{
    return {calls.begin(), calls.end()};
}

} // namespace

TkdCSListImpl::TkdCSListImpl(UiContext& ctx, tkd_csl* handle, bool master)
    : m_ctx(ctx),
      m_handle(handle),
      m_master(master),
      m_phone(ctx, TkdCSCollectionType::phone),
      m_otherDevice(ctx, TkdCSCollectionType::otherDevice),
      m_hostLobby(ctx, *this, master)
{}

std::shared_ptr<TkdCSListImpl> TkdCSListImpl::create(UiContext& ctx, tkd_queue* queue, bool master)
{
    // The list is stored and made current even when csl_create gives null; it then gets no link,
    // and its queries answer with 0, null or a dummy session.
    CSListState& state = ctx.single<CSListState>();
    auto list = std::make_shared<TkdCSListImpl>(ctx, ctx.csb.csl_create(queue), master);
    state.current = list;
    if (list->m_handle) {
        tkd_csl_UxLink link{};
        // Must be the slot that push_back fills below: with two lists stored the new one gets 2,
        // and byIndex(2) finds it. Nothing may be added to lists in between.
        link.index = static_cast<int64_t>(state.lists.size());
        link.onNewCall = ctx.callables.get<&TkdCSListImpl::_onNewCall>();
        link.onCallFinished = ctx.callables.get<&TkdCSListImpl::_onCallFinished>();
        ctx.csb.csl_setLink(list->m_handle, &link);
    }
    state.lists.push_back(list);
    return list;
}

TkdUserSession::CSListFactory TkdCSListImpl::factory()
{
    return [](UiContext& ctx, tkd_queue* queue) -> std::shared_ptr<TkdCSList> { return create(ctx, queue, true); };
}

std::shared_ptr<TkdCSListImpl> TkdCSListImpl::current(UiContext& ctx)
{
    // findSingle leaves the state unmade, so asking before the first create gives null.
    CSListState* state = ctx.findSingle<CSListState>();
    return state ? state->current.lock() : nullptr;
}

std::vector<TkdCallSessionPtr> TkdCSListImpl::phoneSessions() const
{
    return asSessions(m_phone.calls());
}

std::vector<TkdCallSessionPtr> TkdCSListImpl::otherDeviceSessions() const
{
    return asSessions(m_otherDevice.calls());
}

uint32_t TkdCSListImpl::callsCount()
{
    return m_handle ? m_ctx.csb.csl_callsCount(m_handle) : 0;
}

TkdCallSessionImplPtr TkdCSListImpl::call(uint32_t index)
{
    // fromPtr turns null into a dummy session, so the result can be used without a null check, as
    // findCallForBridge does.
    return TkdCallSessionImpl::fromPtr(m_ctx, m_handle ? m_ctx.csb.csl_call(m_handle, index) : nullptr);
}

// Walks past the first active call because the preferred one may follow it. The preferred call may
// also be just setting up, while the others need the active flag. With A active and B preferred
// and setting up, B is returned; if B has session number 0, the answer is A.
TkdCallSessionPtr TkdCSListImpl::findActiveCall(const TkdCallSessionPtr& preferred)
{
    TkdCallSessionImplPtr firstActive;
    for (const TkdCallSessionImplPtr& c : m_phone.calls()) {
        const bool active = c->phoneCallFlags() & TkdCallSessionImpl::kActive;
        if (c == preferred) {
            if (c->sessionNumber() != 0 && c->isValid() &&
                (active || c->status() == TkdCallSessionImpl::kStatusSettingUp))
                return c;
        } else if (active && !firstActive) {
            firstActive = c;
        }
    }
    return firstActive;
}

TkdCallSessionImplPtr TkdCSListImpl::findCallForBridge(uint64_t bridgeId)
{
    // A session without a handle reports bridge 0, so a search for 0 could match a call that has
    // no bridge.
    if (bridgeId == 0) return nullptr;
    const uint32_t n = callsCount();
    for (uint32_t i = 0; i < n; ++i)
        if (TkdCallSessionImplPtr c = call(i); c->bridgeId() == bridgeId) return c;
    return nullptr;
}

TkdCallSessionImplPtr TkdCSListImpl::findActiveCallForMeeting(uint64_t meetingId) const
{
    // Host-lobby calls are not searched.
    for (const TkdSimpleCSCollection* c : {&m_phone, &m_otherDevice})
        for (const TkdCallSessionImplPtr& call : c->calls())
            if (call->meetingId() == meetingId) return call;
    return nullptr;
}

TkdCallSessionPtr TkdCSListImpl::startOutCall(tkd_us* userSession, const TkdStartCallInfo& info)
{
    if (!m_handle) return nullptr;
    // Both records first, then the calling party's fields, then the called party's.
    tkd_cpi* from = m_ctx.csb.cpi_create();
    tkd_cpi* to = m_ctx.csb.cpi_create();
    TkdCallSessionImpl::fillPeer(m_ctx, from, info.fromUID, info.fromNumberDisplay, info.fromNumberValue,
                                 info.fromName, info.fromAvatar);
    TkdCallSessionImpl::fillPeer(m_ctx, to, info.toUID, info.toNumberDisplay, info.toNumberValue, info.toName,
                                 info.toAvatar);
    // The two records stay owned here, so they are destroyed on both paths below.
    tkd_csb* bridge = m_ctx.csb.csl_start(m_handle, from, to, info.isMeet ? 1 : 0, info.withVideo ? 1 : 0,
                                          static_cast<uint32_t>(info.transferCallId));
    if (!bridge) {
        // No call was made: nobody hears of one.
        m_ctx.csb.cpi_destroy(from);
        m_ctx.csb.cpi_destroy(to);
        m_ctx.log.error("Fail start call to [" +
                        QString::fromStdString(Log::maskedNumber(info.toNumberValue.toStdString())) + "]");
        return nullptr;
    }
    TkdCallSessionImplPtr session = std::make_shared<TkdCallSessionImpl>(m_ctx, bridge);
    // init has to run before newCallSteps: it registers the session and copies the flags by which
    // the call is filed. Only window 1 attaches the user session.
    session->init(m_ctx.windowId() == 1 ? userSession : nullptr);
    m_ctx.csb.cpi_destroy(from);
    m_ctx.csb.cpi_destroy(to);
    newCallSteps(session);
    return session;
}

void TkdCSListImpl::addListener(TkdCSListListenerMixIn* object)
{
    if (object) m_listeners.add(std::make_shared<TkdCSListListenerMixInContainer>(object));
}

void TkdCSListImpl::delListener(TkdCSListListenerMixIn* object)
{
    // Matches are gathered first and removed afterwards, so the set does not change while forEach
    // walks it. Listeners from createListener fail the cast and stay.
    std::vector<std::shared_ptr<TkdCSListListener>> wrapping;
    m_listeners.forEach([&](const std::shared_ptr<TkdCSListListener>& l) {
        if (auto* c = dynamic_cast<TkdCSListListenerMixInContainer*>(l.get()); c && c->target == object)
            wrapping.push_back(l);
    });
    for (const auto& l : wrapping) m_listeners.remove(l);
}

std::shared_ptr<TkdCSListListener> TkdCSListImpl::createListener(
    std::function<void(const TkdCallSessionPtr&)> onCallChanged, std::function<void(uint32_t)> onCallFinished,
    std::function<void(const TkdCallSessionPtr&)> onNewCall)
{
    // onCallEnded stays empty, so these listeners are skipped when a call ends. The returned
    // pointer is what delListener needs.
    auto l = std::make_shared<TkdCSListListener>();
    l->onCallChanged = std::move(onCallChanged);
    l->onCallFinished = std::move(onCallFinished);
    l->onNewCall = std::move(onNewCall);
    m_listeners.add(l);
    return l;
}

TkdCSCollectionType TkdCSListImpl::collectionFor(const TkdCallSessionImpl& call)
{
    // The order decides: a call with both flags belongs to the host lobby.
    if (call.phoneCallFlags() & TkdCallSessionImpl::kHostLobbyCall) return TkdCSCollectionType::hostLobby;
    if (call.phoneCallFlags() & TkdCallSessionImpl::kOtherDevice) return TkdCSCollectionType::otherDevice;
    return TkdCSCollectionType::phone;
}

TkdSimpleCSCollection* TkdCSListImpl::simple(TkdCSCollectionType type)
{
    if (type == TkdCSCollectionType::phone) return &m_phone;
    if (type == TkdCSCollectionType::otherDevice) return &m_otherDevice;
    // Null covers hostLobby as well as unknown; addToCollection relies on that to pick the lobby.
    return nullptr;
}

TkdCSCollection* TkdCSListImpl::collection(TkdCSCollectionType type)
{
    if (type == TkdCSCollectionType::hostLobby) return &m_hostLobby;
    return simple(type);
}

void TkdCSListImpl::newCallSteps(const TkdCallSessionImplPtr& call)
{
    // A call that is not ready is announced but not filed; onCallChanged files it when its bridge
    // is ready.
    if (call->isSessionReady()) addToCollection(call);
    m_listeners.forEach([&](const std::shared_ptr<TkdCSListListener>& l) {
        if (l->onNewCall) l->onNewCall(call);
    });
}

void TkdCSListImpl::addToCollection(const TkdCallSessionImplPtr& call)
{
    const TkdCSCollectionType type = collectionFor(*call);
    call->setCurrentCollection(type);
    if (TkdSimpleCSCollection* c = simple(type))
        c->addCall(call);
    else
        m_hostLobby.addCall(call);
}

void TkdCSListImpl::removeFromCollection(const TkdCallSessionImplPtr& call)
{
    // Goes by the stored type, not the flags, since the flags may have changed after the call was
    // filed.
    if (TkdCSCollection* c = collection(call->currentCollection())) c->delCall(call);
    call->setCurrentCollection(TkdCSCollectionType::unknown);
}

void TkdCSListImpl::onCallChanged(const TkdCallSessionImplPtr& call)
{
    if (!call->isSessionReady()) return;
    if (collectionFor(*call) == call->currentCollection()) {
        if (TkdCSCollection* c = collection(call->currentCollection())) c->tellChanged(call);
    } else {
        // Remove first, because adding overwrites the stored type. A phone call that gains the
        // other-device flag leaves m_phone and then enters m_otherDevice, without tellChanged.
        removeFromCollection(call);
        addToCollection(call);
    }
    m_listeners.forEach([&](const std::shared_ptr<TkdCSListListener>& l) {
        if (l->onCallChanged) l->onCallChanged(call);
    });
}

void TkdCSListImpl::onCallEnded(const TkdCallSessionImplPtr& call, int32_t reason)
{
    if (!call->isSessionReady()) return;
    // An ended call keeps its place in the collection; _onCallFinished takes it out.
    if (TkdCSCollection* c = collection(call->currentCollection())) c->tellEnded(call, reason);
    m_listeners.forEach([&](const std::shared_ptr<TkdCSListListener>& l) {
        if (l->onCallEnded) l->onCallEnded(call, reason);
    });
}

std::shared_ptr<TkdCSListImpl> TkdCSListImpl::byIndex(UiContext& ctx, const char* callback, int32_t index)
{
    CSListState& state = ctx.single<CSListState>();
    if (index < 0 || size_t(index) >= state.lists.size()) {
        ctx.log.panic(QString("TkdCSList.%1(%2) size %3").arg(callback).arg(index).arg(state.lists.size()));
        return nullptr;
    }
    return state.lists[size_t(index)];
}

void TkdCSListImpl::_onNewCall(UiContext& ctx, int32_t index, uint32_t, tkd_csb* bridge)
{
    if (std::shared_ptr<TkdCSListImpl> list = byIndex(ctx, "_onNewCall", index))
        list->newCallSteps(TkdCallSessionImpl::fromPtr(ctx, bridge));
}

void TkdCSListImpl::_onCallFinished(UiContext& ctx, int32_t index, uint32_t, tkd_csb* bridge)
{
    std::shared_ptr<TkdCSListImpl> list = byIndex(ctx, "_onCallFinished", index);
    if (!list) return;
    // Both ids are read before onPtrDestroed, which clears the session's handle; its own
    // meetingId() would then give 0.
    const uint32_t objectId = bridge ? ctx.csb.objectId(bridge) : 0;
    const uint64_t meetingId = bridge ? ctx.csb.meetingId(bridge) : 0;
    TkdCallSessionImplPtr session = TkdCallSessionImpl::onPtrDestroed(ctx, bridge);
    // Works on the destroyed session because destroy leaves its stored collection type alone.
    list->removeFromCollection(session);
    list->m_listeners.forEach([&](const std::shared_ptr<TkdCSListListener>& l) {
        if (l->onCallFinished) l->onCallFinished(objectId);
    });
    TkdHostLobby& lobby = list->m_hostLobby;
    if (list->m_master && lobby.autoAcceptGroupId() == meetingId) lobby.fixupAutoAcceptGroupId();
}

} // namespace TKD
