#pragma once
// ZAZ::GroupChat: the handle of a room, with the room requests.
#include "ZAZ/BaseChat.h"

#include <optional>
#include <string>

namespace ZAZ {

class GroupChatImpl;

class GroupChat : public BaseChat {
public:
    explicit GroupChat(GroupChatImpl* chat);

    uint32_t join(uint64_t user);
    uint32_t kick(uint64_t user);
    uint32_t leave();
    uint32_t setSubject(const std::string& subject, const std::optional<std::string>& info = std::nullopt);
    uint32_t shareHistory(uint64_t user);

private:
    GroupChatImpl* room() const;
};

} // namespace ZAZ
