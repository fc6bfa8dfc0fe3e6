#include "Protocols/LPPacket.h"

#include <cstring>

namespace Protocols {

LPPacket::LPPacket(uint32_t size) : Utils::Buffer(size) {}

LPPacket::LPPacket(uint32_t size, const void* header, uint32_t headerSize) : Utils::Buffer(size)
{
    if (header && headerSize) std::memcpy(data(), header, headerSize < size ? headerSize : size);
}

LPPacket::~LPPacket() = default;

} // namespace Protocols
