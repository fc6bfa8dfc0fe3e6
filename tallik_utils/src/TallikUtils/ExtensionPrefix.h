#pragma once

#include <array>
#include <string_view>

namespace TallikUtils {

// Characters that introduce an extension in a typed number, and the separator that stands for them.
struct ExtensionPrefix {
    std::u16string_view prefix;
    std::u16string_view replacement;
};

// Checked in this order; matching is exact (case-sensitive).
inline constexpr std::array<ExtensionPrefix, 6> extensionPrefixes{{
    {u";ext=", u","},
    {u"ext.", u","},
    {u"x", u","},
    {u"#", u","},
    {u",", u","},
    {u";", u";"},
}};

} // namespace TallikUtils
