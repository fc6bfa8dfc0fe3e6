#pragma once
// Packet objects for received frame headers, one factory per protocol family. Fixed packets are
// created with their own size, variable ones with the frame's body length; null for a type the
// family does not speak. Types with a smallest frame throw below it.
#include "DP/Packets/BasePacket.h"

#include <cstdint>

namespace DP::Packets {

// 1, 9, 10 (the static instances), 11, 12, 0x0A03. Connect is never created from a frame.
BasePacket* makeBasePacket(uint32_t type, uint32_t bodySize);
// The control packets of the client-server link, else makeBasePacket.
BasePacket* makeControlPacket(uint32_t type, uint32_t bodySize);
// 0x1001-0x1010, else makeBasePacket.
BasePacket* makeP2PPacket(uint32_t type, uint32_t bodySize);

} // namespace DP::Packets
