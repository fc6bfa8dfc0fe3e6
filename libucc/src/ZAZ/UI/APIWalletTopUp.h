#pragma once
// ZAZ::UI::APIWalletTopUp: the data of the "WalletTopUp" API request: a wallet top-up in cents; the payment page unless the stored card is charged at once.
#include <cstdint>
#include <string>

namespace UCP::PKT {
class KVPacket;
class APIRequest;
} // namespace UCP::PKT

namespace ZAZ::UI {

struct APIWalletTopUp {
    static constexpr const char* kName = "WalletTopUp";

    static UCP::PKT::APIRequest* makePacket(uint64_t amountCents, bool chargeCard);
    // Reads one OK packet of the reply; throws on a malformed entry.
    void read(const UCP::PKT::KVPacket& packet);

    std::string url;
};

} // namespace ZAZ::UI
