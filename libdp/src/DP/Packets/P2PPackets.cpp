/*
 * Builds the peer-to-peer packets in two ways. The Incoming constructors size a packet for a
 * received body and refuse one too short for its fixed fields; the others write the fields at
 * their frame offsets and put the payload behind them. Packets with a key/value area add their
 * entries through KVPacket.
 */
#include "DP/Packets/P2PPackets.h"

#include "Exception.h"

namespace DP::Packets {

namespace {

// The body length of a frame checked against the smallest frame of its type.
uint32_t checkedBody(uint32_t bodySize, uint32_t minFrame, const char* format)
{
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // Widened to 64 bits so that a bodySize near the 32-bit limit cannot wrap and pass the test.
    if (uint64_t(bodySize) + BasePacket::kHeaderSize < minFrame)
        throwExceptionf(format, bodySize + BasePacket::kHeaderSize);
#pragma GCC diagnostic pop
    return bodySize;
}

} // namespace

P2PHandshake::P2PHandshake(uint32_t type, uint32_t dstDid, uint32_t dstKey, uint32_t srcDid, uint32_t srcKey)
    : BasePacket(type, kBody)
{
    setU32At(8, Type::kProtocolVersion);
    setU32At(12, dstDid);
    setU32At(16, dstKey);
    setU32At(20, srcDid);
    setU32At(24, srcKey);
}

P2PStrmData::P2PStrmData(Incoming, uint32_t bodySize)
    : BasePacket(Type::P2PStrmData, checkedBody(bodySize, 24, "Incorrect size (%u) for P2PStrmData packet"), kMin)
{}

P2PStrmData::P2PStrmData(uint32_t conferenceId, uint32_t streamId, uint16_t kind, uint32_t index, const void* payload,
                         uint32_t payloadSize)
    : BasePacket(Type::P2PStrmData, kMin + payloadSize, kMin)
{
    setIds(conferenceId, streamId);
    setKind(kind);
    setIndex(index);
    // With a null payload the room is still reserved, for the caller to fill; QVBlocks starts its
    // packets this way.
    if (payload && payloadSize) std::memcpy(data() + kPayload, payload, payloadSize);
}

P2PStrmStat::P2PStrmStat(uint32_t conferenceId, uint32_t streamId, uint32_t delay)
    : KVPacket(Type::P2PStrmStat, kFixed + 8, kFixed)
{
    // The 8 extra body bytes match one UINT32 entry, 4 for the key and 4 for the value. Cutting
    // back makes the first appended entry start at +20, right after the delay.
    cutToFixed();
    setU32At(8, conferenceId);
    setU32At(12, streamId);
    setU32At(16, delay);
    sendFlags = BUF_NODELAY;
}

P2PNodeData::P2PNodeData(Incoming, uint32_t bodySize)
    : BasePacket(Type::P2PNodeData, checkedBody(bodySize, 24, "Incorrect size (%u) for P2PNodeData packet"), kMin)
{}

P2PNodeData::P2PNodeData(uint32_t conferenceId, uint32_t sender, uint32_t addressed, const void* payload, uint32_t size)
    : BasePacket(Type::P2PNodeData, kMin + size, kMin)
{
    setU32At(8, conferenceId);
    setU32At(12, sender);
    setU32At(16, addressed);
    if (payload && size) std::memcpy(data() + kPayload, payload, size);
    sendFlags = BUF_NODELAY;
}

P2PDCNodeData::P2PDCNodeData(Incoming, uint32_t bodySize)
    : KVPacket(Type::P2PDCNodeData, checkedBody(bodySize, 12, "Incorrect size (%u) for P2PDCNodeData packet"), kFixed)
{}

P2PDCNodeData::P2PDCNodeData(uint32_t conferenceId, const std::string& sender, const std::string& addressed,
                             const void* payload, uint32_t size)
    : KVPacket(Type::P2PDCNodeData, kFixed, kFixed)
{
    setU32At(8, conferenceId);
    // The body was created with the fixed part only, so entries can be appended without
    // cutToFixed(). Names travel as C strings and end at their first zero byte.
    addCStr(16, sender);
    addCStr(17, addressed);
    addBinary(18, size, payload);
    sendFlags = BUF_NODELAY;
}

P2PStrmRData::P2PStrmRData(Incoming, uint32_t bodySize)
    : BasePacket(Type::P2PStrmRData, checkedBody(bodySize, 32, "Incorrect size (%u) for P2PStrmRData packet"), kMin)
{}

P2PStrmRData::P2PStrmRData(uint32_t value, uint32_t sid, const void* payload, uint32_t size)
    : BasePacket(Type::P2PStrmRData, kMin + size, kMin)
{
    setU32At(20, value);
    // The mask keeps bit 31 clear, so a new packet does not ask for an immediate acknowledgement:
    // sid 0x80000005 is stored as 5.
    setU32At(24, sid & kSidMask);
    if (payload && size) std::memcpy(data() + kPayload, payload, size);
}

void P2PStrmRData::setAckNow(bool on)
{
    // The bit on the wire and the local send flag change together; the data id and the other send
    // flags are left alone.
    const uint32_t w = u32At(24);
    setU32At(24, on ? (w | kAckNow) : (w & ~kAckNow));
    if (on)
        sendFlags |= BUF_NODELAY;
    else
        sendFlags &= ~uint32_t(BUF_NODELAY);
}

} // namespace DP::Packets
