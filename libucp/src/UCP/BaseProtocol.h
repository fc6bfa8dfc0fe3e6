#pragma once
// UCP::BaseProtocol: length-prefixed UCP packets (16-byte header) on a stream. Received packets
// are created by the factory of their type and handed to the processor of their type; both
// process-wide tables are filled before any connection exists and only read afterwards.
// Thread: the loop of its stream.
#include "Protocols/LPProtocol.h"
#include "UCP/PKT/BasePacket.h"

#include <array>
#include <cstdint>

namespace UCP {

class BaseProtocol : public Protocols::LPProtocol {
public:
    // Creates the packet object for a received 16-byte header (count 1), or throws when the
    // length is below the type's minimum.
    using Factory = PKT::BasePacket* (*)(const uint8_t* header);
    // Processes a received packet; takes a reference of its own to keep it past the call.
    using Processor = void (*)(BaseProtocol* protocol, PKT::BasePacket* packet);

    static constexpr uint32_t kTypeCount = PKT::BasePacket::kTypeCount;

    // Fills the factories of this library once (registerPacketFactories).
    BaseProtocol();
    ~BaseProtocol() override;

    Protocols::LPPacket* createPacket(const uint8_t* header) override;
    bool onPacket(Protocols::LPPacket* packet) override;

    static inline std::array<Factory, kTypeCount> factories{};
    static inline std::array<Processor, kTypeCount> processors{};
};

// Stores the factories of types 1, 2, 3, 6, 12 to 20, 25, 27 to 30, 34, 35 and 37 to 45.
// Idempotent; safe to call from several threads at start.
void registerPacketFactories();

} // namespace UCP
