#pragma once
// ZAZ::UxChatCreateInfo: what the UI fills to start a group chat or a broadcast channel.
#include "ZAZ/UI/Chats/ChatCreateInfo.h"

#include <cstdint>
#include <set>
#include <string>

namespace ZAZ {

namespace UI {
class AChat;
}

struct UxChatCreateInfo {
    // Chat type and creation flag of a broadcast channel.
    static constexpr int32_t kBroadcastType = 3;
    static constexpr uint32_t kBroadcastFlag = 2;

    std::set<uint64_t> memberIds;
    std::string title;
    UI::ChatProfile profile;
    UI::AChat* basePrivateChat = nullptr;
    int32_t chatType = 2;
    uint32_t infoValue = 0;
    uint32_t createFlags = 0;

    void setBroadcastChannel() noexcept
    {
        chatType = kBroadcastType;
        createFlags |= kBroadcastFlag;
    }
    // The model's record of this one.
    UI::ChatCreateInfo toModel() const;
};

} // namespace ZAZ
