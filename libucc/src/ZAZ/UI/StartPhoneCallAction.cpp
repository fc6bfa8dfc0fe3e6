#include "ZAZ/UI/StartPhoneCallAction.h"

#include "ZAZ/UI/NetPCM.h"
#include "ZAZ/UI/PhoneCall.h"

#include <string>

namespace ZAZ::UI {

StartPhoneCallAction::StartPhoneCallAction() : PhoneCallAction("StartPhoneCall") {}

void StartPhoneCallAction::setRecord(PhoneCallInfo* r, uint32_t n)
{
    record.reset(r);
    number = n;
}

void StartPhoneCallAction::schedule(PhoneCall* call, NetClient* client)
{
    setRecord(call->info(), call->number());
    PhoneCallAction::schedule(call, client);
}

PhoneCallAction::Packet StartPhoneCallAction::build() const
{
    // A start carries call id 0; the service answers with its own id and key 40.
    Packet p = makePacket(PC_START, 0);
    if (record && record->intent) p->addU32(121, record->intent);
    if (number) p->addString(40, Utils::StrSlice(std::to_string(number)));
    if (record && !record->ownNumber.empty()) p->addString(120, Utils::StrSlice(record->ownNumber));
    if (record && !record->peerNumber.empty()) p->addString(134, Utils::StrSlice(record->peerNumber));
    return p;
}

} // namespace ZAZ::UI
