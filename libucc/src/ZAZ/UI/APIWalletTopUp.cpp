/*
 * Builds request 4 for a top-up and reads the payment page's address from entry 85 of the reply;
 * other entries are logged and skipped.
 */
#include "ZAZ/UI/APIWalletTopUp.h"

#include "Log/Log.h"
#include "UCP/PKT/KVCursor.h"
#include "UCP/PKT/APIRequest.h"

namespace ZAZ::UI {

UCP::PKT::APIRequest* APIWalletTopUp::makePacket(uint64_t amountCents, bool chargeCard)
{
    auto* p = new UCP::PKT::APIRequest(4, 12);
    if (amountCents != 0) p->addU64(167, amountCents);
    // The charge wish is a 16-bit field of the packet, not an entry.
    if (chargeCard) p->setU16At(18, 1);
    return p;
}

void APIWalletTopUp::read(const UCP::PKT::KVPacket& packet)
{
    for (UCP::PKT::KVCursor c(packet); c.hasEntry(); c.nextSibling()) {
        if (c.id() == 85) c.copyString(url);
        else LOG_PNC("ZAZ::UI skip entry 0x%08x in WalletTopUp response", c.key());
    }
}

} // namespace ZAZ::UI
