#pragma once
// Protocols::LPProtocol: length-prefixed packets. Reads a fixed-size header whose first word is
// the total length (u32 little-endian, header included), reads the body straight into the
// packet and hands each packet to onPacket. Thread: the loop of its stream.
#include "Protocols/IProtocol.h"
#include "Protocols/LPPacket.h"

#include <cstdint>
#include <vector>

namespace Protocols {

class LPProtocol : public IProtocol {
public:
    static constexpr uint32_t kDefaultSizeLimit = 0x80000;

    explicit LPProtocol(uint32_t headerSize);
    ~LPProtocol() override;

    void onConnected(ASIO::IOStream* stream) override;
    bool onDataReceived(ASIO::IOStream* stream, uint8_t*& data, uint32_t& size) override;
    void onDisconnected(ASIO::IOStream* stream) override;

    // A packet of packetSize(header) bytes with the header copied in; null stops reading.
    virtual LPPacket* createPacket(const uint8_t* header);
    // True: release the packet afterwards; false: the handler kept it.
    virtual bool onPacket(LPPacket* packet) = 0;
    virtual uint32_t packetSize(const uint8_t* header);

    // The stream owns the packet from now on.
    void send(LPPacket* packet);

    // Largest accepted packet, header included.
    uint32_t sizeLimit = kDefaultSizeLimit;
    const uint32_t headerSize;

protected:
    bool m_reading = false;
    uint32_t m_phase = 1;
    std::vector<uint8_t> m_header;
    LPPacket* m_pending = nullptr;
};

} // namespace Protocols
