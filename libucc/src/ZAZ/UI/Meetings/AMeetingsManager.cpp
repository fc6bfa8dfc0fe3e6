#include "ZAZ/UI/Meetings/AMeetingsManager.h"

#include "Log/Log.h"
#include "Log/Redact.h"
#include "UCP/PKT/MeetingPacket.h"
#include "ZAZ/UI/Session/BasePersona.h"
#include "ZAZ/UI/Meetings/MeetingRequests.h"
#include "ZAZ/UI/Session/UITimer.h"

#include <algorithm>
#include <utility>

namespace ZAZ::UI {

namespace {

using ULL = unsigned long long;

ULL ull(uint64_t v)
{
    return static_cast<ULL>(v);
}

void* ptr(const AMeeting* m)
{
    return const_cast<AMeeting*>(m);
}

} // namespace

AMeetingsManager::AMeetingsManager(BasePersona* persona) : m_persona(persona) {}

AMeetingsManager::~AMeetingsManager() = default;

AMeeting* AMeetingsManager::createMeeting(uint64_t id, const MeetingInfoFull& record)
{
    return new AMeeting(m_persona, id, record);
}

AMeeting* AMeetingsManager::findMeeting(uint64_t id) const
{
    for (const AMeeting::Ptr& m : m_meetings)
        if (m->id() == id) return m.get();
    return nullptr;
}

bool AMeetingsManager::isReadyForSync() const
{
    return m_persona && (m_persona->flags() & BasePersona::MissedEventsProcessed) != 0;
}

uint64_t AMeetingsManager::localTimeZone() const
{
    return MMCreateMeetingRequest::localTimeZone();
}

void AMeetingsManager::sendRequest(Request request, AMeeting* meeting, UCP::PKT::MeetingPacket* packet, uint64_t userId)
{
    if (!m_persona || !m_persona->netClient()) {
        packet->release();
        return;
    }
    MMRequest* r = nullptr;
    switch (request) {
    case Create: r = new MMCreateMeetingRequest(m_persona, meeting, packet); break;
    case LoadInfo: r = new MMLoadMeetingInfoRequest(m_persona, meeting, packet); break;
    case LoadList: r = new MMLoadMeetingsRequest(m_persona, nullptr, packet); break;
    case Update: r = new MMUpdateMeetingRequest(m_persona, meeting, packet); break;
    case InviteOne: r = new MMInviteAttendeeRequest(m_persona, meeting, packet); break;
    case LoadAttendees: r = new MMLoadMeetingAttendeesRequest(m_persona, meeting, packet); break;
    case RemoveOne: r = new MMRemoveAttendeeRequest(m_persona, meeting, packet, userId); break;
    case Cancel: r = new MMCancelRequest(m_persona, meeting, packet); break;
    case InviteMany: r = new MMInviteAttendeesRequest(m_persona, meeting, packet); break;
    case RemoveMany: r = new MMRemoveAttendeesRequest(m_persona, meeting, packet); break;
    }
    if (r) r->send();
}

void AMeetingsManager::schedule(uint32_t ms, std::function<void(AMeetingsManager&)> fn)
{
    if (!m_persona || !m_persona->netClient()) return;
    BasePersona::Ptr persona(m_persona);
    UITimer::singleShot(m_persona->netClient(), m_persona->clientId(), ms, [persona, fn = std::move(fn)] {
        if (AMeetingsManager* m = persona->meetingsManager()) fn(*m);
    });
}

uint32_t AMeetingsManager::grow(uint32_t& delay)
{
    const uint32_t now = delay;
    delay = std::min(delay * 2, kRetryMaxMs);
    return now;
}

// The list.

void AMeetingsManager::requestList()
{
    if (isReadyForSync() && !(m_flags & loading)) {
        m_flags = (m_flags | loading) & ~reloadWanted;
        sendRequest(LoadList, nullptr, new UCP::PKT::MeetingPacket(0, LoadList, 0), 0);
        return;
    }
    m_flags |= reloadWanted;
}

bool AMeetingsManager::attendeesGuard() const
{
    if (isReadyForSync() && !(m_flags & (loading | reloadWanted))) return true;
    LOG_DBG("ZAZ::UI::AMeetingsManager[%p] not ready for attendees sync", static_cast<const void*>(this));
    return false;
}

void AMeetingsManager::sync()
{
    if (m_flags & reloadWanted) {
        requestList();
        return;
    }
    if (attendeesGuard()) reloadAllAttendeesIfNeeded();
}

void AMeetingsManager::onMeetingChanged(uint64_t meetingId, uint64_t version)
{
    if (AMeeting* m = findMeeting(meetingId)) {
        if (version != 0 && version == m->version()) {
            LOG_DBG("ZAZ::UI ignore meeting changed event for %016llX version %016llX", ull(meetingId), ull(version));
            return;
        }
        LOG_EVT("ZAZ::UI receive meeting changed event for meeting %016llX version %016llX have %016llX, reload "
                "meetings list",
                ull(meetingId), ull(version), ull(m->version()));
    } else {
        LOG_EVT("ZAZ::UI receive meeting changed event for new meeting %016llX, reload meetings list", ull(meetingId));
    }
    requestList();
}

void AMeetingsManager::onDisconnected()
{
    if (m_flags & loading) m_flags = (m_flags & ~loading) | reloadWanted;
    for (auto& [id, info] : m_activeInfo) info.active = false;
}

void AMeetingsManager::onMeetingsLoaded(const std::vector<MeetingInfoFull>& records)
{
    m_listRetryMs = kRetryFirstMs;
    std::vector<std::pair<AMeeting::Ptr, bool>> snapshot;
    snapshot.reserve(m_meetings.size());
    for (const AMeeting::Ptr& m : m_meetings) snapshot.emplace_back(m, false);
    for (const MeetingInfoFull& r : records) {
        if (AMeeting* m = findMeeting(r.id)) {
            if (m->applyInfo(r)) onMeetingUpdated(m);
            for (auto& entry : snapshot)
                if (entry.first.get() == m) entry.second = true;
            continue;
        }
        AMeeting::Ptr m = AMeeting::Ptr::adopt(createMeeting(r.id, r));
        auto active = m_activeInfo.find(r.id);
        if (active != m_activeInfo.end()) {
            LOG_DBG("ZAZ::UI apply activate info for new meeting %016llX", ull(r.id));
            m->applyActivation(active->second);
        }
        m_meetings.push_back(m);
        onMeetingAdded(m.get());
    }
    for (auto& [meeting, seen] : snapshot) {
        // A meeting being created has no id the service could list yet.
        if (seen || meeting->hasFlag(AMeeting::dynamic | AMeeting::creating)) continue;
        auto it = std::find(m_meetings.begin(), m_meetings.end(), meeting);
        if (it != m_meetings.end()) removeAt(static_cast<size_t>(it - m_meetings.begin()));
    }
    m_flags &= ~loading;
    if (m_flags & reloadWanted) {
        LOG_WRN("ZAZ::UI need reload meetings for persona %llu again", ull(m_persona ? m_persona->uid() : 0));
        requestList();
        return;
    }
    if (attendeesGuard()) reloadAllAttendeesIfNeeded();
}

void AMeetingsManager::onMeetingsLoadFailed()
{
    if (!(m_flags & loading)) return;
    m_flags &= ~loading;
    if (m_listRetryArmed) return;
    m_listRetryArmed = true;
    const uint32_t delay = grow(m_listRetryMs);
    LOG_WRN("ZAZ::UI meetings list load failed, retry in %u ms", delay);
    schedule(delay, [](AMeetingsManager& m) {
        m.m_listRetryArmed = false;
        m.requestList();
    });
}

void AMeetingsManager::removeAt(size_t index)
{
    AMeeting::Ptr m = m_meetings[index];
    m_meetings.erase(m_meetings.begin() + static_cast<std::ptrdiff_t>(index));
    onMeetingRemoved(m.get());
}

// Attendees.

void AMeetingsManager::reloadAttendeesIfNeeded(AMeeting* m)
{
    if (!m->hasFlag(AMeeting::creating | AMeeting::attendeesChanging) &&
        m->info().attendeesVersion != m->loadedAttendeesVersion()) {
        LOG_EVT("ZAZ::UI reload attendees for meeting %016llX ...", ull(m->id()));
        sendLoadAttendees(m);
        return;
    }
    LOG_DBG("ZAZ::UI meeting %016llX attendees is up to date %016llX vs %016llX", ull(m->id()),
            ull(m->info().attendeesVersion), ull(m->loadedAttendeesVersion()));
}

void AMeetingsManager::sendLoadAttendees(AMeeting* m)
{
    sendRequest(LoadAttendees, m, new UCP::PKT::MeetingPacket(m->id(), LoadAttendees, 0), 0);
}

void AMeetingsManager::reloadAllAttendeesIfNeeded()
{
    const std::vector<AMeeting::Ptr> meetings = m_meetings;
    for (const AMeeting::Ptr& m : meetings) reloadAttendeesIfNeeded(m.get());
}

void AMeetingsManager::onAttendeesChanged(uint64_t meetingId, uint64_t version)
{
    AMeeting* m = findMeeting(meetingId);
    if (!m) {
        LOG_WRN("ZAZ::UI ignore attendees changed event for not found meeting %016llX", ull(meetingId));
        return;
    }
    if (m->info().attendeesVersion < version) {
        LOG_EVT("ZAZ::UI meeting %016llX attendees changed to version %016llX", ull(meetingId), ull(version));
        m->m_info.attendeesVersion = version;
        if (attendeesGuard()) reloadAttendeesIfNeeded(m);
        return;
    }
    LOG_DBG("ZAZ::UI meeting %016llX attendees changed to version %016llX ignored, have %016llX", ull(meetingId),
            ull(version), ull(m->info().attendeesVersion));
}

void AMeetingsManager::onAttendeesLoaded(AMeeting* m, std::vector<AMeeting::Attendee> attendees, uint64_t loadedVersion,
                                         uint64_t requestedVersion)
{
    if (!m) return;
    m_attendeesRetryMs = kRetryFirstMs;
    m->m_attendees = std::move(attendees);
    m->m_loadedAttendeesVersion = loadedVersion;
    if (!listed(m, " for attendees list")) return;
    LOG_EVT("ZAZ::UI Meeting %016llX attendees version %016llX loaded", ull(m->id()), ull(loadedVersion));
    const uint64_t have = m->info().attendeesVersion;
    if (have != loadedVersion) {
        if (requestedVersion == have) {
            LOG_PNC(
                "ZAZ::UI Meeting %016llX attendee version %016llX requested, loaded %016llX force ro loaded version",
                ull(m->id()), ull(requestedVersion), ull(loadedVersion));
            m->m_info.attendeesVersion = loadedVersion;
        } else {
            LOG_WRN("ZAZ::UI Meeting %016llX attendee version %016llX loaded, meeting have %016llX attendees version "
                    "(requested %016llX)",
                    ull(m->id()), ull(loadedVersion), ull(have), ull(requestedVersion));
        }
    }
    onMeetingUpdated(m);
    if (attendeesGuard()) reloadAllAttendeesIfNeeded();
}

void AMeetingsManager::onAttendeesLoadFailed(AMeeting* meeting)
{
    (void)meeting;
    if (m_attendeesRetryArmed) return;
    m_attendeesRetryArmed = true;
    const uint32_t delay = grow(m_attendeesRetryMs);
    LOG_WRN("ZAZ::UI meeting attendees load failed, retry in %u ms", delay);
    schedule(delay, [](AMeetingsManager& m) {
        m.m_attendeesRetryArmed = false;
        if (m.attendeesGuard()) m.reloadAllAttendeesIfNeeded();
    });
}

// Changes made by the user.

AMeeting* AMeetingsManager::listed(AMeeting* meeting, const char* suffix) const
{
    for (const AMeeting::Ptr& m : m_meetings)
        if (m.get() == meeting) return meeting;
    LOG_PNC("ZAZ::UI AMeeting[%p] %016llX not found%s", ptr(meeting), ull(meeting ? meeting->id() : 0), suffix);
    return nullptr;
}

bool AMeetingsManager::inState(AMeeting* m, uint32_t bit, const char* state) const
{
    if (m->hasFlag(bit)) return true;
    LOG_PNC("ZAZ::UI AMeeting[%p] %016llX is not in %s state", ptr(m), ull(m->id()), state);
    return false;
}

void AMeetingsManager::storeFailure(AMeeting* m, uint32_t clear, uint32_t set, ZAZ::Error2* error)
{
    m->setFlag(clear, false);
    m->setFlag(set, true);
    m->setError(error);
    onMeetingUpdated(m);
}

AMeeting* AMeetingsManager::createNewMeeting(const std::string& title, const std::string& description,
                                             uint32_t startTime, uint32_t repeatMode, uint32_t weekDays)
{
    MeetingInfoFull record;
    record.title = title;
    record.description = description;
    record.startTime = startTime;
    record.repeatMode = repeatMode;
    record.weekDays = weekDays;
    record.owner = m_persona ? m_persona->uid() : 0;
    AMeeting::Ptr m = AMeeting::Ptr::adopt(createMeeting(0, record));
    m->setFlag(AMeeting::creating, true);
    m_meetings.push_back(m);
    sendRequest(Create, m.get(), MMCreateMeetingRequest::makePacket(Create, 0, record, localTimeZone()), 0);
    return m.get();
}

void AMeetingsManager::onMeetingCreated(AMeeting* meeting, const MeetingInfoFull& record)
{
    AMeeting* m = listed(meeting);
    if (!m || !inState(m, AMeeting::creating, "creating")) return;
    LOG_DBG("ZAZ::UI meeting %016llX [%s] created", ull(record.id), Log::textSize(record.title).c_str());
    m->setFlag(AMeeting::creating, false);
    m->m_id = record.id;
    m->applyInfo(record);
    onMeetingUpdated(m);
    if (attendeesGuard()) reloadAllAttendeesIfNeeded();
}

void AMeetingsManager::onCreateFailed(AMeeting* meeting, ZAZ::Error2* error)
{
    AMeeting* m = listed(meeting);
    if (!m || !inState(m, AMeeting::creating, "creating")) return;
    LOG_FLT("ZAZ::UI AMeeting[%p] create failed, type: %u, code: %i, message: %s", ptr(m), error->kind,
            static_cast<int>(error->code), error->text.c_str());
    AMeeting::Ptr hold(m);
    storeFailure(m, 0, AMeeting::createFailed, error);
    auto it = std::find(m_meetings.begin(), m_meetings.end(), hold);
    if (it != m_meetings.end()) removeAt(static_cast<size_t>(it - m_meetings.begin()));
}

void AMeetingsManager::updateMeeting(AMeeting* m, const MeetingInfoFull& record)
{
    if (!m) return;
    m->setFlag(AMeeting::updating, true);
    sendRequest(Update, m, MMCreateMeetingRequest::makePacket(Update, m->id(), record, localTimeZone()), 0);
}

void AMeetingsManager::onUpdateCompleted(AMeeting* meeting, const MeetingInfoFull& record)
{
    AMeeting* m = listed(meeting);
    if (!m || !inState(m, AMeeting::updating, "updating")) return;
    LOG_DBG("ZAZ::UI meeting %016llX [%s] updated", ull(m->id()), Log::textSize(record.title).c_str());
    m->setFlag(AMeeting::updating, false);
    m->applyInfo(record);
    onMeetingUpdated(m);
}

void AMeetingsManager::onUpdateFailed(AMeeting* meeting, ZAZ::Error2* error)
{
    AMeeting* m = listed(meeting);
    if (!m || !inState(m, AMeeting::updating, "updating")) return;
    LOG_FLT("ZAZ::UI AMeeting[%p] %016llX update failed, type: %u, code: %i, message: %s", ptr(m), ull(m->id()),
            error->kind, static_cast<int>(error->code), error->text.c_str());
    storeFailure(m, AMeeting::updating, AMeeting::updateFailed, error);
}

void AMeetingsManager::cancelMeeting(AMeeting* m)
{
    if (!m) return;
    m->setFlag(AMeeting::canceling, true);
    sendRequest(Cancel, m, new UCP::PKT::MeetingPacket(m->id(), Cancel, 0), 0);
}

void AMeetingsManager::onCancelFailed(AMeeting* meeting, ZAZ::Error2* error)
{
    AMeeting* m = listed(meeting, " for canel fail");
    if (!m || !inState(m, AMeeting::canceling, "canceling")) return;
    LOG_FLT("ZAZ::UI AMeeting[%p] %016llX cancel failed, type: %u, code: %i, message: %s", ptr(m), ull(m->id()),
            error->kind, static_cast<int>(error->code), error->text.c_str());
    storeFailure(m, AMeeting::canceling, AMeeting::cancelFailed, error);
}

void AMeetingsManager::inviteAttendee(AMeeting* m, uint64_t userId)
{
    if (!m) return;
    m->setFlag(AMeeting::attendeesChanging, true);
    sendRequest(InviteOne, m, MMInviteAttendeeRequest::makePacket(InviteOne, m->id(), userId), userId);
}

void AMeetingsManager::removeAttendee(AMeeting* m, uint64_t userId)
{
    if (!m) return;
    m->setFlag(AMeeting::attendeesChanging, true);
    sendRequest(RemoveOne, m, MMInviteAttendeeRequest::makePacket(RemoveOne, m->id(), userId), userId);
}

void AMeetingsManager::inviteAttendees(AMeeting* m, const std::set<uint64_t>& userIds)
{
    if (!m) return;
    m->setFlag(AMeeting::attendeesChanging, true);
    sendRequest(InviteMany, m, MMInviteAttendeesRequest::makePacket(InviteOne, m->id(), userIds), 0);
}

void AMeetingsManager::removeAttendees(AMeeting* m, const std::set<uint64_t>& userIds)
{
    if (!m) return;
    m->setFlag(AMeeting::attendeesChanging, true);
    sendRequest(RemoveMany, m, MMInviteAttendeesRequest::makePacket(RemoveOne, m->id(), userIds), 0);
}

void AMeetingsManager::onInviteCompleted(AMeeting* meeting, uint64_t previousVersion, uint64_t newVersion,
                                         const AMeeting::Attendee& attendee)
{
    AMeeting* m = listed(meeting);
    if (!m || !inState(m, AMeeting::attendeesChanging, "invite")) return;
    LOG_EVT("ZAZ::UI AMeeting[%p] %016llX invite member %llu completed, version %016llX", ptr(m), ull(m->id()),
            ull(attendee.userId), ull(newVersion));
    m->setFlag(AMeeting::attendeesChanging | AMeeting::attendeesFailed, false);
    m->applyAttendeesVersion(previousVersion, newVersion, attendee.userId);
    if (attendee.userId == 0) {
        // No attendee record in the reply: the held list no longer matches; load it again.
        LOG_WRN("ZAZ::UI AMeeting[%p] %016llX invite reply without attendee, reload attendees", ptr(m), ull(m->id()));
        m->m_loadedAttendeesVersion = 0;
        if (attendeesGuard()) sendLoadAttendees(m);
    } else {
        auto it = std::find_if(m->m_attendees.begin(), m->m_attendees.end(),
                               [&](const AMeeting::Attendee& a) { return a.userId == attendee.userId; });
        if (it != m->m_attendees.end())
            it->state = attendee.state;
        else
            m->m_attendees.push_back(attendee);
        if (attendeesGuard()) reloadAttendeesIfNeeded(m);
    }
    onMeetingUpdated(m);
}

void AMeetingsManager::onRemoveCompleted(AMeeting* meeting, uint64_t previousVersion, uint64_t newVersion,
                                         uint64_t userId)
{
    AMeeting* m = listed(meeting);
    if (!m || !inState(m, AMeeting::attendeesChanging, "invite")) return;
    LOG_EVT("ZAZ::UI AMeeting[%p] %016llX remove attendee %llu completed, version %016llX", ptr(m), ull(m->id()),
            ull(userId), ull(newVersion));
    m->setFlag(AMeeting::attendeesChanging | AMeeting::attendeesFailed, false);
    std::erase_if(m->m_attendees, [&](const AMeeting::Attendee& a) { return a.userId == userId; });
    m->applyAttendeesVersion(previousVersion, newVersion, userId);
    if (attendeesGuard()) reloadAttendeesIfNeeded(m);
    onMeetingUpdated(m);
}

void AMeetingsManager::onMembersCompleted(uint64_t meetingId, uint64_t newVersion)
{
    AMeeting* m = findMeeting(meetingId);
    if (!m) {
        LOG_PNC("ZAZ::UI meeting %016llX not found", ull(meetingId));
        return;
    }
    if (m->hasFlag(AMeeting::attendeesChanging))
        LOG_EVT("ZAZ::UI AMeeting[%p] %016llX invite/remove members completed, version %016llX", ptr(m), ull(meetingId),
                ull(newVersion));
    else
        LOG_PNC("ZAZ::UI AMeeting[%p] %016llX is not in invite state", ptr(m), ull(meetingId));
    m->setFlag(AMeeting::attendeesChanging, false);
    if (m->info().attendeesVersion < newVersion) {
        LOG_EVT("ZAZ::UI meeting %016llX attendees changed to version %016llX", ull(meetingId), ull(newVersion));
        m->m_info.attendeesVersion = newVersion;
    }
    if (attendeesGuard()) reloadAttendeesIfNeeded(m);
    onMeetingUpdated(m);
}

void AMeetingsManager::onInviteFailed(AMeeting* meeting, ZAZ::Error2* error)
{
    AMeeting* m = listed(meeting);
    if (!m || !inState(m, AMeeting::attendeesChanging, "invite")) return;
    LOG_FLT("ZAZ::UI AMeeting[%p] %016llX invite failed, type: %u, code: %i, message: %s", ptr(m), ull(m->id()),
            error->kind, static_cast<int>(error->code), error->text.c_str());
    storeFailure(m, AMeeting::attendeesChanging, AMeeting::attendeesFailed, error);
}

// temporary meetings.

AMeeting* AMeetingsManager::needMeeting(uint64_t id)
{
    if (AMeeting* m = findMeeting(id)) return m;
    auto it = m_temporary.find(id);
    if (it != m_temporary.end()) return it->second.get();
    AMeeting::Ptr m = AMeeting::Ptr::adopt(createMeeting(id, MeetingInfoFull{}));
    m->setFlag(AMeeting::temporary, true);
    m_temporary.emplace(id, m);
    sendRequest(LoadInfo, m.get(), new UCP::PKT::MeetingPacket(id, LoadInfo, 0), 0);
    return m.get();
}

void AMeetingsManager::destroyTmpMeeting(uint64_t id)
{
    if (m_temporary.erase(id) == 0) LOG_PNC("ZAZ::UI temporary meeting %016llX not found", ull(id));
}

void AMeetingsManager::onMeetingInfoLoaded(AMeeting* meeting, const MeetingInfoFull& record)
{
    auto it = meeting ? m_temporary.find(meeting->id()) : m_temporary.end();
    if (it == m_temporary.end() || it->second.get() != meeting) {
        LOG_WRN("ZAZ::UI ignore meeting info for %p", ptr(meeting));
        return;
    }
    LOG_EVT("ZAZ::UI receive meeting %016llX info", ull(meeting->id()));
    meeting->applyInfo(record);
    onMeetingUpdated(meeting);
}

void AMeetingsManager::onMeetingInfoFailed(AMeeting* meeting, ZAZ::Error2* error)
{
    auto it = meeting ? m_temporary.find(meeting->id()) : m_temporary.end();
    if (it == m_temporary.end() || it->second.get() != meeting) {
        LOG_WRN("ZAZ::UI ignore load info error for %p", ptr(meeting));
        return;
    }
    LOG_FLT("ZAZ::UI fail load meeting %016llX info: %u, %i, %s", ull(meeting->id()), error->kind,
            static_cast<int>(error->code), error->text.c_str());
    storeFailure(meeting, 0, AMeeting::infoFailed, error);
}

// Activation.

void AMeetingsManager::onMeetingActivation(const MeetingActiveInfo& a)
{
    if (a.active) {
        LOG_EVT("ZAZ::UI activate meeting %016llX cb %016llX status %u", ull(a.meetingId), ull(a.bridgeId), a.status);
        m_activeInfo[a.meetingId] = a;
    } else {
        LOG_EVT("ZAZ::UI deactivate meeting %016llX", ull(a.meetingId));
        m_activeInfo.erase(a.meetingId);
    }
    if (AMeeting* m = findMeeting(a.meetingId)) {
        applyActivationTo(m, a);
        return;
    }
    if (!a.active) {
        LOG_WRN("ZAZ::UI ignore meeting deactivation for not found meeting %016llX", ull(a.meetingId));
        return;
    }
    const uint64_t me = m_persona ? m_persona->uid() : 0;
    if (a.owner != me) {
        LOG_WRN("ZAZ::UI ignore not found meeting %016llX activation for owner %llu", ull(a.meetingId), ull(a.owner));
        return;
    }
    if (a.meetingId != a.bridgeId) {
        LOG_WRN("ZAZ::UI ignore not found meeting %016llX activation for call bridge %llu", ull(a.meetingId),
                ull(a.bridgeId));
        return;
    }
    LOG_EVT("ZAZ::UI create dynamic meeting %016llX", ull(a.meetingId));
    MeetingInfoFull record;
    record.owner = a.owner;
    AMeeting::Ptr m = AMeeting::Ptr::adopt(createMeeting(a.meetingId, record));
    m->setFlag(AMeeting::dynamic, true);
    m->applyActivation(a);
    m_meetings.push_back(m);
    onMeetingAdded(m.get());
}

void AMeetingsManager::applyActivationTo(AMeeting* m, const MeetingActiveInfo& a)
{
    if (!m->applyActivation(a)) return;
    if (m->hasFlag(AMeeting::dynamic) && m->bridgeId() == 0) {
        LOG_EVT("ZAZ::UI close dynamic meeting %016llX", ull(m->id()));
        auto it =
            std::find_if(m_meetings.begin(), m_meetings.end(), [m](const AMeeting::Ptr& p) { return p.get() == m; });
        if (it != m_meetings.end()) removeAt(static_cast<size_t>(it - m_meetings.begin()));
        return;
    }
    onMeetingUpdated(m);
}

void AMeetingsManager::drainActiveInfo()
{
    for (auto it = m_activeInfo.begin(); it != m_activeInfo.end();) {
        if (it->second.active) {
            ++it;
            continue;
        }
        LOG_DBG("ZAZ::UI drain active info for %016llX", ull(it->first));
        const MeetingActiveInfo ended = it->second;
        it = m_activeInfo.erase(it);
        if (AMeeting* m = findMeeting(ended.meetingId)) applyActivationTo(m, ended);
    }
}

} // namespace ZAZ::UI
