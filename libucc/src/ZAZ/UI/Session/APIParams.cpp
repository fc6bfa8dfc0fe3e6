#include "ZAZ/UI/Session/APIParams.h"

#include "UCP/Key.h"
#include "UCP/PKT/APIRequest.h"

namespace ZAZ::UI {

UCP::PKT::APIRequest* NoParams::build(uint16_t command)
{
    return new UCP::PKT::APIRequest(command, 0);
}

UCP::PKT::APIRequest* AmountParams::build(uint16_t command, uint64_t amountCents)
{
    auto* p = new UCP::PKT::APIRequest(command, 12);
    if (amountCents != 0) p->addU64(UCP::Key::Amount, amountCents);
    return p;
}

UCP::PKT::APIRequest* TopUpParams::build(uint16_t command, uint64_t amountCents, bool chargeCard)
{
    UCP::PKT::APIRequest* p = AmountParams::build(command, amountCents);
    if (chargeCard) p->setU16At(18, 1);
    return p;
}

UCP::PKT::APIRequest* AccessCodeParams::build(uint16_t command, const std::string& accessCode)
{
    auto* p = new UCP::PKT::APIRequest(command, static_cast<uint32_t>(accessCode.size()) + 8);
    p->addString(23, Utils::StrSlice(accessCode));
    return p;
}

UCP::PKT::APIRequest* InviteInfoParams::build(uint16_t command, uint64_t roomId, uint64_t callId,
                                              const std::string& hostNumber)
{
    auto* p = new UCP::PKT::APIRequest(command, static_cast<uint32_t>(hostNumber.size()) + 32);
    p->addU64(UCP::Key::UserId, roomId);
    p->addU64(UCP::Key::CallId, callId);
    if (!hostNumber.empty()) p->addString(UCP::Key::HostNumber, Utils::StrSlice(hostNumber));
    return p;
}

} // namespace ZAZ::UI
