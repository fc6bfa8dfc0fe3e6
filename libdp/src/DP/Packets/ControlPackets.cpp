#include "DP/Packets/ControlPackets.h"

#include "Exception.h"

namespace DP::Packets {

TextPacket::TextPacket(uint32_t type, uint32_t fixedBody, const std::string& text)
    : BasePacket(type, fixedBody + static_cast<uint32_t>(text.size()) + 1, fixedBody + 1), m_fixed(fixedBody)
{
    std::memcpy(data() + kHeaderSize + fixedBody, text.c_str(), text.size() + 1);
}

TextPacket::TextPacket(Incoming, uint32_t type, uint32_t bodySize, uint32_t fixedBody, const char* verifyText)
    : BasePacket(type, bodySize, fixedBody + 1), m_fixed(fixedBody), m_verifyText(verifyText)
{}

void TextPacket::verifyPacket() const
{
    BasePacket::verifyPacket();
    if (data()[size() - 1] != 0)
        throwException(m_verifyText ? m_verifyText : "TextPacket::verifyPacket() - last byte must be 0x00");
}

Hello::Hello(uint32_t nodeFlags, uint32_t localIPv4, uint16_t p2pPort) : KVPacket(Type::Hello, kCapacity, kFixed)
{
    cutToFixed();
    setU32At(8, Type::kProtocolVersion);
    setU32At(12, nodeFlags);
    setU32At(16, localIPv4);
    setU16At(20, p2pPort);
}

NodeInfo::NodeInfo(uint32_t nodeId, uint32_t conferenceId) : KVPacket(Type::NodeInfo, 128, kFixed)
{
    cutToFixed();
    setU32At(8, nodeId);
    setU32At(12, conferenceId);
}

HelloDeclined::HelloDeclined(const std::string& reason) : KVPacket(Type::HelloDeclined, 0, 0)
{
    addCStr(13, reason);
    sendFlags = BUF_CLOSE_AFTER_SEND;
}

CnfDeclined::CnfDeclined(const std::string& name, const std::string& reason) : KVPacket(Type::CnfDeclined, 0, 0)
{
    addCStr(1, name);
    addCStr(13, reason);
}

StrmInfo::StrmInfo(uint32_t conferenceId, uint32_t streamId, uint32_t streamType, uint32_t n0)
    : KVPacket(Type::StrmInfo, 128, kFixed)
{
    cutToFixed();
    setU32At(8, conferenceId);
    setU32At(12, streamId);
    setU32At(16, streamType);
    setU32At(20, n0);
}

StrmDeclined::StrmDeclined(uint32_t conferenceId, const std::string& name, const std::string& reason)
    : KVPacket(Type::StrmDeclined, 0, 0)
{
    addUInt32(14, conferenceId);
    addCStr(1, name);
    addCStr(13, reason);
}

} // namespace DP::Packets
