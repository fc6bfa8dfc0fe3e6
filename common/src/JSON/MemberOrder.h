#pragma once
// JSON::orderMembers: puts the members of an object in byte order of their keys, for a head of h
// members already in order and unique and a tail of t members in arrival order: in O(h + t) for
// keys that differ in their first 8 bytes (one radix pass per byte), by comparison only among
// keys that share them. Stable: of equal keys the one that arrived later ends up later (the caller drops
// the earlier ones); false when it saw no equal keys. Works on a per-thread scratch buffer;
// without memory for it, falls back to sorting in place. One thread at a time per object.
#include "JSON/Object.h"

#include <cstdint>
#include <cstring>

namespace JSON {

bool orderMembers(Object::Member* members, uint32_t head, uint32_t size) noexcept;

// Byte-wise key order: memcmp over the common length, the shorter first on a tie.
inline int compareKeys(const char* a, uint32_t an, const char* b, uint32_t bn) noexcept
{
    uint32_t n = an < bn ? an : bn;
    if (n) {
        // Most keys differ in their first byte.
        if (a[0] != b[0]) return uint8_t(a[0]) < uint8_t(b[0]) ? -1 : 1;
        int c = std::memcmp(a, b, n);
        if (c) return c;
    }
    return an < bn ? -1 : (an > bn ? 1 : 0);
}

} // namespace JSON
