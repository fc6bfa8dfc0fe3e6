#pragma once
// DP::Packets::StaticPacket: a packet without body kept as one process-wide instance per type.
// release() does nothing, so the same instance can be queued on any number of connections.
#include "DP/Packets/BasePacket.h"

namespace DP::Packets {

class StaticPacket : public BasePacket {
public:
    StaticPacket(uint32_t type, uint32_t sendFlags);
    void release() override {}

    // The shared packets: KeepAlive (type 1), Ready (9) and Bye (10, closing the connection after it
    // is written), made by the singleton registry.
    static StaticPacket* keepAlive();
    static StaticPacket* ready();
    static StaticPacket* bye();
};

} // namespace DP::Packets
