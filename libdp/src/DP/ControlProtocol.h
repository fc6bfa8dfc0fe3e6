#pragma once
// DP::ControlProtocol: the base protocol plus the control packets of the client-server link.
#include "DP/BaseProtocol.h"

namespace DP {

class ControlProtocol : public BaseProtocol {
public:
    ControlProtocol();
    Packets::BasePacket* makePacket(uint32_t type, uint32_t bodySize) override;
};

} // namespace DP
