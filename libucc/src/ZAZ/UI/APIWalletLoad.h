#pragma once
// ZAZ::UI::APIWalletLoad: the data of the "WalletLoad" API request: the wallet: balance (1/100000 currency units), automatic top-up in cents and the stored card.
#include <cstdint>
#include <string>

namespace UCP::PKT {
class KVPacket;
class APIRequest;
} // namespace UCP::PKT

namespace ZAZ::UI {

struct APIWalletLoad {
    static constexpr const char* kName = "WalletLoad";

    static UCP::PKT::APIRequest* makePacket();
    // Reads one OK packet of the reply; throws on a malformed entry.
    void read(const UCP::PKT::KVPacket& packet);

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
