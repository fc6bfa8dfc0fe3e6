#pragma once
// ZAZ::UI::APIGetInviteInfo: the data of the "GetInviteInfo" API request: the invite info of a conference room: its link, access code and dial-in numbers.
#include "ZAZ/PhoneNumberInfo.h"
#include <cstdint>
#include <string>
#include <vector>

namespace UCP::PKT {
class KVPacket;
class APIRequest;
} // namespace UCP::PKT

namespace ZAZ::UI {

struct APIGetInviteInfo {
    static constexpr const char* kName = "GetInviteInfo";

    static UCP::PKT::APIRequest* makePacket(uint64_t roomId, uint64_t callId, const std::string& hostNumber);
    // Reads one OK packet of the reply; throws on a malformed entry.
    void read(const UCP::PKT::KVPacket& packet);

    std::string url;
    std::string accessCode;
    std::vector<PhoneNumberInfo> numbers;
};

} // namespace ZAZ::UI
