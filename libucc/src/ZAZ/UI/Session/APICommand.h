#pragma once
// ZAZ::UI::APICommand: the command of a service API packet (UCP::PKT::APIRequest, type 41), in the
// packet's fixed part, with the name the request is known by.
#include <cstdint>

namespace ZAZ::UI {

enum class APICommand : uint16_t {
    GetInviteInfo = 1,
    LookupUser = 2,
    WalletLoad = 3,
    WalletTopUp = 4,
    WalletSetAutoTopUp = 5,
    CreditCardAdd = 6,
    CreditCardDel = 7,
};

constexpr uint16_t wire(APICommand c) noexcept
{
    return static_cast<uint16_t>(c);
}

constexpr const char* nameOf(APICommand c) noexcept
{
    switch (c) {
    case APICommand::GetInviteInfo: return "GetInviteInfo";
    case APICommand::LookupUser: return "LookupUser";
    case APICommand::WalletLoad: return "WalletLoad";
    case APICommand::WalletTopUp: return "WalletTopUp";
    case APICommand::WalletSetAutoTopUp: return "WalletSetAutoTopUp";
    case APICommand::CreditCardAdd: return "CreditCardAdd";
    case APICommand::CreditCardDel: return "CreditCardDel";
    }
    return "";
}

} // namespace ZAZ::UI
