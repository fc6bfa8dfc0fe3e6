/*
 * Asks for the wallet with request 3 and fills the balance, the top-up settings and the card from
 * the reply. The card comes as a nested group with its own set of ids; fields without an entry
 * keep their defaults.
 */
#include "ZAZ/UI/APIWalletLoad.h"

#include "Log/Log.h"
#include "UCP/PKT/KVCursor.h"
#include "UCP/PKT/APIRequest.h"
#include "ZAZ/KVGroupReader.h"

namespace ZAZ::UI {

UCP::PKT::APIRequest* APIWalletLoad::makePacket()
{
    auto* p = new UCP::PKT::APIRequest(3, 0);
    return p;
}

void APIWalletLoad::read(const UCP::PKT::KVPacket& packet)
{
    for (UCP::PKT::KVCursor c(packet); c.hasEntry(); c.nextSibling()) {
        switch (c.id()) {
        case 165: balance = c.getS64(); break;
        case 166: autoTopUpLimit = c.getU32(); break;
        case 167: autoTopUpAmount = c.getU32(); break;
        case 161: {
            // Entry 161 must be a group; this check comes before its inside is read.
            KVGroupReader::needGroup(c);
            // The group is read through a copy, so c still stands on entry 161 and the outer loop
            // can go on to its sibling.
            UCP::PKT::KVCursor inner = c;
            KVGroupReader::read(inner, true, false, [this](const UCP::PKT::KVCursor& e) {
                switch (e.id()) {
                case 162: e.copyString(card.type); break;
                case 3: e.copyString(card.name); break;
                case 163: e.copyString(card.text163); break;
                case 164: e.copyString(card.text164); break;
                default: LOG_PNC("ZAZ::UI skip entry 0x%08x in card info", e.key()); break;
                }
            });
            break;
        }
        default: LOG_PNC("ZAZ::UI skip entry 0x%08x in WalletLoad response", c.key()); break;
        }
    }
}

} // namespace ZAZ::UI
