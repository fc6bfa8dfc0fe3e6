#pragma once
// ZAZ::UI::ChatCreateInfo: what the UI gives to start a group chat or a broadcast channel. The
// member set stands first, so the user-id set exports of the C interface work on it.
#include "ZAZ/UI/Chats/ChatProfile.h"

#include <cstdint>
#include <set>
#include <string>

namespace ZAZ::UI {

class AChat;

struct ChatCreateInfo {
    // Chat type and creation flag of a broadcast channel.
    static constexpr int32_t kBroadcastType = 3;
    static constexpr uint32_t kBroadcastFlag = 2;

    std::set<uint64_t> memberIds;
    // Replaces the profile's title when not empty.
    std::string title;
    ChatProfile profile;
    // The private chat the group grows from, or null.
    AChat* basePrivateChat = nullptr;
    int32_t chatType = 2;
    uint32_t infoValue = 0;
    uint32_t createFlags = 0;

    void setBroadcastChannel() noexcept
    {
        chatType = kBroadcastType;
        createFlags |= kBroadcastFlag;
    }
};

} // namespace ZAZ::UI
