#pragma once
// ZAZ::UI::PhoneNumberInfo: the phone-number type codes of user profiles.
#include "Utils/StrSlice.h"

#include <cstdint>

namespace ZAZ::UI {

class PhoneNumberInfo {
public:
    enum Type : uint32_t { Unknown = 0, Mobile = 1, Home = 2, Work = 3 };

    // "mobile" 1, "home" 2, "work" 3 (exact, case-sensitive); anything else 0.
    static uint32_t typeFromString(Utils::StrSlice text) noexcept;
};

} // namespace ZAZ::UI
