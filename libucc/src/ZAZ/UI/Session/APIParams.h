#pragma once
// ZAZ::UI API params: how the packet of a service API request is built from its arguments, one
// policy per shape of APICalls.h. Each returns a new packet (count 1) of the command.
#include <cstdint>
#include <string>

namespace UCP::PKT {
class APIRequest;
} // namespace UCP::PKT

namespace ZAZ::UI {

// No entries.
struct NoParams {
    static UCP::PKT::APIRequest* build(uint16_t command);
};

// Entry 167 the amount in cents, left out when 0.
struct AmountParams {
    static UCP::PKT::APIRequest* build(uint16_t command, uint64_t amountCents);
};

// An amount; header flag 1 at offset 18 charges the stored card at once.
struct TopUpParams {
    static UCP::PKT::APIRequest* build(uint16_t command, uint64_t amountCents, bool chargeCard);
};

// Entry 23 the access code of a meeting link.
struct AccessCodeParams {
    static UCP::PKT::APIRequest* build(uint16_t command, const std::string& accessCode);
};

// Entries 65 the room, 37 the call and 92 the host number unless empty.
struct InviteInfoParams {
    static UCP::PKT::APIRequest* build(uint16_t command, uint64_t roomId, uint64_t callId,
                                       const std::string& hostNumber);
};

} // namespace ZAZ::UI
