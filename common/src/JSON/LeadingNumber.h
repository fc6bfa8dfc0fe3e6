#pragma once
// JSON::leadingNumber: the number a value's text starts with, as the typed getters read it.
#include "Utils/StrSlice.h"

namespace JSON {

// An optional '-' (when signed) and the leading decimal digits; stops at the first other byte.
template <typename T>
T leadingNumber(Utils::StrSlice t, bool allowSign) noexcept
{
    const char* p = t.begin();
    const char* e = t.end();
    bool neg = false;
    if (allowSign && p != e && *p == '-') {
        neg = true;
        ++p;
    }
    T v = 0;
    for (; p != e && *p >= '0' && *p <= '9'; ++p) v = T(v * 10 + T(*p - '0'));
    return neg ? T(T(0) - v) : v;
}

} // namespace JSON
