#pragma once
// The base packets that every DP link speaks besides the static ones: Ping, Pong, Connect and
// StartTLS. Offsets count from the first byte of the frame.
#include "DP/Packets/BasePacket.h"
#include "DP/Packets/Types.h"

namespace DP::Packets {

// +8 u32 the sender's millisecond clock.
class Ping : public BasePacket {
public:
    static constexpr uint32_t kBody = 4;
    Ping() : BasePacket(Type::Ping, kBody) {}
    explicit Ping(uint32_t clock) : Ping()
    {
        setU32At(8, clock);
        sendFlags = BUF_NODELAY;
    }
    uint32_t clock() const { return u32At(8); }
};

// +8 u32 the clock value of the ping answered.
class Pong : public BasePacket {
public:
    static constexpr uint32_t kBody = 4;
    Pong() : BasePacket(Type::Pong, kBody) {}
    explicit Pong(uint32_t clock) : Pong()
    {
        setU32At(8, clock);
        sendFlags = BUF_NODELAY;
    }
    uint32_t clock() const { return u32At(8); }
};

// +8 u32 IPv4 address (host order), +12 u16 port: asks a directly reached server to connect on.
class Connect : public BasePacket {
public:
    static constexpr uint32_t kBody = 6;
    Connect(uint32_t ipv4, uint16_t port) : BasePacket(Type::Connect, kBody)
    {
        setU32At(8, ipv4);
        setU16At(12, port);
    }
    uint32_t ipv4() const { return u32At(8); }
    uint16_t port() const { return u16At(12); }
};

// No body: the connection switches to TLS.
class StartTLS : public BasePacket {
public:
    StartTLS() : BasePacket(Type::StartTLS, 0) {}
};

} // namespace DP::Packets
