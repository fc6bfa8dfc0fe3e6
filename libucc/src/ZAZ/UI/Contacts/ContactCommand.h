#pragma once
// ZAZ::UI::ContactCommand: the address-book command of a contact action's packet.
#include <cstdint>

namespace ZAZ::UI {

enum class ContactCommand : uint16_t {
    SetFavorite = 5,
    ClearFavorite = 6,
    Add = 7,
    Delete = 8,
    Save = 9,
    RequestToConnect = 10,
    ApplyConnectRequest = 11,
};

constexpr uint16_t wire(ContactCommand c) noexcept
{
    return static_cast<uint16_t>(c);
}

} // namespace ZAZ::UI
