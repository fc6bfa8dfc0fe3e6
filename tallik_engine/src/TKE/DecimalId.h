#pragma once
// TKE::DecimalId: user and subscription ids written as decimal text, read without wrapping.
#include <cstdint>
#include <optional>
#include <string_view>

namespace TKE::DecimalId {

// The whole text as decimal digits (at least one; leading zeros allowed); none when another byte
// comes or the value passes 2^64-1.
std::optional<uint64_t> parseAll(std::string_view text) noexcept;
// The leading decimal digits up to the first other byte (0 when there are none); none when the
// value passes 2^64-1.
std::optional<uint64_t> parseLeading(std::string_view text) noexcept;

} // namespace TKE::DecimalId
