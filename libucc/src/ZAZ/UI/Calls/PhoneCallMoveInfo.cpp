#include "ZAZ/UI/Calls/PhoneCallMoveInfo.h"

#include "Log/Log.h"
#include "UCP/Key.h"
#include "UCP/PKT/KVCursor.h"

namespace ZAZ::UI {

void PhoneCallMoveInfo::Fields::read(UCP::PKT::KVCursor c)
{
    for (; c.hasEntry(); c.nextSibling()) {
        switch (c.id()) {
        case UCP::Key::AccessToken: ac = c.getString(); break;
        case 132: bridgeId = c.getU64(); break;
        case 136: sbc = c.getString(); break;
        case 137: did = c.getString(); break;
        case 140: pin = c.getString(); break;
        default: LOG_PNC("ZAZ::UI unsuported key %08X in phone call info", c.key()); break;
        }
    }
}

PhoneCallMoveInfo::PhoneCallMoveInfo(uint64_t id, const Fields& f, uint32_t moveType)
    : callId(id),
      bridgeId(f.bridgeId),
      sbc(f.sbc.view()),
      did(f.did.view()),
      ac(f.ac.view()),
      pin(f.pin.view()),
      type(moveType)
{}

} // namespace ZAZ::UI
