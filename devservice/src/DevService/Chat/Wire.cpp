#include "DevService/Chat/Wire.h"

namespace DevService::Chat::Wire {

uint32_t minLength(uint32_t type)
{
    switch (type) {
    case 3: return 48;   // Ping
    case 5: return 24;   // Login
    case 6: return 44;   // ClientStatus
    case 8: return 16;   // Bye
    case 9: return 48;   // SessionAttr
    case 12: return 64;  // PChatLaunch
    case 13: return 64;  // RoomLaunch
    case 14: return 80;  // RoomJoin
    case 15: return 80;  // RoomKick
    case 16: return 64;  // RoomLeave
    case 17: return 64;  // RoomUpdate
    case 18: case 19: case 20: case 22: case 28: return 96; // the chat-message family
    case 21: return 48;  // CnfSubscription
    case 24: return 32;  // HistoryRequest
    case 25: return 72;  // MessageReadStatus
    case 26: return 48;  // ResolveRequest
    case 27: return 40;  // UserData
    case 30: return 64;  // ChatConfig
    case 31: return 40;  // UserDevice
    case 35: return 32;  // LookupRequest
    case 36: return 48;  // ObjectInfo
    case 38: return 48;  // ContactCmd
    case 39: return 64;  // CallMessage
    case 40: return 48;  // PhoneCall
    case 41: return 24;  // APIRequest
    case 42: return 88;  // ShareHistory
    case 43: return 32;  // MeetingPacket
    case 44: return 48;  // EventPacket
    case 45: return 24;  // PNMPacket
    default: return 0;
    }
}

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
