#pragma once
// DevService::Chat::Pushes: test calls that push chat events the service raises on its own: a
// message's delivery status (MessageDeliveryStatus), a chat's info change (ChatInfo: 1
// activated, 2 deactivated, 3 touched), a guest joining or leaving (GuestJoined) and the close of
// a chat (ObjectInfo kind 4, command 4). Each goes to the sessions of the users named (a chat's
// events to its members), on the channel where each session serves the user; each throws
// std::invalid_argument for an unknown chat or an out-of-range value. Callable from any thread.
#include "DevService/Chat/ObjectStore.h"
#include "UCP/ChatID.h"

#include <cstdint>
#include <string>

namespace DevService::Chat {

class Module;

class Pushes {
public:
    static constexpr uint16_t kChatKind = 4;
    static constexpr uint16_t kCloseChat = 4;

    explicit Pushes(Module& module);

    // To userId: the status of the message at messageStamp in chat (entries 69 and 70); gives the
    // status's own time stamp.
    uint64_t deliveryStatus(uint64_t userId, const UCP::ChatID& chat, uint64_t messageStamp, const std::string& status,
                            const std::string& text);
    // To userId: the chat's info changed (type 1 to 3).
    void chatInfo(uint64_t userId, const UCP::ChatID& chat, uint32_t type);
    // To every member of the chat: the guest joined (or left); gives the event's time stamp.
    uint64_t guest(const UCP::ChatID& chat, const Guest& guest, bool left);
    // To userId: the chat is closed.
    void closeChat(uint64_t userId, const UCP::ChatID& chat);

private:
    Module& m;
};

} // namespace DevService::Chat
