/*
 * Maps the numbered fields of the wire record to named meeting fields, and the editable ones back
 * again.
 */
#include "ZAZ/UI/Meetings/MeetingInfoFull.h"

#include "UCP/MeetingInfo.h"

namespace ZAZ::UI {

MeetingInfoFull MeetingInfoFull::fromWire(const UCP::MeetingInfo& w, uint64_t id)
{
    MeetingInfoFull m;
    m.title = w.textOne;
    m.description = w.textTwo;
    m.startTime = w.numberOne;
    m.inviteState = w.numberTwo;
    // valueOne holds both recurrence parts: 0x021F gives weekDays 0x1F and repeatMode 2. Higher
    // bits are ignored.
    m.weekDays = static_cast<uint32_t>(w.valueOne & 0xFF);
    m.repeatMode = static_cast<uint32_t>((w.valueOne >> 8) & 0xFF);
    m.owner = w.valueThree;
    m.accessCode = w.textThree;
    m.joinUrl = w.textFour;
    m.version = w.valueFour;
    m.attendeesVersion = w.valueFive;
    m.id = id;
    return m;
}

UCP::MeetingInfo MeetingInfoFull::toEditWire(uint64_t timeZone) const
{
    UCP::MeetingInfo w;
    w.textOne = title;
    w.textTwo = description;
    w.numberOne = startTime;
    // recurrence keeps only the low 8 bits of each part, so a repeatMode of 0x102 would be sent as
    // 2.
    w.valueOne = recurrence(repeatMode, weekDays);
    w.valueTwo = timeZone;
    return w;
}

} // namespace ZAZ::UI
