/*
 * Hands meetings to the UI as flat records and relays their events through the link. Errors are
 * converted on request and cached per meeting, so repeated reads of one error return the same
 * object until it changes or the meeting is removed.
 */
#include "TKD/Handle.h"
#include "ZAZ/UxMeetingsManager.h"

#include "TKD/Text.h"
#include "ZAZ/UxErrorObject.h"

namespace ZAZ {

tkd_zaz_MeetingInfo UxMeetingsManager::infoRecord(const UI::AMeeting& meeting) noexcept
{
    const UI::MeetingInfoFull& i = meeting.info();
    tkd_zaz_MeetingInfo out{};
    out.id = meeting.id();
    out.hostId = i.owner;
    out.startTime = i.startTime;
    out.value1 = i.inviteState;
    out.value2 = i.repeatMode;
    out.value3 = i.weekDays;
    out.flags = meeting.flags();
    out.status = meeting.status();
    out.title = TKD::view(i.title);
    out.description = TKD::view(i.description);
    out.accessCode = TKD::view(i.accessCode);
    out.text4 = TKD::view(i.joinUrl);
    return out;
}

// The cache is keyed by the meeting's address and compares error pointers. Holding a reference to
// the source keeps its address from being reused, so an equal pointer means the same error. A new
// entry has a null source and is filled at once. The map owns the returned object; a caller that
// keeps it needs its own reference.
ZAZ::Error* UxMeetingsManager::errorObject(const UI::AMeeting& meeting)
{
    ZAZ::Error2* source = meeting.error();
    if (!source) {
        m_errors.erase(&meeting);
        return nullptr;
    }
    ErrorObject& kept = m_errors[&meeting];
    if (kept.source.get() != source) {
        kept.source = RefObj::Ptr<ZAZ::Error2>(source);
        kept.object = makeErrorObject(source->kind, static_cast<int32_t>(source->code), source->text);
    }
    return kept.object.get();
}

void UxMeetingsManager::onMeetingUpdated(UI::AMeeting* meeting)
{
    m_link.call(&Callbacks::onMeetingUpdated, TKD::handleOf<tkd_zaz_mo>(meeting));
}

void UxMeetingsManager::onMeetingAdded(UI::AMeeting* meeting)
{
    m_link.call(&Callbacks::onMeetingAdded, TKD::handleOf<tkd_zaz_mo>(meeting));
}

// The UI is told first, so its callback can still read the meeting's error; dropping afterwards
// also removes an entry created during that callback.
void UxMeetingsManager::onMeetingRemoved(UI::AMeeting* meeting)
{
    m_link.call(&Callbacks::onMeetingRemoved, TKD::handleOf<tkd_zaz_mo>(meeting));
    if (meeting) dropErrorObject(*meeting);
}

} // namespace ZAZ
