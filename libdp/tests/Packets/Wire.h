#pragma once
// Test helpers: frames written as hex literals and received the way the frame reader does it
// (the factory sees the type and the body length, then the body is copied in).
#include "DP/Packets/BasePacket.h"
#include "Exception.h"
#include "TestSupport/Hex.h"
#include "TestSupport/Thrown.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>

namespace DPTest {

using TestSupport::Bytes;
using TestSupport::hex;
using TestSupport::toHex;

inline Bytes bytesOf(const DP::Packets::BasePacket& p)
{
    return Bytes(p.data(), p.data() + p.size());
}

// A received, verified packet; throws what the factory or the verification throws.
template <class Factory>
DP::Packets::BasePacket* receive(Factory factory, const Bytes& wire)
{
    if (wire.size() < 8) throw std::invalid_argument("short wire bytes");
    const uint32_t len = DP::Packets::BasePacket::headerLength(wire.data());
    if (len != wire.size()) throw std::invalid_argument("length field differs from the bytes");
    DP::Packets::BasePacket* p = factory(DP::Packets::BasePacket::headerType(wire.data()), len - 8);
    if (!p) return nullptr;
    if (p->size() != len) {
        p->release();
        throw std::logic_error("packet size differs from the wire length");
    }
    std::memcpy(p->data() + 8, wire.data() + 8, len - 8);
    try {
        p->verifyPacket();
    } catch (...) {
        p->release();
        throw;
    }
    return p;
}

using TestSupport::thrown;

} // namespace DPTest

#define EXPECT_BYTES(expected, actual) EXPECT_EQ(DPTest::toHex(expected), DPTest::toHex(actual))
