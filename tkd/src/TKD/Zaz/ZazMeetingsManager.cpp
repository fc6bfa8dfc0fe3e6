/*
 * Keeps one persona's meeting models in step with the native meeting objects. Native events arrive
 * at static callbacks with an index, which finds the manager in the context's shared state; the
 * model is then loaded, the list sorted and the listeners told. Meetings asked for by id but not
 * listed go into a second map that holds them weakly. Each entry there goes with one native
 * addRef, and a repeating timer or an explicit removal later passes the native object to
 * mm_destroyTmpMeeting.
 */
#include "TKD/Zaz/ZazMeetingsManager.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazActiveMeetings.h"
#include "TKD/Zaz/ZazMeetingsState.h"

#include <algorithm>

namespace TKD::Zaz {

namespace {

QString address(const void* p)
{
    return QString("0x%1").arg(reinterpret_cast<quintptr>(p), 0, 16);
}

using Pick = ZazMeetinsListener::Callback ZazMeetinsListener::*;

// Calls the callback chosen by pick on the listeners registered when the round begins. A listener
// removed by an earlier callback of the same round is still called, since the copied list keeps it
// alive.
void tell(UiContext& ctx, Pick pick, const std::shared_ptr<ZazMeeting>& meeting)
{
    // A copy: a callback may add or remove listeners.
    const std::vector<std::shared_ptr<ZazMeetinsListener>> listeners = ctx.single<ZazMeetingsState>().listeners;
    for (const auto& l : listeners)
        if (const auto& fn = (*l).*pick) fn(meeting);
}

} // namespace

std::shared_ptr<ZazMeetingsManager> ZazMeetingsManager::create(UiContext& ctx, tkd_zaz_mm* handle, uint64_t personaId)
{
    auto manager = std::make_shared<ZazMeetingsManager>(ctx, handle, personaId);
    // Without a native manager nothing is registered: no events arrive, and needMeeting hands out
    // models with a null handle.
    if (!handle) return manager;
    tkd_zaz_mm_Link link{};
    // Native code gets this index rather than a pointer; the callbacks turn it back into a manager
    // through byIndex.
    link.index = ctx.single<ZazMeetingsState>().instances.add(manager);
    link.onMeetingAdded = ctx.callables.get<&ZazMeetingsManager::__onMeetingAdded>();
    link.onMeetingUpdated = ctx.callables.get<&ZazMeetingsManager::__onMeetingUpdated>();
    link.onMeetingRemoved = ctx.callables.get<&ZazMeetingsManager::__onMeetingRemoved>();
    ctx.zaz.mm_setLink(handle, &link);
    return manager;
}

ZazMeetingsManager::ZazMeetingsManager(UiContext& ctx, tkd_zaz_mm* handle, uint64_t personaId)
    : m_ctx(ctx), m_handle(handle), m_personaId(personaId)
{}

ZazMeetingsManager::~ZazMeetingsManager()
{
    if (m_drainTimer) m_ctx.scheduler().cancel(m_drainTimer);
}

// Looks in the list first, then among the temporary meetings. An entry whose model has expired
// gives null, the same as no entry, so needMeeting then builds a new model for that handle.
std::shared_ptr<ZazMeeting> ZazMeetingsManager::findByHandle(tkd_zaz_mo* meeting) const
{
    for (const auto& m : m_meetings)
        if (m->handle() == meeting) return m;
    auto it = m_tmp.find(meeting);
    return it == m_tmp.end() ? nullptr : it->second.lock();
}

// Screens asking for the same meeting share one model while any of them holds it. The map's
// pointer is weak, so the caller must keep the result for the model to live on.
std::shared_ptr<ZazMeeting> ZazMeetingsManager::needMeeting(uint64_t meetingId)
{
    if (!m_handle) return std::make_shared<ZazMeeting>(m_ctx, nullptr, m_personaId);
    tkd_zaz_mo* h = m_ctx.zaz.mm_needMeeting(m_handle, meetingId);
    if (std::shared_ptr<ZazMeeting> known = findByHandle(h)) return known;
    auto meeting = std::make_shared<ZazMeeting>(m_ctx, h, m_personaId);
    meeting->loadInfo();
    // A model reclaimed before the drain ran leaves its entry, and the native reference with it.
    const bool referenced = m_tmp.contains(h);
    if (m_tmp.empty()) {
        m_ctx.log.event("Start meeting drain timer for " + address(m_handle));
        // The timer can still be running with an empty map, because removeTmpMeeting erases
        // entries without cancelling it; the next drain does that.
        if (!m_drainTimer) {
            // A strong pointer here would let the repeating timer keep its own manager alive, and
            // the destructor that cancels it would not run.
            std::weak_ptr<ZazMeetingsManager> weak = weak_from_this();
            m_drainTimer = m_ctx.scheduler().every(kDrainPeriodMs, [weak] {
                if (auto self = weak.lock()) self->m_ctx.guard("meeting drain", [&self] { self->drain(); });
            });
        }
    }
    m_tmp[h] = meeting;
    // One addRef per map entry, not per model: when a new model replaces an expired one under the
    // same handle, the entry's earlier reference carries over.
    if (!referenced) m_ctx.zaz.mo_addRef(h);
    return meeting;
}

// Releases the native meetings whose models are gone and stops the timer once no entry is left. A
// model dropped just after one tick is released on the next, up to kDrainPeriodMs later.
void ZazMeetingsManager::drain()
{
    for (auto it = m_tmp.begin(); it != m_tmp.end();) {
        if (!it->second.expired()) {
            ++it;
            continue;
        }
        m_ctx.log.debug("DO drain " + address(it->first) + " ...");
        m_ctx.zaz.mm_destroyTmpMeeting(m_handle, it->first);
        it = m_tmp.erase(it);
    }
    if (!m_tmp.empty()) return;
    m_ctx.log.event("Stop meeting drain timer for " + address(m_handle));
    m_ctx.scheduler().cancel(m_drainTimer);
    // Zero means no timer: needMeeting starts one only on this value, and isDrainRunning reports
    // it.
    m_drainTimer = 0;
}

std::shared_ptr<ZazMeeting> ZazMeetingsManager::createNew(const ZazCreateMeetingInfo& info)
{
    tkd_zaz_mo* h = m_handle ? m_ctx.zaz.mm_createNewMeeting(m_handle, m_ctx.tkd.tmpStr1(info.title),
                                                             m_ctx.tkd.tmpStr2(info.description), info.startTime,
                                                             info.repeatKind, info.repeatDays)
                             : nullptr;
    auto meeting = std::make_shared<ZazMeeting>(m_ctx, h, m_personaId);
    meeting->loadInfo();
    m_meetings.push_back(meeting);
    UiContext& ctx = m_ctx;
    // The lambda holds the context and the model but not the manager, so the notice does not
    // depend on the manager still existing.
    m_ctx.scheduler().after(0, [&ctx, meeting] {
        ctx.guard("meeting created", [&] { tell(ctx, &ZazMeetinsListener::onMeetingAdded, meeting); });
    });
    return meeting;
}

void ZazMeetingsManager::removeTmpMeeting(ZazMeeting& meeting)
{
    if (!m_handle) return;
    auto it = m_tmp.find(meeting.handle());
    // Listed meetings have no entry in the temporary map and are left untouched.
    if (it == m_tmp.end() || !meeting.handle()) return;
    m_tmp.erase(it);
    // The handle is still read from the model here, so detach comes last.
    m_ctx.zaz.mm_destroyTmpMeeting(m_handle, meeting.handle());
    meeting.detach();
}

std::shared_ptr<ZazMeeting> ZazMeetingsManager::findById(uint64_t meetingId) const
{
    for (const auto& m : m_meetings)
        if (m->meetingId() == meetingId) return m;
    return nullptr;
}

std::shared_ptr<ZazMeeting> ZazMeetingsManager::findByCallBridge(uint64_t bridgeId) const
{
    for (const auto& m : m_meetings)
        if (m->bridgeId() == bridgeId) return m;
    return nullptr;
}

std::shared_ptr<ZazMeeting> ZazMeetingsManager::findReadyForOwner(uint64_t ownerId) const
{
    for (const auto& m : m_meetings)
        if (m->ownerId() == ownerId && m->handle() && m->isCanCallNow() && !m->isCallPresent()) return m;
    return nullptr;
}

std::shared_ptr<ZazMeetinsListener> ZazMeetingsManager::addListener(UiContext& ctx,
                                                                    ZazMeetinsListener::Callback onMeetingsUpdated,
                                                                    ZazMeetinsListener::Callback onMeetingAdded,
                                                                    ZazMeetinsListener::Callback onMeetingRemoved)
{
    // The struct's order is added, updated, removed, while the parameters start with updated. All
    // three have the same type, so a mix-up would compile.
    auto listener = std::make_shared<ZazMeetinsListener>(ZazMeetinsListener{
        std::move(onMeetingAdded), std::move(onMeetingsUpdated), std::move(onMeetingRemoved)});
    ctx.single<ZazMeetingsState>().listeners.push_back(listener);
    return listener;
}

void ZazMeetingsManager::removeListener(UiContext& ctx, const std::shared_ptr<ZazMeetinsListener>& listener)
{
    if (!listener) return;
    auto& list = ctx.single<ZazMeetingsState>().listeners;
    // Matches by pointer, so the caller must pass the object addListener returned. Until then the
    // shared list keeps the listener alive.
    list.erase(std::remove(list.begin(), list.end(), listener), list.end());
}

void ZazMeetingsManager::tellUpdated(UiContext& ctx, const std::shared_ptr<ZazMeeting>& meeting)
{
    tell(ctx, &ZazMeetinsListener::onMeetingsUpdated, meeting);
}

// Pending invitations come first, then live meetings, then upcoming ones with the soonest first,
// then past ones with the latest first. For meetings neither invited nor live, seconds2start
// values of 600, -600, 60 and -60 sort as 60, 600, -60, -600. A meeting starting this very second
// counts as upcoming.
bool ZazMeetingsManager::isBefore(const ZazMeeting& a, const ZazMeeting& b)
{
    const bool invitedA = a.inviteState() == ZazMeeting::kInvitePending;
    const bool invitedB = b.inviteState() == ZazMeeting::kInvitePending;
    if (invitedA != invitedB) return invitedA;
    if (a.isLive() != b.isLive()) return a.isLive();
    if (a.isLive()) return a.startTime() < b.startTime();
    const bool aheadA = a.seconds2start() >= 0;
    const bool aheadB = b.seconds2start() >= 0;
    if (aheadA != aheadB) return aheadA;
    return aheadA ? a.startTime() < b.startTime() : a.startTime() > b.startTime();
}

void ZazMeetingsManager::sort()
{
    // Meetings that compare equal keep their places, so an update does not shuffle them on screen.
    std::stable_sort(m_meetings.begin(), m_meetings.end(),
                     [](const auto& a, const auto& b) { return isBefore(*a, *b); });
}

std::shared_ptr<ZazMeetingsManager> ZazMeetingsManager::byIndex(UiContext& ctx, int32_t index)
{
    const auto& instances = ctx.single<ZazMeetingsState>().instances;
    std::shared_ptr<ZazMeetingsManager> manager = instances.tryByRef(index);
    // The callers go on after this report, so each must check for null.
    if (!manager) ctx.log.panic(instances.notFound("MeetingManager", index));
    return manager;
}

void ZazMeetingsManager::__onMeetingAdded(UiContext& ctx, int32_t index, tkd_zaz_mo* meeting)
{
    std::shared_ptr<ZazMeetingsManager> self = byIndex(ctx, index);
    if (!self) return;
    if (self->findByHandle(meeting)) {
        ctx.log.panic("ZazMeeting " + address(meeting) + " already exists");
        return;
    }
    auto model = std::make_shared<ZazMeeting>(ctx, meeting, self->m_personaId);
    model->loadInfo();
    self->m_meetings.push_back(model);
    // Sorted before the listeners are told, so that they read meetings() in its final order.
    self->sort();
    tell(ctx, &ZazMeetinsListener::onMeetingAdded, model);
}

void ZazMeetingsManager::__onMeetingUpdated(UiContext& ctx, int32_t index, tkd_zaz_mo* meeting)
{
    std::shared_ptr<ZazMeetingsManager> self = byIndex(ctx, index);
    if (!self) return;
    // This may also be a model handed out by needMeeting; it is reloaded and announced in the same
    // way.
    std::shared_ptr<ZazMeeting> model = self->findByHandle(meeting);
    if (!model) {
        ctx.log.panic("ZazMeeting " + address(meeting) + " not found for update");
        return;
    }
    model->loadInfo();
    self->sort();
    tell(ctx, &ZazMeetinsListener::onMeetingsUpdated, model);
}

void ZazMeetingsManager::__onMeetingRemoved(UiContext& ctx, int32_t index, tkd_zaz_mo* meeting)
{
    std::shared_ptr<ZazMeetingsManager> self = byIndex(ctx, index);
    if (!self) return;
    std::shared_ptr<ZazMeeting> model = self->findByHandle(meeting);
    if (!model) {
        ctx.log.panic("ZazMeeting " + address(meeting) + " not found for remove");
        return;
    }
    // Loaded once more before detach, so that listeners receive the meeting's last state.
    model->loadInfo();
    model->detach();
    // A stored bridge id of 0 means there is nothing to drop from the active meetings.
    if (model->storedBridgeId() != 0) ctx.single<ZazActiveMeetings>().drop(model->storedBridgeId(), *model);
    auto& list = self->m_meetings;
    // The local pointer keeps the model alive past this erase, for the listeners told below.
    list.erase(std::remove(list.begin(), list.end(), model), list.end());
    self->sort();
    tell(ctx, &ZazMeetinsListener::onMeetingRemoved, model);
}

} // namespace TKD::Zaz
