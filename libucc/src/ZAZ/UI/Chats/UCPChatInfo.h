#pragma once
// ZAZ::UI::UCPChatInfo: the chat info filled from the service's resolve replies; the kind follows
// from the chat id (0 for the zero id, else the top four bits of the first word plus one).
#include "ZAZ/UI/Chats/AChatInfo.h"

#include <cstdint>

namespace ZAZ::UI {

class UCPChatInfo : public AChatInfo {
public:
    explicit UCPChatInfo(const ZAZ::UserChatID& chat) : AChatInfo(chat, kindOf(chat.chatId)) {}
    UCPChatInfo(const ZAZ::UserChatID& chat, uint32_t chatKind) : AChatInfo(chat, chatKind) {}

    // Applies a received chat entry (written with the resolver).
    void applyInfo(const ChatEntry& entry, Resolver& resolver, uint64_t activityTime);

    static uint32_t kindOf(const ZAZ::ChatID& id) noexcept
    {
        if (id.first == 0 && id.second == 0) return 0;
        return static_cast<uint32_t>(id.first >> 60) + 1;
    }
};

} // namespace ZAZ::UI
