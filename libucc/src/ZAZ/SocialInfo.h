#pragma once
// ZAZ::SocialInfo: the profile of a user, parsed from the profile JSON text the server keeps for
// the user, and written back (bio, avatar, verified flag and phone numbers).
#include "Utils/StrSlice.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ZAZ {

class SocialInfo {
public:
    struct Phone {
        static constexpr uint32_t kFromJSON = 0x1;
        std::string country; // "country"
        std::string extra;   // not read from JSON
        std::string e164;    // "e164"
        std::string global;  // "global"
        std::string local;   // "local"
        std::string name;    // "name"
        uint32_t flags = 0;
    };
    struct SocialId {
        std::string protocol; // "protocol"
        std::string label;    // "label"
        std::string value;    // "value"
        uint32_t type = 0;    // "type" as numberKind
    };

    SocialInfo() = default;
    // The user's two names, then the user's stored profile text parsed as by fromJSON.
    SocialInfo(std::string nameOne, std::string nameTwo, Utils::StrSlice profileText);

    // Reads the profile members; a failure is logged and leaves what was read up to then.
    void fromJSON(Utils::StrSlice text);
    // "bio", "avatar", "verified", "phone_numbers" (country, e164, global, local, name).
    static std::string toJSON(const SocialInfo& profile);
    // Index of the phone entry matching the number, or -1: with a leading '+' the e164 text equals
    // the digits, otherwise it contains them (no digits match the first entry).
    int32_t findPhone(Utils::StrSlice number) const;
    // The kind a number-kind word names: "mobile" 1, "home" 2, "work" 3 (exact, case-sensitive),
    // anything else 0.
    static uint32_t numberKind(Utils::StrSlice text) noexcept;

    std::string nameOne;
    std::string nameTwo;
    std::string wall;                // "wall"
    std::string virtualPhone;        // "virtual_phone"
    std::string bio;                 // "bio"
    std::string avatar;              // "avatar"
    bool verified = false;           // "verified"
    std::vector<Phone> phones;       // "phone_numbers"
    std::vector<SocialId> socialIds; // "social_ids"
};

} // namespace ZAZ
