#include "UCP/MeetingInfo.h"

#include "Log/Log.h"
#include "UCP/Key.h"
#include "UCP/PKT/KVCursor.h"
#include "UCP/PKT/KVPacket.h"

namespace UCP {

void MeetingInfo::write(PKT::KVPacket& p) const
{
    if (!textOne.empty()) p.addString(14, textOne);
    if (!textTwo.empty()) p.addString(146, textTwo);
    if (numberOne) p.addU32(147, numberOne);
    if (numberTwo) p.addU32(157, numberTwo);
    if (valueOne) p.addU64(156, valueOne);
    if (valueTwo) p.addU64(155, valueTwo);
    if (valueThree) p.addU64(Key::Owner, valueThree);
    if (!textThree.empty()) p.addString(141, textThree);
    if (!textFour.empty()) p.addString(Key::Url, textFour);
    if (valueFour) p.addU64(Key::Version, valueFour);
    if (valueFive) p.addU64(Key::AttendeesVersion, valueFive);
}

void MeetingInfo::read(PKT::KVCursor& c, bool nested)
{
    for (; c.hasEntry(); c.next()) {
        if (nested && c.entryType() == PKT::KVPacket::Group) {
            c.next();
            return;
        }
        switch (c.id()) {
        case 14: c.copyString(textOne); break;
        case 146: c.copyString(textTwo); break;
        case 147: numberOne = c.getU32(); break;
        case 157: numberTwo = c.getU32(); break;
        case 156: valueOne = c.getU64(); break;
        case 155: valueTwo = c.getU64(); break;
        case Key::Owner: valueThree = c.getU64(); break;
        case 141: c.copyString(textThree); break;
        case Key::Url: c.copyString(textFour); break;
        case Key::Version: valueFour = c.getU64(); break;
        case Key::AttendeesVersion: valueFive = c.getU64(); break;
        default: LOG_PNC("Ignore entry 0x%08X in meeting info", c.key());
        }
    }
}

void MeetingInfo::readPacket(const PKT::KVPacket& p)
{
    PKT::KVCursor c(p);
    read(c, false);
}

} // namespace UCP
