#include "ZAZ/UI/Session/APIReplies.h"

#include "Log/Log.h"
#include "UCP/Key.h"
#include "UCP/PKT/KVCursor.h"
#include "ZAZ/KVGroupReader.h"

namespace ZAZ::UI {

void UrlReply::readEntries(const UCP::PKT::KVPacket& packet, const char* name)
{
    for (UCP::PKT::KVCursor c(packet); c.hasEntry(); c.nextSibling()) {
        if (c.id() == UCP::Key::Url)
            c.copyString(url);
        else
            LOG_PNC("ZAZ::UI skip entry 0x%08x in %s response", c.key(), name);
    }
}

void InviteInfoReply::readEntries(const UCP::PKT::KVPacket& packet, const char* name)
{
    for (UCP::PKT::KVCursor c(packet); c.hasEntry(); c.nextSibling()) {
        switch (c.id()) {
        case UCP::Key::Url: c.copyString(url); break;
        case 141: c.copyString(accessCode); break;
        case UCP::Key::PhoneNumber: numbers.push_back(KVGroupReader::readNested<PhoneNumberInfo>(c)); break;
        default: LOG_PNC("ZAZ::UI skip entry 0x%08x in %s response", c.key(), name); break;
        }
    }
}

void LookupUserReply::readEntries(const UCP::PKT::KVPacket& packet, const char* name)
{
    for (UCP::PKT::KVCursor c(packet); c.hasEntry(); c.nextSibling()) {
        switch (c.id()) {
        case UCP::Key::UserId: userId = c.getU64(); break;
        case UCP::Key::MeetingId: value145 = c.getU64(); break;
        case UCP::Key::Status: status = c.getU32(); break;
        default: LOG_PNC("ZAZ::UI skip entry 0x%08x in %s response", c.key(), name); break;
        }
    }
}

void WalletReply::readEntries(const UCP::PKT::KVPacket& packet, const char* name)
{
    for (UCP::PKT::KVCursor c(packet); c.hasEntry(); c.nextSibling()) {
        switch (c.id()) {
        case 165: balance = c.getS64(); break;
        case 166: autoTopUpLimit = c.getU32(); break;
        case UCP::Key::Amount: autoTopUpAmount = c.getU32(); break;
        case 161: {
            KVGroupReader::needGroup(c);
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
        default: LOG_PNC("ZAZ::UI skip entry 0x%08x in %s response", c.key(), name); break;
        }
    }
}

} // namespace ZAZ::UI
