/*
 * Sets the protocol's name and has its packets built by the control-packet factory.
 */
#include "DP/ControlProtocol.h"

#include "DP/Packets/Factory.h"

namespace DP {

ControlProtocol::ControlProtocol()
{
    m_name = "DP::ControlProtocol";
}

Packets::BasePacket* ControlProtocol::makePacket(uint32_t type, uint32_t bodySize)
{
    return Packets::makeControlPacket(type, bodySize);
}

} // namespace DP
