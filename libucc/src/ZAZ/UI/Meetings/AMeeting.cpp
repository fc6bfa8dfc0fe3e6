#include "ZAZ/UI/Meetings/AMeeting.h"

#include "Log/Log.h"
#include "ZAZ/UI/Meetings/AMeetingsManager.h"
#include "ZAZ/UI/Session/BasePersona.h"
#include "ZAZ/UI/Session/NetClient.h"

#include <cinttypes>
#include <cstdio>

namespace ZAZ::UI {

namespace {

using ULL = unsigned long long;

template <class T>
bool assign(T& field, const T& value)
{
    if (field == value) return false;
    field = value;
    return true;
}

AMeetingsManager* managerOf(BasePersona* persona)
{
    return persona ? persona->meetingsManager() : nullptr;
}

} // namespace

AMeeting::AMeeting(BasePersona* persona, uint64_t id, const MeetingInfoFull& record)
    : m_id(id), m_info(record), m_persona(persona)
{
    LOG_MA1("ZAZ::UI::AMeeting[%p]::AMeeting(%016llX)", static_cast<void*>(this), static_cast<ULL>(m_id));
}

AMeeting::~AMeeting()
{
    LOG_MA1("ZAZ::UI::AMeeting[%p]::~AMeeting(%016llX)", static_cast<void*>(this), static_cast<ULL>(m_id));
}

AMeeting::Attendee AMeeting::attendee(size_t index) const noexcept
{
    return index < m_attendees.size() ? m_attendees[index] : Attendee{};
}

void AMeeting::resetError()
{
    m_error = nullptr;
    m_flags &= ~kFailedBits;
}

bool AMeeting::isMeHost() const noexcept
{
    return m_persona && m_persona->uid() == m_info.owner;
}

int32_t AMeeting::seconds2start(uint32_t now) const noexcept
{
    if (m_info.startTime >= now) return static_cast<int32_t>(m_info.startTime - now);
    const uint32_t since = now - m_info.startTime;
    if (since <= kStartWindowSeconds) return 0;
    return -static_cast<int32_t>(since);
}

int32_t AMeeting::seconds2start() const
{
    NetClient* client = m_persona ? m_persona->netClient() : nullptr;
    return seconds2start(client ? client->serverTime() : 0);
}

void AMeeting::callDID(std::string& out) const
{
    if (m_bridgeId != 0) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "meeting:%016llX:%016llX", static_cast<ULL>(m_bridgeId),
                      static_cast<ULL>(m_bridgeKey));
        out = buf;
        return;
    }
    out = "ac:" + m_info.accessCode;
}

void AMeeting::cancel()
{
    if (AMeetingsManager* m = managerOf(m_persona)) m->cancelMeeting(this);
}

void AMeeting::inviteAttendee(uint64_t userId)
{
    if (AMeetingsManager* m = managerOf(m_persona)) m->inviteAttendee(this, userId);
}

void AMeeting::inviteAttendees(const std::set<uint64_t>& userIds)
{
    if (AMeetingsManager* m = managerOf(m_persona)) m->inviteAttendees(this, userIds);
}

void AMeeting::removeAttendee(uint64_t userId)
{
    if (AMeetingsManager* m = managerOf(m_persona)) m->removeAttendee(this, userId);
}

void AMeeting::removeAttendees(const std::set<uint64_t>& userIds)
{
    if (AMeetingsManager* m = managerOf(m_persona)) m->removeAttendees(this, userIds);
}

void AMeeting::updateInfo(const std::string& title, const std::string& description, uint32_t startTime,
                          uint32_t repeatMode, uint32_t weekDays)
{
    AMeetingsManager* m = managerOf(m_persona);
    if (!m) return;
    MeetingInfoFull record = m_info;
    record.title = title;
    record.description = description;
    record.startTime = startTime;
    record.repeatMode = repeatMode;
    record.weekDays = weekDays;
    m->updateMeeting(this, record);
}

bool AMeeting::applyInfo(const MeetingInfoFull& r)
{
    bool changed = assign(m_info.owner, r.owner);
    changed |= assign(m_info.title, r.title);
    changed |= assign(m_info.description, r.description);
    changed |= assign(m_info.accessCode, r.accessCode);
    changed |= assign(m_info.joinUrl, r.joinUrl);
    changed |= assign(m_info.startTime, r.startTime);
    changed |= assign(m_info.inviteState, r.inviteState);
    changed |= assign(m_info.repeatMode, r.repeatMode);
    changed |= assign(m_info.weekDays, r.weekDays);
    changed |= assign(m_info.version, r.version);
    changed |= assign(m_info.attendeesVersion, r.attendeesVersion);
    return changed;
}

bool AMeeting::applyActivation(const MeetingActiveInfo& a)
{
    if (a.active) {
        if (m_bridgeId == a.bridgeId && m_bridgeKey == a.bridgeKey && m_status == a.status) return false;
        m_bridgeId = a.bridgeId;
        m_bridgeKey = a.bridgeKey;
        m_status = a.status;
        return true;
    }
    if (m_status == 0) return false;
    m_bridgeId = m_bridgeKey = 0;
    m_status = 0;
    return true;
}

bool AMeeting::applyAttendeesVersion(uint64_t previous, uint64_t next, uint64_t userId)
{
    bool changed = true;
    if (previous != m_loadedAttendeesVersion) {
        LOG_WRN("ZAZ::UI meeting %016llX had attendees version %016llX, receive prev %016llX", static_cast<ULL>(m_id),
                static_cast<ULL>(m_loadedAttendeesVersion), static_cast<ULL>(previous));
        m_loadedAttendeesVersion = 0;
    } else if (previous == next) {
        LOG_PNC("ZAZ::UI meeting %016llX attendees version %016llX unchanged after invite/remove attendee %llu",
                static_cast<ULL>(m_id), static_cast<ULL>(m_loadedAttendeesVersion), static_cast<ULL>(userId));
        changed = false;
    } else {
        m_loadedAttendeesVersion = next;
    }
    if (previous == m_info.attendeesVersion)
        m_info.attendeesVersion = next;
    else
        LOG_WRN("ZAZ::UI meeting %016llX had attendees (info) version %016llX received prev is %016llx",
                static_cast<ULL>(m_id), static_cast<ULL>(m_info.attendeesVersion), static_cast<ULL>(previous));
    return changed;
}

} // namespace ZAZ::UI
