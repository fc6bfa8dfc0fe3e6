#pragma once
// Conversions between Utils::StrSlice and std::string_view for the HTTP text code.
#include "Utils/StrSlice.h"

#include <cstdint>
#include <string_view>

namespace Protocols::HTTP {

inline std::string_view view(const Utils::StrSlice& s) noexcept
{
    return s.ptr && s.len > 0 ? std::string_view(s.ptr, static_cast<size_t>(s.len)) : std::string_view();
}

inline Utils::StrSlice slice(std::string_view v) noexcept
{
    return Utils::StrSlice(v.data(), static_cast<int32_t>(v.size()));
}

} // namespace Protocols::HTTP
