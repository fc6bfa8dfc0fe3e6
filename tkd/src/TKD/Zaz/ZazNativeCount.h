#pragma once
// TKD::Zaz::checkedCount: a count the native side hands out, read as the signed 32-bit number it
// stands for; a negative one counts nothing.
#include <cstdint>

namespace TKD::Zaz {

inline uint32_t checkedCount(uint32_t count)
{
    return count > uint32_t(INT32_MAX) ? 0 : count;
}

} // namespace TKD::Zaz
