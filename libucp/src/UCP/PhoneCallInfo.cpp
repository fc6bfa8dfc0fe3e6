#include "UCP/PhoneCallInfo.h"

#include "UCP/PKT/KVPacket.h"

namespace UCP {

void PhoneCallInfo::write(PKT::KVPacket& p) const
{
    if (value) p.addU32(121, value);
    if (!textOne.empty()) p.addString(40, textOne);
    if (!textTwo.empty()) p.addString(120, textTwo);
    if (!textThree.empty()) p.addString(134, textThree);
    if (!textFour.empty()) p.addString(131, textFour);
}

void PhoneCallMember::write(PKT::KVPacket& p) const
{
    if (id) p.addU64(37, id);
    if (!number.empty()) p.addString(71, number);
}

} // namespace UCP
