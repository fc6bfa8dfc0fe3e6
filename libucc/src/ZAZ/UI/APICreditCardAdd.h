#pragma once
// ZAZ::UI::APICreditCardAdd: the data of the "CreditCardAdd" API request: the page where a payment card is entered.
#include <cstdint>
#include <string>

namespace UCP::PKT {
class KVPacket;
class APIRequest;
} // namespace UCP::PKT

namespace ZAZ::UI {

struct APICreditCardAdd {
    static constexpr const char* kName = "CreditCardAdd";

    static UCP::PKT::APIRequest* makePacket();
    // Reads one OK packet of the reply; throws on a malformed entry.
    void read(const UCP::PKT::KVPacket& packet);

    std::string url;
};

} // namespace ZAZ::UI
