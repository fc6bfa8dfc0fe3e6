/*
 * Patches header fields in raw packet bytes and rebuilds packet objects from received bytes,
 * header first and then the rest by copy.
 */
#include "DevService/Chat/Wire.h"

namespace DevService::Chat::Wire {

std::string onChannel(std::string raw, uint32_t channel)
{
    // Byte 7 is the top byte of the little-endian flags word at offset 4, the one channel() reads
    // by shifting 24.
    if (raw.size() >= 8) raw[7] = static_cast<char>(channel);
    return raw;
}

std::string asResponse(std::string raw, const std::string& req, bool final)
{
    uint32_t word = flagsWord(raw) & UCP::PKT::BasePacket::FlagMask;
    word |= UCP::PKT::BasePacket::Response | (final ? UCP::PKT::BasePacket::Final : 0u);
    // Bits outside FlagMask come from the request alone; raw's own were masked off above.
    word |= flagsWord(req) & ~uint32_t(UCP::PKT::BasePacket::FlagMask);
    const uint32_t rid = requestId(req);
    std::memcpy(&raw[4], &word, 4);
    std::memcpy(&raw[12], &rid, 4);
    return raw;
}

std::unique_ptr<UCP::PKT::KVPacket> readKV(const std::string& bytes, uint32_t fixedSize)
{
    const auto* h = reinterpret_cast<const uint8_t*>(bytes.data());
    auto p = std::make_unique<UCP::PKT::KVPacket>(UCP::PKT::fromHeader, h, fixedSize, 128);
    // bytes must hold a whole header, as this unsigned length would wrap otherwise.
    std::memcpy(p->data() + kHeaderSize, bytes.data() + kHeaderSize, bytes.size() - kHeaderSize);
    return p;
}

std::unique_ptr<UCP::PKT::AMessage> readMessage(const std::string& bytes)
{
    const auto* h = reinterpret_cast<const uint8_t*>(bytes.data());
    auto p = std::make_unique<UCP::PKT::AMessage>(UCP::PKT::fromHeader, h);
    std::memcpy(p->data() + kHeaderSize, bytes.data() + kHeaderSize, bytes.size() - kHeaderSize);
    return p;
}

} // namespace DevService::Chat::Wire
