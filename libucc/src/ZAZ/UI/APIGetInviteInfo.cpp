/*
 * Asks for the invite info of one room and call, and collects the link, the access code and the
 * numbers from the reply. Entries with other ids are logged and skipped.
 */
#include "ZAZ/UI/APIGetInviteInfo.h"

#include "Log/Log.h"
#include "UCP/PKT/KVCursor.h"
#include "UCP/PKT/APIRequest.h"
#include "ZAZ/KVGroupReader.h"

namespace ZAZ::UI {

UCP::PKT::APIRequest* APIGetInviteInfo::makePacket(uint64_t roomId, uint64_t callId, const std::string& hostNumber)
{
    auto* p = new UCP::PKT::APIRequest(1, static_cast<uint32_t>(hostNumber.size()) + 32);
    p->addU64(65, roomId);
    p->addU64(37, callId);
    // An empty host number is left out rather than sent as an empty text.
    if (!hostNumber.empty()) p->addString(92, Utils::StrSlice(hostNumber));
    return p;
}

void APIGetInviteInfo::read(const UCP::PKT::KVPacket& packet)
{
    for (UCP::PKT::KVCursor c(packet); c.hasEntry(); c.nextSibling()) {
        switch (c.id()) {
        case 85: c.copyString(url); break;
        case 141: c.copyString(accessCode); break;
        // Each entry 71 adds one element, so a second read() into the same object appends to the
        // numbers already there.
        case 71: numbers.push_back(KVGroupReader::readNested<PhoneNumberInfo>(c)); break;
        default: LOG_PNC("ZAZ::UI skip entry 0x%08x in GetInviteInfo response", c.key()); break;
        }
    }
}

} // namespace ZAZ::UI
