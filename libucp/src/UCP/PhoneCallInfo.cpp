#include "UCP/PhoneCallInfo.h"

#include "UCP/Key.h"
#include "UCP/PKT/KVPacket.h"

namespace UCP {

void PhoneCallInfo::write(PKT::KVPacket& p) const
{
    if (value) p.addU32(Key::Intent, value);
    if (!textOne.empty()) p.addString(40, textOne);
    if (!textTwo.empty()) p.addString(Key::OwnNumber, textTwo);
    if (!textThree.empty()) p.addString(Key::PeerNumber, textThree);
    if (!textFour.empty()) p.addString(Key::AccessToken, textFour);
}

void PhoneCallMember::write(PKT::KVPacket& p) const
{
    if (id) p.addU64(Key::CallId, id);
    if (!number.empty()) p.addString(Key::PhoneNumber, number);
}

} // namespace UCP
