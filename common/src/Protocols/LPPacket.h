#pragma once
// Protocols::LPPacket: the buffer of one length-prefixed packet, header included.
#include "Utils/Buffer.h"

#include <cstdint>

namespace Protocols {

class LPPacket : public Utils::Buffer {
public:
    // size bytes, unfilled.
    explicit LPPacket(uint32_t size);
    // size bytes with headerSize header bytes copied to the start.
    LPPacket(uint32_t size, const void* header, uint32_t headerSize);
    ~LPPacket() override;
};

} // namespace Protocols
