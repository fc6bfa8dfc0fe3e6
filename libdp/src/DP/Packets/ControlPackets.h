#pragma once
// The control packets of the client-server link. Offsets count from the first byte of the frame.
// Each class has a receiving constructor (fixed ones: the default one; variable ones: Incoming
// and the frame's body length) and a building one with the fields.
#include "DP/Packets/BasePacket.h"
#include "DP/Packets/KVPacket.h"
#include "DP/Packets/Types.h"

#include <string>

namespace DP::Packets {

// A packet whose body closes with a 0-terminated text at textOffset.
class TextPacket : public BasePacket {
public:
    TextPacket(uint32_t type, uint32_t fixedBody, const std::string& text);
    TextPacket(Incoming, uint32_t type, uint32_t bodySize, uint32_t fixedBody, const char* verifyText);
    // The size check, then the last byte of the frame must be 0.
    void verifyPacket() const override;
    const char* text() const { return reinterpret_cast<const char*>(data()) + kHeaderSize + m_fixed; }

private:
    uint32_t m_fixed;
    const char* m_verifyText = nullptr;
};

// +8 version, +12 node flags, +16 local IPv4, +20 u16 P2P port, +22..+31 reserved (0).
// Entries: 1 node name, 8 the session's attribute text.
class Hello : public KVPacket {
public:
    static constexpr uint32_t kFixed = 24;
    static constexpr uint32_t kCapacity = 88;
    Hello(Incoming, uint32_t bodySize) : KVPacket(Type::Hello, bodySize, kFixed) {}
    Hello(uint32_t nodeFlags, uint32_t localIPv4, uint16_t p2pPort);
    uint32_t version() const { return u32At(8); }
    uint32_t nodeFlags() const { return u32At(12); }
    uint32_t localIPv4() const { return u32At(16); }
    uint16_t p2pPort() const { return u16At(20); }
    const char* nodeName() const { return getCStr(1, "STDNODE"); }
    const char* attribute() const { return getCStr(8, ""); }
};

// +8 conference name.
class CnfJoin : public TextPacket {
public:
    explicit CnfJoin(const std::string& name) : TextPacket(Type::CnfJoin, 0, name) {}
    CnfJoin(Incoming, uint32_t bodySize)
        : TextPacket(incoming, Type::CnfJoin, bodySize, 0, "CnfJoin::verifyPacket() - last byte must be 0x00")
    {}
    const char* name() const { return text(); }
};

// +8 node id, +12 conference id; entries: the node description.
class NodeInfo : public KVPacket {
public:
    static constexpr uint32_t kFixed = 8;
    NodeInfo(Incoming, uint32_t bodySize) : KVPacket(Type::NodeInfo, bodySize, kFixed) {}
    NodeInfo(uint32_t nodeId, uint32_t conferenceId);
    uint32_t nodeId() const { return u32At(8); }
    uint32_t conferenceId() const { return u32At(12); }
};

// +8 DID, +12 KEY, +16 network id.
class Welcome : public BasePacket {
public:
    static constexpr uint32_t kBody = 12;
    Welcome() : BasePacket(Type::Welcome, kBody) {}
    Welcome(uint32_t did, uint32_t key, uint32_t net) : Welcome()
    {
        setU32At(8, did);
        setU32At(12, key);
        setU32At(16, net);
    }
    uint32_t did() const { return u32At(8); }
    uint32_t key() const { return u32At(12); }
    uint32_t net() const { return u32At(16); }
};

// +8 conference id, +12 attribute, +16 conference name.
class CnfJoined : public TextPacket {
public:
    CnfJoined(uint32_t conferenceId, uint32_t attribute, const std::string& name) : TextPacket(Type::CnfJoined, 8, name)
    {
        setU32At(8, conferenceId);
        setU32At(12, attribute);
    }
    CnfJoined(Incoming, uint32_t bodySize)
        : TextPacket(incoming, Type::CnfJoined, bodySize, 8, "CnfJoined::verifyPacket() - last byte must be 0x00")
    {}
    uint32_t conferenceId() const { return u32At(8); }
    uint32_t attribute() const { return u32At(12); }
    const char* name() const { return text(); }
};

// +8 conference id, +12 node id of the leaving node.
class CnfLeave : public BasePacket {
public:
    static constexpr uint32_t kBody = 8;
    CnfLeave() : BasePacket(Type::CnfLeave, kBody) {}
    CnfLeave(uint32_t conferenceId, uint32_t nodeId) : CnfLeave()
    {
        setU32At(8, conferenceId);
        setU32At(12, nodeId);
    }
    uint32_t conferenceId() const { return u32At(8); }
    uint32_t nodeId() const { return u32At(12); }
};

// +8 conference id.
class CnfKicked : public BasePacket {
public:
    static constexpr uint32_t kBody = 4;
    CnfKicked() : BasePacket(Type::CnfKicked, kBody) {}
    explicit CnfKicked(uint32_t conferenceId) : CnfKicked() { setU32At(8, conferenceId); }
    uint32_t conferenceId() const { return u32At(8); }
};

// Entry 13 the reason; the declining side closes the connection after writing it.
class HelloDeclined : public KVPacket {
public:
    HelloDeclined(Incoming, uint32_t bodySize) : KVPacket(Type::HelloDeclined, bodySize, 0) {}
    explicit HelloDeclined(const std::string& reason);
    const char* reason() const { return getCStr(13, "UNKNOWN"); }
};

// Entries 1 conference name, 13 reason.
class CnfDeclined : public KVPacket {
public:
    CnfDeclined(Incoming, uint32_t bodySize) : KVPacket(Type::CnfDeclined, bodySize, 0) {}
    CnfDeclined(const std::string& name, const std::string& reason);
    const char* name() const { return getCStr(1, "UNKNOWN"); }
    const char* reason() const { return getCStr(13, "UNKNOWN"); }
};

// +8 conference id, +12 stream type, +16 stream name.
class StrmStart : public TextPacket {
public:
    StrmStart(uint32_t conferenceId, uint32_t streamType, const std::string& name)
        : TextPacket(Type::StrmStart, 8, name)
    {
        setU32At(8, conferenceId);
        setU32At(12, streamType);
    }
    StrmStart(Incoming, uint32_t bodySize)
        : TextPacket(incoming, Type::StrmStart, bodySize, 8, "StrmStart::verifyPacket() - last byte must be 0x00")
    {}
    uint32_t conferenceId() const { return u32At(8); }
    uint32_t streamType() const { return u32At(12); }
    const char* name() const { return text(); }
};

// +8 stream id, +12 conference id, +16 stream type, +20 N0 node id, +24 stream name.
class StrmStarted : public TextPacket {
public:
    StrmStarted(uint32_t streamId, uint32_t conferenceId, uint32_t streamType, uint32_t n0, const std::string& name)
        : TextPacket(Type::StrmStarted, 16, name)
    {
        setU32At(8, streamId);
        setU32At(12, conferenceId);
        setU32At(16, streamType);
        setU32At(20, n0);
    }
    StrmStarted(Incoming, uint32_t bodySize)
        : TextPacket(incoming, Type::StrmStarted, bodySize, 16, "StrmStarted::verifyPacket() - last byte must be 0x00")
    {}
    uint32_t streamId() const { return u32At(8); }
    uint32_t conferenceId() const { return u32At(12); }
    uint32_t streamType() const { return u32At(16); }
    uint32_t n0() const { return u32At(20); }
    const char* name() const { return text(); }
};

// +8 stream id, +12 conference id, +16 sn, +20 ln (0: the sender itself), +24 i32 level, +28 delay.
class StrmJoined : public BasePacket {
public:
    static constexpr uint32_t kBody = 24;
    StrmJoined() : BasePacket(Type::StrmJoined, kBody) {}
    StrmJoined(uint32_t streamId, uint32_t conferenceId, uint32_t sn, uint32_t ln, int32_t level, uint32_t delay)
        : StrmJoined()
    {
        setU32At(8, streamId);
        setU32At(12, conferenceId);
        setU32At(16, sn);
        setU32At(20, ln);
        setI32At(24, level);
        setU32At(28, delay);
    }
    uint32_t streamId() const { return u32At(8); }
    uint32_t conferenceId() const { return u32At(12); }
    uint32_t sn() const { return u32At(16); }
    uint32_t ln() const { return u32At(20); }
    int32_t level() const { return i32At(24); }
    uint32_t delay() const { return u32At(28); }
};

// +8 conference id, +12 stream id.
class StrmStoped : public BasePacket {
public:
    static constexpr uint32_t kBody = 8;
    StrmStoped() : BasePacket(Type::StrmStoped, kBody) {}
    StrmStoped(uint32_t conferenceId, uint32_t streamId) : StrmStoped()
    {
        setU32At(8, conferenceId);
        setU32At(12, streamId);
    }
    uint32_t conferenceId() const { return u32At(8); }
    uint32_t streamId() const { return u32At(12); }
};

// +8 conference id, +12 stream id, +16 stream type, +20 N0 node id. Entries: 1 stream name, 9 one
// SNM_ENTRY per node of the distribution tree.
class StrmInfo : public KVPacket {
public:
    static constexpr uint32_t kFixed = 16;
    StrmInfo(Incoming, uint32_t bodySize) : KVPacket(Type::StrmInfo, bodySize, kFixed) {}
    StrmInfo(uint32_t conferenceId, uint32_t streamId, uint32_t streamType, uint32_t n0);
    uint32_t conferenceId() const { return u32At(8); }
    uint32_t streamId() const { return u32At(12); }
    uint32_t streamType() const { return u32At(16); }
    uint32_t n0() const { return u32At(20); }
    const char* name() const { return getCStr(1, "UNKNOWN"); }
};

// Entries 14 conference id, 1 stream name, 13 reason.
class StrmDeclined : public KVPacket {
public:
    StrmDeclined(Incoming, uint32_t bodySize) : KVPacket(Type::StrmDeclined, bodySize, 0) {}
    StrmDeclined(uint32_t conferenceId, const std::string& name, const std::string& reason);
    uint32_t conferenceId() const { return getUInt32(14, 0); }
    const char* name() const { return getCStr(1, "UNKNOWN"); }
    const char* reason() const { return getCStr(13, "UNKNOWN"); }
};

// +8 reporting node, +12 peer node, +16 i32 balance, +20 u16 connected, +22 min, +26 avg,
// +30 max round-trip ms (0xFFFFFFFF without a connection; not 4-byte aligned).
class N2NInfo : public BasePacket {
public:
    static constexpr uint32_t kBody = 26;
    N2NInfo() : BasePacket(Type::N2NInfo, kBody) {}
    N2NInfo(uint32_t reporter, uint32_t peer, int32_t balance, bool connected, uint32_t minRtt, uint32_t avgRtt,
            uint32_t maxRtt)
        : N2NInfo()
    {
        setU32At(8, reporter);
        setU32At(12, peer);
        setI32At(16, balance);
        setU16At(20, connected ? 1 : 0);
        setU32At(22, minRtt);
        setU32At(26, avgRtt);
        setU32At(30, maxRtt);
    }
    uint32_t reporter() const { return u32At(8); }
    uint32_t peer() const { return u32At(12); }
    int32_t balance() const { return i32At(16); }
    bool connected() const { return u16At(20) != 0; }
    uint32_t minRtt() const { return u32At(22); }
    uint32_t avgRtt() const { return u32At(26); }
    uint32_t maxRtt() const { return u32At(30); }
};

// +8 IPv4 address.
class ClientIP : public BasePacket {
public:
    static constexpr uint32_t kBody = 4;
    ClientIP() : BasePacket(Type::ClientIP, kBody) {}
    explicit ClientIP(uint32_t ipv4) : ClientIP() { setU32At(8, ipv4); }
    uint32_t ipv4() const { return u32At(8); }
};

} // namespace DP::Packets
