#pragma once
// Test helpers: packets written as hex literals, and received packets built from raw bytes the
// way the framing layer builds them (factory from the header, then the body copied in).
#include "Exception.h"
#include "UCP/PKT/BasePacket.h"
#include "TestSupport/Hex.h"
#include "TestSupport/Thrown.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace UCPTest {

using TestSupport::Bytes;
using TestSupport::hex;
using TestSupport::toHex;

inline Bytes bytesOf(const UCP::PKT::BasePacket& p)
{
    return Bytes(p.data(), p.data() + p.size());
}

// A received packet: the factory sees only the 16 header bytes; the rest is copied behind them.
template <class Factory>
UCP::PKT::BasePacket* receive(Factory factory, const Bytes& wire)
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

using TestSupport::thrown;

} // namespace UCPTest

#define EXPECT_BYTES(expected, actual) EXPECT_EQ(UCPTest::toHex(expected), UCPTest::toHex(actual))
