#pragma once
// Test helpers: packets written as hex literals, and received packets built from raw bytes the
// way the framing layer builds them (factory from the header, then the body copied in).
#include "Exception.h"
#include "UCP/PKT/BasePacket.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace UCPTest {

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

inline Bytes bytesOf(const UCP::PKT::BasePacket& p)
{
    return Bytes(p.data(), p.data() + p.size());
}

inline std::string toHex(const Bytes& b)
{
    static const char* d = "0123456789ABCDEF";
    std::string s;
    for (size_t i = 0; i < b.size(); ++i) {
        if (i && i % 16 == 0) s += '\n';
        else if (i) s += ' ';
        s += d[b[i] >> 4];
        s += d[b[i] & 15];
    }
    return s;
}

// A received packet: the factory sees only the 16 header bytes; the rest is copied behind them.
template <class Factory> UCP::PKT::BasePacket* receive(Factory factory, const Bytes& wire)
{
    if (wire.size() < 16) throw std::invalid_argument("short wire bytes");
    UCP::PKT::BasePacket* p = factory(wire.data());
    if (p->size() != wire.size()) {
        p->release();
        throw std::logic_error("packet size differs from the wire length");
    }
    std::memcpy(p->data() + 16, wire.data() + 16, wire.size() - 16);
    return p;
}

// The text of the Exception that f throws.
inline std::string thrown(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Exception& e) {
        return e.message;
    }
    return "(no exception)";
}

} // namespace UCPTest

#define EXPECT_BYTES(expected, actual) EXPECT_EQ(UCPTest::toHex(expected), UCPTest::toHex(actual))
