#pragma once
// Received packets made from fuzz input for the readers under test.
#include "UCP/PKT/BasePacket.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace FuzzSupport {

// A received packet of that class over the bytes (fixed part, then entries); null when the
// bytes are too short for the fixed part.
template <class P>
UCP::PKT::Ptr<P> packetOf(const uint8_t* data, size_t size)
{
    if (size + 16 < P::kMinLength || size > (1u << 16)) return {};
    const uint32_t length = static_cast<uint32_t>(size + 16);
    const uint32_t type = P::kType;
    uint8_t header[16] = {};
    std::memcpy(header, &length, 4);
    std::memcpy(header + 8, &type, 4);
    auto packet = UCP::PKT::Ptr<P>::adopt(static_cast<P*>(P::create(header)));
    std::memcpy(packet->data() + 16, data, size);
    return packet;
}

} // namespace FuzzSupport
