/*
 * Both parsers share one digit reader and differ in what may follow the digits: "12a" gives none
 * from parseAll() and 12 from parseLeading().
 */
#include "TKE/DecimalId.h"

namespace TKE::DecimalId {

namespace {

// Reads digits from the start of text; stops at the first other byte.
std::optional<uint64_t> readDigits(std::string_view text, size_t& used) noexcept
{
    uint64_t value = 0;
    used = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        const uint64_t digit = static_cast<uint64_t>(c - '0');
        // Tests before multiplying, since unsigned overflow would wrap unnoticed. With value
        // 1844674407370955161, digit 5 passes and gives 2^64-1, while digit 6 lowers the limit to
        // 1844674407370955160 and is refused.
        if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
        ++used;
    }
    return value;
}

} // namespace

std::optional<uint64_t> parseAll(std::string_view text) noexcept
{
    size_t used = 0;
    std::optional<uint64_t> value = readDigits(text, used);
    if (!value || used == 0 || used != text.size()) return std::nullopt;
    return value;
}

std::optional<uint64_t> parseLeading(std::string_view text) noexcept
{
    size_t used = 0;
    return readDigits(text, used);
}

} // namespace TKE::DecimalId
