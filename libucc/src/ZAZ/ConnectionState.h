#pragma once
// ZAZ::ConnectionState: the states of a chat session (ZAZ::ClientImpl::state()).
#include <cstdint>

namespace ZAZ {

enum ConnectionState : uint32_t {
    Disconnected = 0,
    Connecting = 1,
    // Never entered by the session itself; an error in it reads "Can't configure transport connection."
    Configuring = 2,
    Authenticating = 3,
    Authenticated = 4,
    // Only now can requests be sent.
    Established = 5,
};

} // namespace ZAZ
