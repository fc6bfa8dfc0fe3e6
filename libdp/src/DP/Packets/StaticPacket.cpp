#include "DP/Packets/StaticPacket.h"

#include "DP/Packets/Types.h"

namespace DP::Packets {

StaticPacket::StaticPacket(uint32_t type, uint32_t flags) : BasePacket(type, 0)
{
    sendFlags = flags;
}

StaticPacket* StaticPacket::keepAlive()
{
    static StaticPacket p(Type::KeepAlive, 0);
    return &p;
}

StaticPacket* StaticPacket::ready()
{
    static StaticPacket p(Type::Ready, 0);
    return &p;
}

StaticPacket* StaticPacket::bye()
{
    static StaticPacket p(Type::Bye, Utils::IBuffer::BUF_CLOSE_AFTER_SEND);
    return &p;
}

} // namespace DP::Packets
