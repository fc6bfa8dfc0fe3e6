#include "DevService/Chat/Wire.h"

namespace DevService::Chat::Wire {

std::unique_ptr<UCP::PKT::KVPacket> readKV(const std::string& bytes, uint32_t fixedSize)
{
    const auto* h = reinterpret_cast<const uint8_t*>(bytes.data());
    auto p = std::make_unique<UCP::PKT::KVPacket>(UCP::PKT::fromHeader, h, fixedSize, 128);
    std::memcpy(p->data() + 16, bytes.data() + 16, bytes.size() - 16);
    return p;
}

std::unique_ptr<UCP::PKT::AMessage> readMessage(const std::string& bytes)
{
    const auto* h = reinterpret_cast<const uint8_t*>(bytes.data());
    auto p = std::make_unique<UCP::PKT::AMessage>(UCP::PKT::fromHeader, h);
    std::memcpy(p->data() + 16, bytes.data() + 16, bytes.size() - 16);
    return p;
}

} // namespace DevService::Chat::Wire
