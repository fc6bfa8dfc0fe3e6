#pragma once
// ZAZ::UI::ChatCreateInfo: what the UI gives to start a group chat or a broadcast channel.
#include "ZAZ/ChatID.h"
#include "ZAZ/UI/Chats/ChatProfile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ZAZ::UI {

struct ChatCreateInfo {
    std::vector<uint64_t> members;
    std::string title;
    ChatProfile profile;
    ZAZ::ChatID basePrivateChat;
    uint32_t type = ZAZ::ChatID::Group;
    uint32_t subType = 0;
    uint32_t globalFlags = 0;
};

} // namespace ZAZ::UI
