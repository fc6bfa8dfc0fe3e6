#pragma once
// The escaping rules shared by JSON::appendEscaped and the tree writer: which bytes need an escape
// and where the next one is.
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace JSON::Escape {

// 0: copied as it is; 'u': six-character form; else the letter after the backslash.
constexpr struct Table {
    char c[256] = {};
    constexpr Table()
    {
        for (int i = 0; i < 0x20; ++i) c[i] = 'u';
        c[0x08] = 'b';
        c[0x09] = 't';
        c[0x0A] = 'n';
        c[0x0C] = 'f';
        c[0x0D] = 'r';
        c[0x22] = '"';
        c[0x5C] = '\\';
    }
} kTable;

#if defined(__SSE2__)
// Bit i set when byte i of v needs an escape.
inline unsigned hits(__m128i v) noexcept
{
    const __m128i ctl = _mm_set1_epi8(0x1F);
    __m128i hit =
        _mm_or_si128(_mm_cmpeq_epi8(_mm_max_epu8(v, ctl), ctl),
                     _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\\'))));
    return unsigned(_mm_movemask_epi8(hit));
}
#endif

// First byte at or after p that needs an escape, or e. Reads nothing outside [p, e).
inline const char* scanPlain(const char* p, const char* e) noexcept
{
#if defined(__SSE2__)
    while (e - p >= 16) {
        if (unsigned m = hits(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)))) return p + __builtin_ctz(m);
        p += 16;
    }
    // 8 to 15 bytes: two overlapping 8-byte loads (the upper half of each is zero, so masked).
    if (e - p >= 8) {
        if (unsigned m = hits(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))) & 0xFF) return p + __builtin_ctz(m);
        if (unsigned m = hits(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(e - 8))) & 0xFF)
            return e - 8 + __builtin_ctz(m);
        return e;
    }
#endif
    while (p != e && !kTable.c[uint8_t(*p)]) ++p;
    return p;
}

} // namespace JSON::Escape
