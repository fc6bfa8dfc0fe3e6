#pragma once
// DP::BaseProtocol: DP frames on a stream. Creates the packet of each received header through
// makePacket, verifies and applies it; any exception while doing so is a protocol error that ends
// the connection. Speaks the base packets: keep-alive on idleness, Ping/Pong round-trip
// statistics and Bye. Thread: the loop of its stream.
#include "DP/Packets/BasePacket.h"
#include "Protocols/LPProtocol.h"

#include <cstdint>
#include <functional>

namespace DP {

class BaseProtocol : public Protocols::LPProtocol {
public:
    // Round-trip statistics over the last 10 samples (ms).
    struct RTTStat {
        static constexpr uint32_t kRing = 10;
        uint32_t ring[kRing] = {};
        uint32_t count = 0;
        uint32_t sum = 0;
        uint32_t avg = 0;
        uint32_t min = 0;
        uint32_t max = 0;
        uint32_t last = 0;
        uint32_t firstAvg = 0;
    };

    BaseProtocol();
    ~BaseProtocol() override;

    // Sends KeepAlive when 2 or fewer ticks are left on the write count; never resets the counts.
    bool onIOTimer(uint32_t readTicksLeft, uint32_t writeTicksLeft, uint32_t ticksSinceWrite) override;
    // Starts reading, then sets the stream's I/O time-out (ioTimeoutSeconds in ioTimeoutSteps).
    void onConnected(ASIO::IOStream* stream) override;
    void onDisconnected(ASIO::IOStream* stream) override;
    Protocols::LPPacket* createPacket(const uint8_t* header) override;
    bool onPacket(Protocols::LPPacket* packet) override;

    // Adds a sample; true for the first one.
    virtual bool onRTT(uint32_t ms);
    // The packet object for a received type and body length, or null for an unknown type.
    virtual Packets::BasePacket* makePacket(uint32_t type, uint32_t bodySize);
    // Acts on a verified packet; throws for a type it does not know.
    virtual void applyPacket(Packets::BasePacket* packet);

    // Pings when no ping is outstanding.
    void sendPing();
    // Sends the static Bye (the connection closes after writing it).
    void sendBye();
    // Hands the packet and its reference to the stream (released when there is none).
    void send(Packets::BasePacket* packet) { Protocols::LPProtocol::send(packet); }

    const char* protocolName() const noexcept { return m_name; }
    const RTTStat& rtt() const noexcept { return m_rtt; }

    // 1 at construction: nothing pings until a handshake lowers it.
    uint32_t outstandingPings = 1;
    // The stream's I/O time-out; tests shorten it.
    uint32_t ioTimeoutSeconds = 20;
    uint32_t ioTimeoutSteps = 4;
    // The millisecond clock of pings and round-trip samples.
    std::function<uint32_t()> clock;

protected:
    uint32_t now() const;

    const char* m_name = "DP::BaseProtocol";
    RTTStat m_rtt;
};

} // namespace DP
