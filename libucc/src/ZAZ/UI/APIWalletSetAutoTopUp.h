#pragma once
// ZAZ::UI::APIWalletSetAutoTopUp: the data of the "WalletSetAutoTopUp" API request: the automatic top-up amount in cents (0 off).
#include <cstdint>
#include <string>

namespace UCP::PKT {
class KVPacket;
class APIRequest;
} // namespace UCP::PKT

namespace ZAZ::UI {

struct APIWalletSetAutoTopUp {
    static constexpr const char* kName = "WalletSetAutoTopUp";

    static UCP::PKT::APIRequest* makePacket(uint64_t amountCents);
    // The reply carries nothing.
    void read(const UCP::PKT::KVPacket&) {}
};

} // namespace ZAZ::UI
