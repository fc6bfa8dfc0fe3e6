/*
 * Holds calls that wait to be let into a meeting, grouped by meeting id, and merges them into
 * another call when they are accepted. The master lobby puts a new call into a group at once, or
 * merges it straight away under auto-accept; in other lobbies a call stays in m_awaiting until
 * onCallApproved names its group. In the main window the master reports approvals, locks and the
 * auto-accept id through the send callbacks. When no master call is given, getMasterCallIdFor
 * picks the one to merge into, and delCall clears an ended call from the lists.
 */
#include "TKD/TkdHostLobby.h"

#include "TKD/TkdCSListImpl.h"
#include "TKD/TkdNotificationCenter.h"
#include "TKD/TkdUserSession.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazMeeting.h"

#include <algorithm>

namespace TKD {

namespace {

QString idText(std::optional<uint64_t> id)
{
    return id ? QString::number(*id) : QString("null");
}

} // namespace

TkdHostLobby::TkdHostLobby(UiContext& ctx, TkdCSListImpl& list, bool master)
    : TkdCSCollection(TkdCSCollectionType::hostLobby), m_ctx(ctx), m_list(list), m_master(master)
{}

const TkdHostLobbyGroup* TkdHostLobby::findGroup(uint64_t meetingId) const
{
    for (const TkdHostLobbyGroup& g : m_groups)
        if (g.meetingId == meetingId) return &g;
    return nullptr;
}

size_t TkdHostLobby::size() const
{
    size_t n = 0;
    for (const TkdHostLobbyGroup& g : m_groups) n += g.calls.size();
    return n;
}

// The index runs through the groups in order: with groups of 2 and 3 calls, index 3 becomes 1 in
// the second group. Past the end the answer is the dummy call.
std::shared_ptr<TkdCallSessionImpl> TkdHostLobby::call(size_t index) const
{
    for (const TkdHostLobbyGroup& g : m_groups) {
        if (index < g.calls.size()) return g.calls[index];
        index -= g.calls.size();
    }
    return TkdCallSessionImpl::dummy(m_ctx);
}

bool TkdHostLobby::inMainWindow() const
{
    return m_master && TkdUserSession::current(m_ctx) != nullptr;
}

// Answers an index because push_back may move the groups and leave pointers dangling. A group that
// exists keeps its title; only the master looks up a missing one, and only for a new group.
size_t TkdHostLobby::needGroup(uint64_t meetingId, std::optional<QString> title)
{
    for (size_t i = 0; i < m_groups.size(); ++i)
        if (m_groups[i].meetingId == meetingId) return i;
    if (!title && m_master)
        if (Zaz::ZazClient* client = Zaz::ZazClient::single(m_ctx))
            if (std::shared_ptr<Zaz::ZazMeeting> meeting = client->findMyMeeting(meetingId)) title = meeting->title();
    TkdHostLobbyGroup group;
    group.meetingId = meetingId;
    group.title = std::move(title);
    m_groups.push_back(std::move(group));
    return m_groups.size() - 1;
}

size_t TkdHostLobby::addCall2Group(const std::shared_ptr<TkdCallSessionImpl>& call, uint64_t meetingId,
                                   const std::optional<QString>& title)
{
    const size_t at = needGroup(meetingId, title);
    m_groups[at].calls.push_back(call);
    tellAdded(call);
    return at;
}

// Outside the master a call is grouped only once its approval is known: an approval that came
// first is used up here, otherwise the call waits in m_awaiting for onCallApproved.
void TkdHostLobby::addCall(const std::shared_ptr<TkdCallSessionImpl>& call)
{
    if (m_master) {
        addCallForMaster(call);
        return;
    }
    auto early = m_earlyApprovals.find(int64_t(call->sessionNumber()));
    if (early == m_earlyApprovals.end()) {
        m_awaiting.push_back(call);
        return;
    }
    const auto [meetingId, title] = early->second;
    m_earlyApprovals.erase(early);
    m_ctx.log.debug(QString("Approve host lobby call %1 to group %2").arg(call->sessionNumber()).arg(meetingId));
    addCall2Group(call, meetingId, title);
}

void TkdHostLobby::addCallForMaster(const std::shared_ptr<TkdCallSessionImpl>& call)
{
    uint64_t m = call->meetingId();
    TkdCallSessionImplPtr found;
    // A call with no meeting id joins the auto-accept meeting only if that has an active call.
    // With auto-accept 7 and such a call, m goes from 0 to 7 and the new call is merged; without
    // one, m stays 0 and auto-accept is left set.
    if (m == 0 && m_autoAccept) {
        found = m_list.findActiveCallForMeeting(*m_autoAccept);
        if (found) m = *m_autoAccept;
    }
    if (m_autoAccept && m == *m_autoAccept) {
        if (!found) found = m_list.findActiveCallForMeeting(m);
        if (found) {
            m_ctx.log.event(QString("Found call %1 for autoaccept host lobby group %2, accept call %3")
                                .arg(found->sessionId())
                                .arg(m)
                                .arg(call->sessionId()));
            call->merge(found->sessionNumber());
            // Kept out of the groups, so no approval or notice is sent for it; m_awaiting lets
            // delCall find it later.
            m_awaiting.push_back(call);
            return;
        }
        m_ctx.log.warning(QString("Call for autoaccept host lobby group %1 not found, reset it").arg(m));
        // A call for the auto-accept meeting with no active call to merge into ends auto-accept,
        // and is then grouped as usual.
        storeAutoAccept(std::nullopt);
    }
    const size_t at = addCall2Group(call, m, std::nullopt);
    if (inMainWindow() && sendCallApproved)
        sendCallApproved(call->sessionNumber(), m, m_groups[at].title.value_or(QString()));
    const TkdCallPeerInfo peer = call->peerInfo();
    QString caller = peer.name;
    if (caller.isEmpty()) caller = peer.isChatCall ? QString() : peer.numberDisplay;
    TkdNotificationCenter::of(m_ctx).onHostLobbyCall(call->sessionId(), caller);
}

// The id is either a session number or one of the markers kUnlocked and kLocked, which act on the
// group itself and not on a call.
void TkdHostLobby::onCallApproved(int64_t id, uint64_t meetingId, const std::optional<QString>& title)
{
    if (id == kUnlocked || id == kLocked) {
        setGroupLock(meetingId, title.value_or(QString()), id == kLocked);
        return;
    }
    auto it = std::find_if(m_awaiting.begin(), m_awaiting.end(),
                           [&](const TkdCallSessionImplPtr& c) { return int64_t(c->sessionNumber()) == id; });
    if (it == m_awaiting.end()) {
        m_ctx.log.warning(QString("Call %1 not found in host lobby for approve").arg(id));
        // The main window's message can overtake the call's arrival in this window's list.
        m_earlyApprovals[id] = {meetingId, title};
        return;
    }
    const TkdCallSessionImplPtr call = *it;
    m_awaiting.erase(it);
    m_ctx.log.debug(QString("Approve host lobby call %1 to group %2").arg(id).arg(meetingId));
    addCall2Group(call, meetingId, title);
}

// Locking makes the group if it is missing, so a group can be listed without calls; unlocking
// drops it if isIdle() then holds.
void TkdHostLobby::setGroupLock(uint64_t meetingId, const std::optional<QString>& title, bool lock)
{
    if (lock) {
        m_ctx.log.event(QString("Lock host lobby group %1 ...").arg(meetingId));
        m_groups[needGroup(meetingId, title)].locked = true;
    } else {
        m_ctx.log.event(QString("Unlock host lobby group %1 ...").arg(meetingId));
        auto it = std::find_if(m_groups.begin(), m_groups.end(),
                               [&](const TkdHostLobbyGroup& g) { return g.meetingId == meetingId; });
        // The conference window is told even when this lobby has no such group.
        if (it == m_groups.end()) {
            m_ctx.log.panic(QString("Host lobby group %1 not found for unlock").arg(meetingId));
        } else {
            it->locked = false;
            if (it->isIdle()) m_groups.erase(it);
        }
    }
    // Only the main window's master sends, so another window that got the change through
    // onCallApproved does not send it back.
    if (inMainWindow() && sendCallApproved)
        sendCallApproved(lock ? kLocked : kUnlocked, meetingId, title.value_or(QString()));
}

// Tries the meeting's active call, then a pending master, then makes this call the pending one. If
// calls A and B are accepted into meeting 7 with no active call, A gets its own number and B gets
// A's; the entry stays until delCall removes A.
uint32_t TkdHostLobby::getMasterCallIdFor(const std::shared_ptr<TkdCallSessionImpl>& call, uint64_t meetingId)
{
    if (TkdCallSessionImplPtr running = m_list.findActiveCallForMeeting(meetingId)) return running->sessionNumber();
    auto pending = m_pendingMaster.find(meetingId);
    if (pending != m_pendingMaster.end()) {
        m_ctx.log.info(QString("Use pending master call %1 for %2").arg(pending->second->sessionId()).arg(meetingId));
        return pending->second->sessionNumber();
    }
    m_ctx.log.info(QString("Set phone call %1 as pending master for %2").arg(call->sessionId()).arg(meetingId));
    m_pendingMaster[meetingId] = call;
    call->requestViewer(true);
    return call->sessionNumber();
}

void TkdHostLobby::acceptCall(const std::shared_ptr<TkdCallSessionImpl>& call, uint64_t meetingId)
{
    m_ctx.log.info(QString("Accept call %1 to destination group %2").arg(call->sessionId()).arg(meetingId));
    call->merge(getMasterCallIdFor(call, meetingId), meetingId);
}

void TkdHostLobby::acceptCallById(uint32_t sessionId, uint64_t meetingId)
{
    for (const TkdHostLobbyGroup& g : m_groups)
        for (const TkdCallSessionImplPtr& c : g.calls)
            if (c->sessionNumber() == sessionId) {
                const TkdCallSessionImplPtr keep = c;
                acceptCall(keep, meetingId);
                return;
            }
    m_ctx.log.warning(QString("Host lobby call %1 not found for accept").arg(sessionId));
}

void TkdHostLobby::acceptGroup(uint64_t meetingId, uint32_t masterCallId)
{
    const TkdHostLobbyGroup* group = findGroup(meetingId);
    if (!group) {
        m_ctx.log.panic(QString("Host lobby group %1 not found for accept all calls").arg(meetingId));
        return;
    }
    if (group->calls.empty()) {
        m_ctx.log.info(QString("Host lobby group %1 is empty for accept all calls").arg(meetingId));
        return;
    }
    m_ctx.log.info(QString("Accept all calls from lobby group %1 to master call %2").arg(meetingId).arg(masterCallId));
    // Merging may change the lobby later, never now; a copy keeps the walk safe anyway.
    const std::vector<TkdCallSessionImplPtr> calls = group->calls;
    // Zero leaves the choice to this lobby; the first call may itself become the master, and the
    // loop then merges it with its own number. The empty check above makes front() valid.
    if (masterCallId == 0) masterCallId = getMasterCallIdFor(calls.front(), meetingId);
    for (const TkdCallSessionImplPtr& c : calls) c->merge(masterCallId, meetingId);
}

void TkdHostLobby::setAutoAcceptGroupId(std::optional<uint64_t> id)
{
    m_ctx.log.event("Set auto accept host lobby group to " + idText(id));
    if (id != m_autoAccept) storeAutoAccept(id);
}

void TkdHostLobby::storeAutoAccept(std::optional<uint64_t> id)
{
    m_autoAccept = id;
    tellAttributesChanged();
    if (inMainWindow() && sendAutoAcceptGroupId) sendAutoAcceptGroupId(id);
}

// Ends auto-accept when its meeting no longer has an active call, through storeAutoAccept so that
// the change is also told and sent.
void TkdHostLobby::fixupAutoAcceptGroupId()
{
    if (!m_autoAccept) return;
    if (TkdCallSessionImplPtr c = m_list.findActiveCallForMeeting(*m_autoAccept)) {
        m_ctx.log.event(
            QString("Found call %1 for autoaccept host lobby group %2").arg(c->sessionId()).arg(*m_autoAccept));
        return;
    }
    m_ctx.log.info(QString("Call(s) for autoaccept host lobby group %1 finished").arg(*m_autoAccept));
    storeAutoAccept(std::nullopt);
}

void TkdHostLobby::delCall(const std::shared_ptr<TkdCallSessionImpl>& call)
{
    // A call can be a pending master and be listed too, so this runs before the searches below,
    // which may return early.
    for (auto it = m_pendingMaster.begin(); it != m_pendingMaster.end();) {
        if (it->second == call) {
            m_ctx.log.info("Remove pending master call " + call->sessionId());
            it = m_pendingMaster.erase(it);
        } else {
            ++it;
        }
    }
    auto waiting = std::find(m_awaiting.begin(), m_awaiting.end(), call);
    if (waiting != m_awaiting.end()) {
        m_awaiting.erase(waiting);
        // No group held this call, so there is no removal to tell and no notice to end.
        return;
    }
    for (auto g = m_groups.begin(); g != m_groups.end(); ++g) {
        auto it = std::find(g->calls.begin(), g->calls.end(), call);
        if (it == g->calls.end()) continue;
        g->calls.erase(it);
        // Erasing the group invalidates g, and the break below keeps the loop from using it again.
        if (g->isIdle()) m_groups.erase(g);
        tellRemoved(call);
        break;
    }
    if (m_master) TkdNotificationCenter::of(m_ctx).onHostLobbyCallEnd(call->sessionId());
}

} // namespace TKD
