/*
 * Sends the access code of a link as request 2 and reads three numbers from the reply. A field
 * whose entry does not come keeps its value, which is 0 in a new object.
 */
#include "ZAZ/UI/APILookupUser.h"

#include "Log/Log.h"
#include "UCP/PKT/KVCursor.h"
#include "UCP/PKT/APIRequest.h"

namespace ZAZ::UI {

UCP::PKT::APIRequest* APILookupUser::makePacket(const std::string& accessCode)
{
    auto* p = new UCP::PKT::APIRequest(2, static_cast<uint32_t>(accessCode.size()) + 8);
    // Added even when the code is empty, so the request has this entry in each case.
    p->addString(23, Utils::StrSlice(accessCode));
    return p;
}

void APILookupUser::read(const UCP::PKT::KVPacket& packet)
{
    for (UCP::PKT::KVCursor c(packet); c.hasEntry(); c.nextSibling()) {
        switch (c.id()) {
        case 65: userId = c.getU64(); break;
        case 145: value145 = c.getU64(); break;
        case 49: status = c.getU32(); break;
        default: LOG_PNC("ZAZ::UI skip entry 0x%08x in LookupUser response", c.key()); break;
        }
    }
}

} // namespace ZAZ::UI
