#pragma once
// UCP::PKT::Ping (type 3): keep-alive and server time. Ping flags: bit 0 asks for an answer, 2 marks one.
#include "UCP/PKT/BasePacket.h"

namespace UCP::PKT {

class Ping : public BasePacket {
public:
    static constexpr uint32_t kType = 3;
    static constexpr uint32_t kFixedSize = 32;
    static constexpr uint32_t kMinLength = 48;
    enum PingFlags : uint32_t { AnswerRequested = 1, Answer = 2 };

    Ping();
    // Received: the header of a packet whose length is at least kMinLength.
    Ping(FromHeader, const uint8_t* header);
    // Factory: checks the minimum length, then creates the packet from the header.
    static BasePacket* create(const uint8_t* header);

    uint64_t serverTime() const { return u64At(16); }
    void setServerTime(uint64_t v) { setU64At(16, v); }
    uint32_t pingFlags() const { return u32At(24); }
    void setPingFlags(uint32_t v) { setU32At(24, v); }
};

} // namespace UCP::PKT
