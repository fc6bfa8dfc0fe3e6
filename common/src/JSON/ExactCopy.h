#pragma once
// JSON::exactCopy(arena, from, n, capacity): a headed block of arena holding a copy of the n
// members or slots at from, sized for exactly them (whole pages when large); capacity receives how
// many it holds. Short runs (pairs, records) are copied without a call.
#include "JSON/Arena.h"

#include <cstdint>
#include <cstring>

namespace JSON {

template <class Unit>
Unit* exactCopy(Arena& arena, const Unit* from, uint32_t n, uint32_t& capacity)
{
    size_t got;
    auto* body = static_cast<Unit*>(arena.allocHeadedExact(n * sizeof(Unit), got));
    if (n <= 4)
        for (uint32_t i = 0; i < n; ++i) body[i] = from[i];
    else
        std::memcpy(static_cast<void*>(body), from, n * sizeof(Unit));
    capacity = uint32_t(got / sizeof(Unit));
    return body;
}

} // namespace JSON
