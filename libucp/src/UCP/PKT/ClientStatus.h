#pragma once
// UCP::PKT::ClientStatus (type 6): presence: the own status sent, or a contact location's status received.
#include "UCP/PKT/KVPacket.h"

#include <string>

namespace UCP::PKT {

class ClientStatus : public KVPacket {
public:
    static constexpr uint32_t kType = 6;
    static constexpr uint32_t kFixedSize = 28;
    static constexpr uint32_t kMinLength = 44;

    explicit ClientStatus(uint32_t extraCapacity = 0);
    // Received: the header of a packet whose length is at least kMinLength.
    ClientStatus(FromHeader, const uint8_t* header);
    // Factory: checks the minimum length, then creates the packet from the header.
    static BasePacket* create(const uint8_t* header);

    uint64_t userId() const { return u64At(16); }
    void setUserId(uint64_t v) { setU64At(16, v); }
    uint32_t locationId() const { return u32At(28); }
    void setLocationId(uint32_t v) { setU32At(28, v); }
    uint32_t priority() const { return u32At(32); }
    void setPriority(uint32_t v) { setU32At(32, v); }
    uint32_t statusType() const { return u32At(36); }
    void setStatusType(uint32_t v) { setU32At(36, v); }
    uint32_t extraValue() const { return u32At(40); }
    void setExtraValue(uint32_t v) { setU32At(40, v); }

    struct Texts {
        std::string typeName; // entry 3
        std::string text;     // entry 2
    };
    [[nodiscard]] Texts read() const;
};

} // namespace UCP::PKT
