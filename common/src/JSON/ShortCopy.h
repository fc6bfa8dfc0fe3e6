#pragma once
// JSON::ShortCopy::copy(d, p, n): n bytes from p to d; texts of up to 32 bytes (most numbers, keys
// and words) as one or two overlapping fixed-size copies, without a call.
#include <cstddef>
#include <cstring>

namespace JSON::ShortCopy {

// N <= n <= 2N bytes as two overlapping copies of N.
template <size_t N>
inline void copyTwo(char* d, const char* p, size_t n) noexcept
{
    char a[N], b[N];
    std::memcpy(a, p, N);
    std::memcpy(b, p + n - N, N);
    std::memcpy(d, a, N);
    std::memcpy(d + n - N, b, N);
}

inline void copy(char* d, const char* p, size_t n) noexcept
{
    if (n >= 16 && n <= 32)
        copyTwo<16>(d, p, n);
    else if (n >= 8 && n < 16)
        copyTwo<8>(d, p, n);
    else if (n >= 4 && n < 8)
        copyTwo<4>(d, p, n);
    else if (n < 4)
        for (size_t i = 0; i < n; ++i) d[i] = p[i];
    else
        std::memcpy(d, p, n);
}

} // namespace JSON::ShortCopy
