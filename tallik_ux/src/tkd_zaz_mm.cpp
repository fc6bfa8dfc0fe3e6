// Exports of a persona's meetings manager and of its meetings.
#include "tkd_api.h"

#include "Log/Log.h"
#include "TKD/ExportGuard.h"
#include "TKD/Handle.h"
#include "TKD/RefOps.h"
#include "TKD/Text.h"
#include "ZAZ/UI/Session/BasePersona.h"
#include "ZAZ/UxMeetingsManager.h"

#include <set>
#include <string>

using TKD::guarded;
using ZAZ::UI::AMeeting;
using ZAZ::UI::AMeetingsManager;

namespace {

AMeetingsManager* manager(tkd_zaz_mm* h)
{
    return TKD::handle<AMeetingsManager>(h);
}

AMeeting* meeting(tkd_zaz_mo* h)
{
    return TKD::handle<AMeeting>(h);
}

// Returns a reference to the caller's own set, without copying it. The set must stay alive and
// unchanged until the call that uses it returns.
const std::set<uint64_t>& userIds(tkd_zaz_uidset* set)
{
    return *TKD::handle<std::set<uint64_t>>(set);
}

// The interface's manager of the meeting's persona, or null.
ZAZ::UxMeetingsManager* uxManagerOf(const AMeeting& m)
{
    // Both a meeting without a persona and a persona with a manager of another class end up as
    // null, so callers need only one test.
    ZAZ::UI::BasePersona* persona = m.persona();
    return persona ? dynamic_cast<ZAZ::UxMeetingsManager*>(persona->meetingsManager()) : nullptr;
}

// Takes over the text of a native string object, leaving it empty.
std::string takeText(tkd_string* str)
{
    std::string out;
    // The field side of the swap starts out empty, which is why the caller's string ends up empty.
    TKD::swapField(out, str);
    return out;
}

} // namespace

// A manager of another class is logged and left alone. For the right class a null link is skipped
// silently, so the current link stays.
void tkd_zaz_mm_setLink(tkd_zaz_mm* h, const tkd_zaz_mm_Link* link) noexcept
{
    guarded<void>(__func__, [&] {
        auto* ux = dynamic_cast<ZAZ::UxMeetingsManager*>(manager(h));
        if (!ux)
            LOG_PNC("TKD:: meetings manager %p is not the interface's: no link", h);
        else if (link)
            ux->setLink(*link);
    });
}

tkd_zaz_mo* tkd_zaz_mm_createNewMeeting(tkd_zaz_mm* h, tkd_string* title, tkd_string* description, uint32_t startTime,
                                        uint32_t repeatKind, uint32_t repeatDays) noexcept
{
    return TKD::handleOf<tkd_zaz_mo>(guarded<void*>(__func__, [&] {
        // The manager is resolved before the texts are taken, so a failure in that step leaves the
        // caller's strings untouched.
        AMeetingsManager* m = manager(h);
        // Both strings are emptied, title first. If the same string object is passed for both,
        // with the text Sync for example, the title gets Sync and the description gets nothing.
        const std::string t = takeText(title), d = takeText(description);
        return static_cast<void*>(m->createNewMeeting(t, d, startTime, repeatKind, repeatDays));
    }));
}

tkd_zaz_mo* tkd_zaz_mm_needMeeting(tkd_zaz_mm* h, uint64_t meetingId) noexcept
{
    return TKD::handleOf<tkd_zaz_mo>(guarded<void*>(__func__, [&] {
        return static_cast<void*>(manager(h)->needMeeting(meetingId));
    }));
}

// Removes a temporary meeting from its manager and also uses up the caller's reference, so the
// handle must not be released or used again.
void tkd_zaz_mm_destroyTmpMeeting(tkd_zaz_mm* h, tkd_zaz_mo* m) noexcept
{
    guarded<void>(__func__, [&] {
        AMeetingsManager* mm = manager(h);
        AMeeting* mo = meeting(m);
        // The caller's reference keeps the meeting alive while the manager drops it by id.
        // Releasing first could end the object before its id is read.
        mm->destroyTmpMeeting(mo->id());
        mo->release(); // the caller's reference
    });
}

int32_t tkd_zaz_mo_addRef(tkd_zaz_mo* m) noexcept
{
    return guarded<int32_t>(__func__, [&] { return TKD::addRef(meeting(m)); });
}

tkd_zaz_MeetingInfo tkd_zaz_mo_info(tkd_zaz_mo* m) noexcept
{
    // infoRecord is called on the class, not on a manager object, so this also works for a meeting
    // whose manager is not a UxMeetingsManager.
    return guarded<tkd_zaz_MeetingInfo>(__func__, [&] { return ZAZ::UxMeetingsManager::infoRecord(*meeting(m)); });
}

uint64_t tkd_zaz_mo_version(tkd_zaz_mo* m) noexcept
{
    return guarded<uint64_t>(__func__, [&] { return meeting(m)->version(); });
}

uint64_t tkd_zaz_mo_bridgeId(tkd_zaz_mo* m) noexcept
{
    return guarded<uint64_t>(__func__, [&] { return meeting(m)->bridgeId(); });
}

uint64_t tkd_zaz_mo_bridgeKey(tkd_zaz_mo* m) noexcept
{
    return guarded<uint64_t>(__func__, [&] { return meeting(m)->bridgeKey(); });
}

uint32_t tkd_zaz_mo_attendeesCount(tkd_zaz_mo* m) noexcept
{
    return guarded<uint32_t>(__func__, [&] { return static_cast<uint32_t>(meeting(m)->attendeesCount()); });
}

tkd_zaz_MeetingAttendee tkd_zaz_mo_attendee(tkd_zaz_mo* m, uint32_t index) noexcept
{
    return guarded<tkd_zaz_MeetingAttendee>(__func__, [&] {
        const AMeeting::Attendee a = meeting(m)->attendee(index);
        // The user id and the state come from the attendee; the third member is set to 0 for every
        // attendee.
        return tkd_zaz_MeetingAttendee{a.userId, a.state, 0};
    });
}

tkd_EString tkd_zaz_mo_callDID(tkd_zaz_mo* m, tkd_string* str) noexcept
{
    return guarded<tkd_EString>(__func__, [&] {
        std::string* out = TKD::handle<std::string>(str);
        // The string is filled before the view is made. The order matters because writing to a
        // std::string can move its buffer, and a view taken earlier would then describe the old
        // one.
        meeting(m)->callDID(*out);
        return TKD::view(*out);
    });
}

int32_t tkd_zaz_mo_isMeHost(tkd_zaz_mo* m) noexcept
{
    return guarded<int32_t>(__func__, [&] { return meeting(m)->isMeHost() ? 1 : 0; });
}

int32_t tkd_zaz_mo_isCanCallNow(tkd_zaz_mo* m) noexcept
{
    return guarded<int32_t>(__func__, [&] { return meeting(m)->isCanCallNow() ? 1 : 0; });
}

int32_t tkd_zaz_mo_seconds2start(tkd_zaz_mo* m) noexcept
{
    return guarded<int32_t>(__func__, [&] { return meeting(m)->seconds2start(); });
}

// Title and description are passed on and emptied in every call, so even a change of the start
// time alone has to supply both texts again. The meeting is resolved before the strings are taken.
void tkd_zaz_mo_updateInfo(tkd_zaz_mo* m, tkd_string* title, tkd_string* description, uint32_t startTime,
                           uint32_t repeatKind, uint32_t repeatDays) noexcept
{
    guarded<void>(__func__, [&] {
        AMeeting* mo = meeting(m);
        const std::string t = takeText(title), d = takeText(description);
        mo->updateInfo(t, d, startTime, repeatKind, repeatDays);
    });
}

void tkd_zaz_mo_cancel(tkd_zaz_mo* m) noexcept
{
    guarded<void>(__func__, [&] { meeting(m)->cancel(); });
}

void tkd_zaz_mo_inviteAttendee(tkd_zaz_mo* m, uint64_t userId) noexcept
{
    guarded<void>(__func__, [&] { meeting(m)->inviteAttendee(userId); });
}

void tkd_zaz_mo_removeAttendee(tkd_zaz_mo* m, uint64_t userId) noexcept
{
    guarded<void>(__func__, [&] { meeting(m)->removeAttendee(userId); });
}

// The ids come as a std::set, so an id added twice is present once, and they are visited in
// ascending order.
void tkd_zaz_mo_inviteAttendees(tkd_zaz_mo* m, tkd_zaz_uidset* ids) noexcept
{
    guarded<void>(__func__, [&] { meeting(m)->inviteAttendees(userIds(ids)); });
}

void tkd_zaz_mo_removeAttendees(tkd_zaz_mo* m, tkd_zaz_uidset* ids) noexcept
{
    guarded<void>(__func__, [&] { meeting(m)->removeAttendees(userIds(ids)); });
}

// Error objects are kept by the interface's own manager, not by the meeting. Without such a
// manager the result is null, which therefore does not prove that the meeting has no error.
tkd_zaz_error* tkd_zaz_mo_error(tkd_zaz_mo* m) noexcept
{
    return TKD::handleOf<tkd_zaz_error>(guarded<void*>(__func__, [&]() -> void* {
        AMeeting* mo = meeting(m);
        ZAZ::UxMeetingsManager* manager = uxManagerOf(*mo);
        return manager ? manager->errorObject(*mo) : nullptr;
    }));
}

// Clears the error in both places. The meeting's own state is reset in any case; the manager's
// error object is dropped only when uxManagerOf finds one. A handle obtained earlier from
// tkd_zaz_mo_error should not be used after this call.
void tkd_zaz_mo_resetError(tkd_zaz_mo* m) noexcept
{
    guarded<void>(__func__, [&] {
        AMeeting* mo = meeting(m);
        mo->resetError();
        if (ZAZ::UxMeetingsManager* manager = uxManagerOf(*mo)) manager->dropErrorObject(*mo);
    });
}
