/*
 * Builds request 6 without entries and takes the page address from entry 85 of the reply. Other
 * entries are logged and skipped, so an unknown one does not stop the read.
 */
#include "ZAZ/UI/APICreditCardAdd.h"

#include "Log/Log.h"
#include "UCP/PKT/KVCursor.h"
#include "UCP/PKT/APIRequest.h"

namespace ZAZ::UI {

UCP::PKT::APIRequest* APICreditCardAdd::makePacket()
{
    auto* p = new UCP::PKT::APIRequest(6, 0);
    return p;
}

void APICreditCardAdd::read(const UCP::PKT::KVPacket& packet)
{
    for (UCP::PKT::KVCursor c(packet); c.hasEntry(); c.nextSibling()) {
        if (c.id() == 85) c.copyString(url);
        else LOG_PNC("ZAZ::UI skip entry 0x%08x in CreditCardAdd response", c.key());
    }
}

} // namespace ZAZ::UI
