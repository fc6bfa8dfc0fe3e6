#pragma once
// ZAZ::UI API replies: the records the service API requests of APICalls.h read from the OK
// packets of their answer. Unknown entries are logged with the request's name and skipped; a
// malformed entry throws.
#include "ZAZ/UI/Numbers/PhoneNumberInfo.h"

#include <cstdint>
#include <string>
#include <vector>

namespace UCP::PKT {
class KVPacket;
} // namespace UCP::PKT

namespace ZAZ::UI {

// The reply carries nothing.
struct NoReply {
    void readEntries(const UCP::PKT::KVPacket&, const char*) {}
};

// A page to open: entry 85.
struct UrlReply {
    void readEntries(const UCP::PKT::KVPacket& packet, const char* name);

    std::string url;
};

// The invite info of a conference room: its link, access code and dial-in numbers.
struct InviteInfoReply {
    void readEntries(const UCP::PKT::KVPacket& packet, const char* name);

    std::string url;
    std::string accessCode;
    std::vector<PhoneNumberInfo> numbers;
};

// The user behind the access code of a meeting link.
struct LookupUserReply {
    void readEntries(const UCP::PKT::KVPacket& packet, const char* name);

    uint64_t userId = 0;
    uint64_t value145 = 0;
    uint32_t status = 0;
};

// The wallet: balance (1/100000 currency units), automatic top-up in cents and the stored card.
struct WalletReply {
    void readEntries(const UCP::PKT::KVPacket& packet, const char* name);

    struct Card {
        std::string type;
        std::string name;
        std::string text163;
        std::string text164;
    };

    int64_t balance = 0;
    uint32_t autoTopUpLimit = 0;
    uint32_t autoTopUpAmount = 0;
    Card card;
};

} // namespace ZAZ::UI
