#pragma once
// Small splitting and trimming helpers shared by the HTTP head parsers.
#include <cstdint>
#include <string_view>
#include <vector>

namespace Protocols::HTTP::TextParts {

// Splits at c into at most maxParts parts (0 or 1: no limit); the last part keeps further c's.
// Empty parts are dropped when skipEmpty is set; a trailing empty part is never produced.
std::vector<std::string_view> split(std::string_view text, char c, bool skipEmpty, unsigned maxParts);
// Drops leading and trailing spaces, tabs, CR and LF.
std::string_view trim(std::string_view text);
// Value of the leading decimal digits (wraps on overflow).
uint64_t leadingDecimal(std::string_view text);
bool equalsNoCase(std::string_view a, std::string_view b);

} // namespace Protocols::HTTP::TextParts
