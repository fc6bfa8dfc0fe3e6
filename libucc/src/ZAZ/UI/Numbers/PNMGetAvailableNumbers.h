#pragma once
// ZAZ::UI::PNMGetAvailableNumbers: the data of the "PNMGetAvailableNumbers" API request: the numbers available to buy in a country and area, and the countries offered.
#include <cstdint>
#include <string>
#include <vector>

namespace UCP::PKT {
class KVPacket;
class PNMPacket;
} // namespace UCP::PKT

namespace ZAZ::UI {

struct PNMGetAvailableNumbers {
    static constexpr const char* kName = "PNMGetAvailableNumbers";
    // Its reader passes over answer packets of other kinds silently.
    static constexpr bool kQuietOnOtherPackets = true;

    static UCP::PKT::PNMPacket* makePacket(uint32_t count, const std::string& country, const std::string& area);
    // Reads one OK packet of the reply; throws on a malformed entry.
    void read(const UCP::PKT::KVPacket& packet);

    struct Number {
        std::string country;
        std::string international;
        std::string local;
        uint64_t value142 = 0;
        uint32_t flags = 0;
    };
    std::vector<std::string> countries;
    std::vector<Number> numbers;
};

} // namespace ZAZ::UI
