#pragma once
// The peer-to-peer packets between nodes. Offsets count from the first byte of the frame. Most
// carry the conference id at +8 and the stream id at +12.
#include "DP/Packets/BasePacket.h"
#include "DP/Packets/KVPacket.h"
#include "DP/Packets/Types.h"

#include <string>

namespace DP::Packets {

// P2PHello and P2PWelcome: +8 version, +12 DID and +16 KEY of the addressed node, +20 DID and
// +24 KEY of the sender.
class P2PHandshake : public BasePacket {
public:
    static constexpr uint32_t kBody = 20;
    explicit P2PHandshake(uint32_t type) : BasePacket(type, kBody) {}
    P2PHandshake(uint32_t type, uint32_t dstDid, uint32_t dstKey, uint32_t srcDid, uint32_t srcKey);
    uint32_t version() const { return u32At(8); }
    uint32_t dstDid() const { return u32At(12); }
    uint32_t dstKey() const { return u32At(16); }
    uint32_t srcDid() const { return u32At(20); }
    uint32_t srcKey() const { return u32At(24); }
};

class P2PHello : public P2PHandshake {
public:
    P2PHello() : P2PHandshake(Type::P2PHello) {}
    P2PHello(uint32_t dstDid, uint32_t dstKey, uint32_t srcDid, uint32_t srcKey)
        : P2PHandshake(Type::P2PHello, dstDid, dstKey, srcDid, srcKey)
    {}
};

class P2PWelcome : public P2PHandshake {
public:
    P2PWelcome() : P2PHandshake(Type::P2PWelcome) {}
    P2PWelcome(uint32_t dstDid, uint32_t dstKey, uint32_t srcDid, uint32_t srcKey)
        : P2PHandshake(Type::P2PWelcome, dstDid, dstKey, srcDid, srcKey)
    {}
};

// A fixed packet whose body starts with the conference id and the stream id.
class StreamPacket : public BasePacket {
public:
    StreamPacket(uint32_t type, uint32_t body) : BasePacket(type, body) {}
    StreamPacket(uint32_t type, uint32_t body, uint32_t conferenceId, uint32_t streamId, uint32_t flags)
        : BasePacket(type, body)
    {
        setU32At(8, conferenceId);
        setU32At(12, streamId);
        sendFlags = flags;
    }
    uint32_t conferenceId() const { return u32At(8); }
    uint32_t streamId() const { return u32At(12); }
};

// +8 conference, +12 stream, +16 u16 kind, +18 u16 block count (kinds 8, 9), +20 data index, +24 payload.
class P2PStrmData : public BasePacket {
public:
    static constexpr uint32_t kMin = 16;
    static constexpr uint32_t kPayload = 24;
    // Throws "Incorrect size (%u) for P2PStrmData packet" below 24 frame bytes.
    P2PStrmData(Incoming, uint32_t bodySize);
    // payloadSize bytes of payload (copied from payload when given).
    P2PStrmData(uint32_t conferenceId, uint32_t streamId, uint16_t kind, uint32_t index, const void* payload,
                uint32_t payloadSize);
    uint32_t conferenceId() const { return u32At(8); }
    uint32_t streamId() const { return u32At(12); }
    uint16_t kind() const { return u16At(16); }
    uint16_t blockCount() const { return u16At(18); }
    uint32_t index() const { return u32At(20); }
    void setIds(uint32_t conferenceId, uint32_t streamId)
    {
        setU32At(8, conferenceId);
        setU32At(12, streamId);
    }
    void setKind(uint16_t k) { setU16At(16, k); }
    void setBlockCount(uint16_t n) { setU16At(18, n); }
    void setIndex(uint32_t i) { setU32At(20, i); }
    const uint8_t* payload() const { return data() + kPayload; }
    uint32_t payloadSize() const { return size() - kPayload; }

    // Millisecond clock when the packet arrived (0: not a received frame end); not on the wire.
    uint32_t receiveTime = 0;
};

// +16 the index to start from.
class P2PStrmSubscribe : public StreamPacket {
public:
    static constexpr uint32_t kBody = 12;
    P2PStrmSubscribe() : StreamPacket(Type::P2PStrmSubscribe, kBody) {}
    P2PStrmSubscribe(uint32_t conferenceId, uint32_t streamId, uint32_t fromIndex)
        : StreamPacket(Type::P2PStrmSubscribe, kBody, conferenceId, streamId, BUF_NODELAY)
    {
        setU32At(16, fromIndex);
    }
    uint32_t fromIndex() const { return u32At(16); }
};

class P2PStrmUnSubscribe : public StreamPacket {
public:
    static constexpr uint32_t kBody = 8;
    P2PStrmUnSubscribe() : StreamPacket(Type::P2PStrmUnSubscribe, kBody) {}
    P2PStrmUnSubscribe(uint32_t conferenceId, uint32_t streamId)
        : StreamPacket(Type::P2PStrmUnSubscribe, kBody, conferenceId, streamId, BUF_NODELAY)
    {}
};

// +16 first index the subscriber gets (0xFFFFFFFF until filled), +20 i32 seeder level, +24 delay.
class P2PStrmSubscribed : public StreamPacket {
public:
    static constexpr uint32_t kBody = 20;
    P2PStrmSubscribed() : StreamPacket(Type::P2PStrmSubscribed, kBody) {}
    P2PStrmSubscribed(uint32_t conferenceId, uint32_t streamId, uint32_t firstIndex, int32_t level, uint32_t delay)
        : StreamPacket(Type::P2PStrmSubscribed, kBody, conferenceId, streamId, BUF_NODELAY)
    {
        setU32At(16, firstIndex);
        setI32At(20, level);
        setU32At(24, delay);
    }
    uint32_t firstIndex() const { return u32At(16); }
    void setFirstIndex(uint32_t i) { setU32At(16, i); }
    int32_t level() const { return i32At(20); }
    uint32_t delay() const { return u32At(24); }
};

// +16 acknowledged index.
class P2PStrmDataAck : public StreamPacket {
public:
    static constexpr uint32_t kBody = 12;
    P2PStrmDataAck() : StreamPacket(Type::P2PStrmDataAck, kBody) {}
    P2PStrmDataAck(uint32_t conferenceId, uint32_t streamId, uint32_t index)
        : StreamPacket(Type::P2PStrmDataAck, kBody, conferenceId, streamId, BUF_NODELAY)
    {
        setU32At(16, index);
    }
    uint32_t index() const { return u32At(16); }
};

// +16 decline reason.
class P2PStrmDecline : public StreamPacket {
public:
    static constexpr uint32_t kBody = 12;
    P2PStrmDecline() : StreamPacket(Type::P2PStrmDecline, kBody) {}
    P2PStrmDecline(uint32_t conferenceId, uint32_t streamId, uint32_t reason)
        : StreamPacket(Type::P2PStrmDecline, kBody, conferenceId, streamId, 0)
    {
        setU32At(16, reason);
    }
    uint32_t reason() const { return u32At(16); }
};

// P2PStrmPing and P2PStrmPong: +16 the seeder's millisecond time of the frame measured.
class P2PStrmPing : public StreamPacket {
public:
    static constexpr uint32_t kBody = 12;
    P2PStrmPing() : StreamPacket(Type::P2PStrmPing, kBody) {}
    P2PStrmPing(uint32_t conferenceId, uint32_t streamId, uint32_t time)
        : StreamPacket(Type::P2PStrmPing, kBody, conferenceId, streamId, BUF_NODELAY)
    {
        setU32At(16, time);
    }
    uint32_t time() const { return u32At(16); }
};

class P2PStrmPong : public StreamPacket {
public:
    static constexpr uint32_t kBody = 12;
    P2PStrmPong() : StreamPacket(Type::P2PStrmPong, kBody) {}
    P2PStrmPong(uint32_t conferenceId, uint32_t streamId, uint32_t time)
        : StreamPacket(Type::P2PStrmPong, kBody, conferenceId, streamId, BUF_NODELAY)
    {
        setU32At(16, time);
    }
    uint32_t time() const { return u32At(16); }
};

// +8 conference, +12 stream, +16 measured delay ms. Entry 0x10001 UINT32 frames skipped.
class P2PStrmStat : public KVPacket {
public:
    static constexpr uint32_t kFixed = 12;
    static constexpr uint32_t kSkippedFrames = 0x10001;
    P2PStrmStat(Incoming, uint32_t bodySize) : KVPacket(Type::P2PStrmStat, bodySize, kFixed) {}
    P2PStrmStat(uint32_t conferenceId, uint32_t streamId, uint32_t delay);
    uint32_t conferenceId() const { return u32At(8); }
    uint32_t streamId() const { return u32At(12); }
    uint32_t delay() const { return u32At(16); }
};

// +8 the sender's limit value.
class P2PLimitsInfo : public BasePacket {
public:
    static constexpr uint32_t kBody = 4;
    P2PLimitsInfo() : BasePacket(Type::P2PLimitsInfo, kBody) {}
    explicit P2PLimitsInfo(uint32_t limit) : P2PLimitsInfo() { setU32At(8, limit); }
    uint32_t limit() const { return u32At(8); }
};

// +8 conference, +12 sender node, +16 addressed node, +20 0, +24 application payload.
class P2PNodeData : public BasePacket {
public:
    static constexpr uint32_t kMin = 16;
    static constexpr uint32_t kPayload = 24;
    // Throws "Incorrect size (%u) for P2PNodeData packet" below 24 frame bytes.
    P2PNodeData(Incoming, uint32_t bodySize);
    P2PNodeData(uint32_t conferenceId, uint32_t sender, uint32_t addressed, const void* payload, uint32_t size);
    uint32_t conferenceId() const { return u32At(8); }
    uint32_t sender() const { return u32At(12); }
    uint32_t addressed() const { return u32At(16); }
    const uint8_t* payload() const { return data() + kPayload; }
    uint32_t payloadSize() const { return size() - kPayload; }
};

// +8 conference. Entries 16 sender's short name, 17 addressed node's name, 18 BIN payload.
class P2PDCNodeData : public KVPacket {
public:
    static constexpr uint32_t kFixed = 4;
    // Throws "Incorrect size (%u) for P2PDCNodeData packet" below 12 frame bytes.
    P2PDCNodeData(Incoming, uint32_t bodySize);
    P2PDCNodeData(uint32_t conferenceId, const std::string& sender, const std::string& addressed, const void* payload,
                  uint32_t size);
    uint32_t conferenceId() const { return u32At(8); }
};

// +8 conference, +12 stream, +16 sender node, +20 application value, +24 bits 0-27 data id and
// bit 31 acknowledge at once, +28 sequence index (from 1), +32 payload.
class P2PStrmRData : public BasePacket {
public:
    static constexpr uint32_t kMin = 24;
    static constexpr uint32_t kPayload = 32;
    static constexpr uint32_t kAckNow = 0x80000000u;
    static constexpr uint32_t kSidMask = 0x0FFFFFFFu;
    // Throws "Incorrect size (%u) for P2PStrmRData packet" below 32 frame bytes.
    P2PStrmRData(Incoming, uint32_t bodySize);
    P2PStrmRData(uint32_t value, uint32_t sid, const void* payload, uint32_t size);
    uint32_t conferenceId() const { return u32At(8); }
    uint32_t streamId() const { return u32At(12); }
    uint32_t sender() const { return u32At(16); }
    uint32_t value() const { return u32At(20); }
    uint32_t sid() const { return u32At(24) & kSidMask; }
    bool ackNow() const { return (u32At(24) & kAckNow) != 0; }
    uint32_t seqIndex() const { return u32At(28); }
    void setRoute(uint32_t conferenceId, uint32_t streamId, uint32_t sender)
    {
        setU32At(8, conferenceId);
        setU32At(12, streamId);
        setU32At(16, sender);
    }
    void setAckNow(bool on);
    void setSeqIndex(uint32_t i) { setU32At(28, i); }
    const uint8_t* payload() const { return data() + kPayload; }
    uint32_t payloadSize() const { return size() - kPayload; }
};

// +8 conference, +12 stream, +16 node id of the data's sender, +20 0, +24 acknowledged index.
class P2PStrmRDataAck : public StreamPacket {
public:
    static constexpr uint32_t kBody = 20;
    P2PStrmRDataAck() : StreamPacket(Type::P2PStrmRDataAck, kBody) {}
    P2PStrmRDataAck(uint32_t conferenceId, uint32_t streamId, uint32_t sender, uint32_t index)
        : StreamPacket(Type::P2PStrmRDataAck, kBody, conferenceId, streamId, 0)
    {
        setU32At(16, sender);
        setU32At(24, index);
    }
    uint32_t sender() const { return u32At(16); }
    uint32_t index() const { return u32At(24); }
};

} // namespace DP::Packets
