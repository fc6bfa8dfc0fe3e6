#include "ZAZ/UxMeetingsManager.h"

#include "TKD/Text.h"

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

void UxMeetingsManager::onMeetingUpdated(UI::AMeeting* meeting)
{
    m_link.call(&Callbacks::onMeetingUpdated, static_cast<void*>(meeting));
}

void UxMeetingsManager::onMeetingAdded(UI::AMeeting* meeting)
{
    m_link.call(&Callbacks::onMeetingAdded, static_cast<void*>(meeting));
}

void UxMeetingsManager::onMeetingRemoved(UI::AMeeting* meeting)
{
    m_link.call(&Callbacks::onMeetingRemoved, static_cast<void*>(meeting));
}

} // namespace ZAZ
