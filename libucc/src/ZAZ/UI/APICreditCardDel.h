#pragma once
// ZAZ::UI::APICreditCardDel: the data of the "CreditCardDel" API request: removes the stored payment card.
#include <cstdint>
#include <string>

namespace UCP::PKT {
class KVPacket;
class APIRequest;
} // namespace UCP::PKT

namespace ZAZ::UI {

struct APICreditCardDel {
    static constexpr const char* kName = "CreditCardDel";

    static UCP::PKT::APIRequest* makePacket();
    // The reply carries nothing.
    void read(const UCP::PKT::KVPacket&) {}
};

} // namespace ZAZ::UI
