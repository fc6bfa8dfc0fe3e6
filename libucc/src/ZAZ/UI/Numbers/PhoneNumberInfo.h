#pragma once
// ZAZ::UI::PhoneNumberInfo: one telephone number in its written forms, with kind, label and flags;
// its key/value form inside UCP packets, the form to show and number matching. A plain value.
#include "Utils/StrSlice.h"
#include "ZAZ/SocialInfo.h"

#include <cstdint>
#include <string>

namespace UCP::PKT {
class KVCursor;
class KVPacket;
} // namespace UCP::PKT

namespace ZAZ {

// The program's default region and its calling code.
inline constexpr const char* kDefaultRegion = "US";
inline constexpr const char* kDefaultCallingCode = "1";

namespace UI {

class PhoneNumberInfo {
public:
    enum Type : uint32_t { Unknown = 0, Mobile = 1, Home = 2, Work = 3 };
    enum Key : uint32_t {
        KeyRaw = 91,
        KeyE164 = 92,
        KeyFlags = 94,
        KeyCountry = 97,
        KeyInternational = 98,
        KeyLocal = 99,
        KeyLabel = 101,
        KeyType = 102,
    };

    // Fills the record from a key/value group: steps into a group opener at the cursor, reads up
    // to the closing key (or the end) and, with skipGroupEnd, steps over the closing key. Throws
    // the cursor's Exception on a truncated entry or a known key of the wrong type.
    void read(UCP::PKT::KVCursor& cursor, bool skipGroupEnd);
    // Appends flags, type, country (the default region when empty), raw, label, e164,
    // international and local.
    void write(UCP::PKT::KVPacket& packet) const;

    // The text to show: the national form for a number of that region, else the international one.
    const std::string& displayForm(Utils::StrSlice region) const noexcept;
    // Whether e164 stands for the digits; without exact also the default calling code before them.
    bool matches(Utils::StrSlice text, bool exact) const noexcept;

    // "mobile" 1, "home" 2, "work" 3 (exact, case-sensitive); anything else 0.
    static uint32_t typeFromString(Utils::StrSlice text) noexcept;
    // Out receives the decimal digits of text; true when a '+' comes before the first digit.
    static bool digitsOf(std::string& out, Utils::StrSlice text);

    // A number of a user profile, and back.
    static PhoneNumberInfo fromProfile(const SocialInfo::Phone& phone);
    SocialInfo::Phone toProfile() const;

    bool operator==(const PhoneNumberInfo&) const = default;

    std::string country;       // 97
    std::string raw;           // 91
    std::string e164;          // 92, digits without '+'
    std::string international; // 98
    std::string local;         // 99
    std::string label;         // 101
    uint32_t flags = 0;        // 94
    uint32_t type = Unknown;   // 102
};

} // namespace UI

} // namespace ZAZ
