#pragma once
// ZAZ::UI::APILookupUser: the data of the "LookupUser" API request: the user behind the access code of a meeting link.
#include <cstdint>
#include <string>

namespace UCP::PKT {
class KVPacket;
class APIRequest;
} // namespace UCP::PKT

namespace ZAZ::UI {

struct APILookupUser {
    static constexpr const char* kName = "LookupUser";

    static UCP::PKT::APIRequest* makePacket(const std::string& accessCode);
    // Reads one OK packet of the reply; throws on a malformed entry.
    void read(const UCP::PKT::KVPacket& packet);

    uint64_t userId = 0;
    uint64_t value145 = 0;
    uint32_t status = 0;
};

} // namespace ZAZ::UI
