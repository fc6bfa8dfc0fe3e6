#pragma once
// ZAZ::LogValues: 64-bit ids and time stamps as the printf-style log formats print them
// (%llu/%llX for ids, %u.%u for a time stamp's seconds and index).
#include <cstdint>

namespace ZAZ::LogValues {

inline unsigned long long ull(uint64_t v)
{
    return static_cast<unsigned long long>(v);
}

inline uint32_t hi(uint64_t ts)
{
    return static_cast<uint32_t>(ts >> 32);
}

inline uint32_t lo(uint64_t ts)
{
    return static_cast<uint32_t>(ts);
}

} // namespace ZAZ::LogValues
