#pragma once
// ZAZ::UI::PhoneCallParams: what an outgoing call or a further member of a call is started with.
#include <cstdint>
#include <string>

namespace ZAZ::UI {

struct PhoneCallParams {
    uint64_t personaId = 0; // own user id of the calling persona
    std::string ownNumber;
    uint64_t peerUid = 0;   // 0 when the peer is only a number
    std::string peerNumber; // a "chat:" address makes a chat call
    std::string peerName;
    uint32_t intent = 1; // 1 an ordinary call, 2 a meeting participant's call
};

} // namespace ZAZ::UI
