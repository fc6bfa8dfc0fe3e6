#pragma once
// Bytes written as hex literals in tests, and back to text for readable comparisons.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace TestSupport {

using Bytes = std::vector<uint8_t>;

// Hex digits in pairs; spaces, new lines and '|' separate groups. Anything else is a typo.
inline Bytes hex(std::string_view s)
{
    Bytes out;
    int hi = -1;
    for (char ch : s) {
        int v;
        if (ch >= '0' && ch <= '9')
            v = ch - '0';
        else if (ch >= 'A' && ch <= 'F')
            v = ch - 'A' + 10;
        else if (ch >= 'a' && ch <= 'f')
            v = ch - 'a' + 10;
        else if (ch == ' ' || ch == '\n' || ch == '|')
            continue;
        else
            throw std::invalid_argument(std::string("bad hex character ") + ch);
        if (hi < 0) {
            hi = v;
        } else {
            out.push_back(static_cast<uint8_t>(hi << 4 | v));
            hi = -1;
        }
    }
    if (hi >= 0) throw std::invalid_argument("odd number of hex digits");
    return out;
}

// Upper-case digit pairs, 16 bytes a line.
inline std::string toHex(const uint8_t* p, size_t n)
{
    static const char* d = "0123456789ABCDEF";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        if (i && i % 16 == 0)
            s += '\n';
        else if (i)
            s += ' ';
        s += d[p[i] >> 4];
        s += d[p[i] & 15];
    }
    return s;
}

inline std::string toHex(const Bytes& b)
{
    return toHex(b.data(), b.size());
}

} // namespace TestSupport
