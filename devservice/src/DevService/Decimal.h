#pragma once
// DevService::decimal: a number from a text of decimal digits only; digitsOf: the digits of a text.
#include <cstdint>
#include <optional>
#include <string>

namespace DevService {

// A text of 1-19 decimal digits (no sign, no spaces) as a number; nullopt otherwise.
std::optional<uint64_t> decimal(const std::string& s);
// The decimal digits of s in order, every other character dropped.
std::string digitsOf(const std::string& s);

} // namespace DevService
