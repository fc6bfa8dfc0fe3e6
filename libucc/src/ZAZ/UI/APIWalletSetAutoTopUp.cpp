/*
 * Builds request 5; an amount of 0 is expressed by leaving entry 167 out.
 */
#include "ZAZ/UI/APIWalletSetAutoTopUp.h"

#include "UCP/PKT/APIRequest.h"

namespace ZAZ::UI {

UCP::PKT::APIRequest* APIWalletSetAutoTopUp::makePacket(uint64_t amountCents)
{
    auto* p = new UCP::PKT::APIRequest(5, 12);
    if (amountCents != 0) p->addU64(167, amountCents);
    return p;
}

} // namespace ZAZ::UI
