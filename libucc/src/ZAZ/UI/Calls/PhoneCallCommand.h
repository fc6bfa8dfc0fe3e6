#pragma once
// ZAZ::UI::PhoneCallCommand: the command of a phone-call packet (UCP::PKT::PhoneCall, type 40), in
// the packet's fixed part; the service sends most of them, the client's actions the rest.
#include <cstdint>

namespace ZAZ::UI {

enum PhoneCallCommand : uint16_t {
    PC_INFO = 1,
    PC_CLOSE = 2,
    PC_ACCEPT = 3,
    PC_CONNECTED = 4,
    PC_HUNGUP = 5,
    PC_STATUS = 6,
    PC_START = 7,
    PC_MEMBER = 8,
    PC_DROP_MEMBER = 10,
    PC_UPGRADE = 11,
    PC_MOVED = 12,
    PC_TRANSFER = 14,
    PC_PRICE = 17,
};

} // namespace ZAZ::UI
