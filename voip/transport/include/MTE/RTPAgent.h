#pragma once
// qv::MTE::RTPAgent: the receiver of one media stream's transports. Packets arrive after SRTP
// unprotection. Transport types: 1 bridge, 2 direct; channel types are the channels' priority
// numbers (0 none).
#include "Utils/WireEnum.h"

#include <cstdint>

namespace qv::MTE {

enum class TransportType : int32_t { Bridge = 1, Direct = 2 };

TK_WIRE_ENUM(TransportType)

class RTPAgent {
public:
    virtual ~RTPAgent() = default;
    virtual void onP2PStarted() {}
    virtual void onP2PStopped() {}
    virtual void onTransportSelected(int32_t transportType, bool selected)
    {
        (void)transportType;
        (void)selected;
    }
    virtual void onActiveChannelChanged(int32_t previousType, int32_t newType)
    {
        (void)previousType;
        (void)newType;
    }
    virtual void onRTPPacket(const uint8_t* data, uint32_t length) = 0;
    virtual void onRTCPPacket(const uint8_t* data, uint32_t length) = 0;
};

} // namespace qv::MTE
