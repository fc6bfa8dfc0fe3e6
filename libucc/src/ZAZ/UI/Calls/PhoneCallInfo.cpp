/*
 * Reads a call record from packet entries, unpacks its attribute word and supports comparing and
 * moving it. Fields::read() collects the entries, the constructor turns them into a record, and
 * PhoneCall uses equals() to decide whether a new record replaces its own.
 */
#include "ZAZ/UI/Calls/PhoneCallInfo.h"

#include "Log/Log.h"
#include "UCP/Key.h"
#include "UCP/PKT/KVCursor.h"
#include "ZAZ/UI/Calls/PhoneCallMoveInfo.h"

namespace ZAZ::UI {

void PhoneCallInfo::Fields::read(UCP::PKT::KVCursor c)
{
    // Order does not matter; a repeated key overwrites the earlier value, and an unknown one is
    // logged and skipped.
    for (; c.hasEntry(); c.nextSibling()) {
        switch (c.id()) {
        case 48: attributes = c.getU64(); break;
        case UCP::Key::OwnNumber: ownNumber = c.getString(); break;
        case UCP::Key::AccessToken: ac = c.getString(); break;
        case 132: bridgeId = c.getU64(); break;
        case 133: peerUid = c.getU64(); break;
        case UCP::Key::PeerNumber: peerNumber = c.getString(); break;
        case 135: peerName = c.getString(); break;
        case 136: sbc = c.getString(); break;
        case 137: did = c.getString(); break;
        case 138: key = c.getString(); break;
        case 139: extraId = c.getU64(); break;
        case 140: pin = c.getString(); break;
        case UCP::Key::MeetingId: meetingId = c.getU64(); break;
        default: LOG_PNC("ZAZ::UI unsuported key %08X in phone call info", c.key()); break;
        }
    }
}

uint64_t PhoneCallInfo::Fields::packAttributes(uint32_t direction, uint32_t intent, uint32_t type, uint32_t status,
                                               bool extraFlag) noexcept
{
    // Four bits each, so larger values lose their upper bits. Direction 1, intent 2, type 3,
    // status 4 and the extra flag give 0x14321. The constructor reads the same positions back,
    // except the status.
    return (direction & 0xF) | (intent & 0xF) << 4 | (type & 0xF) << 8 | (status & 0xF) << 12 |
           (extraFlag ? 1u : 0u) << 16;
}

PhoneCallInfo::PhoneCallInfo(uint64_t id, uint64_t persona, const Fields& f)
    : callId(id),
      bridgeId(f.bridgeId),
      extraId(f.extraId),
      meetingId(f.meetingId == 1 ? 0 : f.meetingId),
      personaId(persona),
      ownNumber(f.ownNumber.view()),
      peerUid(f.peerUid),
      peerNumber(f.peerNumber.view()),
      peerName(f.peerName.view()),
      sbc(f.sbc.view()),
      did(f.did.view()),
      ac(f.ac.view()),
      pin(f.pin.view()),
      key(f.key.view()),
      type((f.attributes >> 8) & 0xF),
      direction(f.attributes & 0xF),
      intent((f.attributes >> 4) & 0xF),
      extraFlag(((f.attributes >> 16) & 1) != 0)
{}

bool PhoneCallInfo::equals(const PhoneCallInfo& o) const noexcept
{
    // Numbers are compared before strings, so most differences are found cheaply.
    return callId == o.callId && bridgeId == o.bridgeId && extraId == o.extraId && meetingId == o.meetingId &&
           peerUid == o.peerUid && type == o.type && direction == o.direction && intent == o.intent &&
           ownNumber == o.ownNumber && peerNumber == o.peerNumber && peerName == o.peerName && sbc == o.sbc &&
           did == o.did && ac == o.ac && pin == o.pin && key == o.key;
}

void PhoneCallInfo::applyMove(const PhoneCallMoveInfo& move)
{
    // The call id, persona, direction and both parties' numbers stay; PhoneCall::applyMove() runs
    // update() afterwards because the type may differ.
    bridgeId = move.bridgeId;
    sbc = move.sbc;
    did = move.did;
    ac = move.ac;
    pin = move.pin;
    type = move.type;
}

} // namespace ZAZ::UI
