#include "UCP/BaseProtocol.h"

#include "Exception.h"
#include "Log/Log.h"

namespace UCP {

BaseProtocol::BaseProtocol() : Protocols::LPProtocol(PKT::BasePacket::kHeaderSize)
{
    registerPacketFactories();
}

BaseProtocol::~BaseProtocol() = default;

Protocols::LPPacket* BaseProtocol::createPacket(const uint8_t* header)
{
    const uint32_t type = PKT::BasePacket::headerType(header);
    if (type < kTypeCount && factories[type]) return factories[type](header);
    throwExceptionf("Protocol[%p] unsupported command type 0x%06X (size: %u)", static_cast<void*>(this), type,
                    PKT::BasePacket::headerLength(header));
}

bool BaseProtocol::onPacket(Protocols::LPPacket* packet)
{
    auto* p = static_cast<PKT::BasePacket*>(packet);
    const uint32_t type = p->type();
    if (type < kTypeCount && processors[type]) {
        LOG_DG2("Protocol[%p] process packet %u, %u (%08X)", static_cast<void*>(this), type, p->requestId(),
                p->flags());
        processors[type](this, p);
        return true;
    }
    throwExceptionf("Protocol[%p] no packet processor for 0x%06X (size: %u)", static_cast<void*>(this), type,
                    p->length());
}

} // namespace UCP
