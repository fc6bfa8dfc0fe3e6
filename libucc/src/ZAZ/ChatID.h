#pragma once
// ZAZ::ChatID and ZAZ::UserChatID: the 16-byte chat identifier with its text forms, and the chat
// identifier together with the user id of the session channel the chat lives in (the key of the
// chat manager). Plain values, copied freely.
#include "UCP/ChatID.h"
#include "Utils/StrSlice.h"

#include <cstdint>
#include <string>

// Log form of a chat key: "%c:%llX:%llX@%llu" with ZAZ_CHAT_ARGS(key).
#define ZAZ_CHAT_FMT "%c:%llX:%llX@%llu"
#define ZAZ_CHAT_ARGS(key)                                                                                             \
    (key).chatId.logKind(), static_cast<unsigned long long>((key).chatId.first),                                       \
        static_cast<unsigned long long>((key).chatId.second), static_cast<unsigned long long>((key).user)
// Log form of a chat id without its owner: "%c:%llX:%llX" with ZAZ_CHATID_ARGS(id).
#define ZAZ_CHATID_FMT "%c:%llX:%llX"
#define ZAZ_CHATID_ARGS(id)                                                                                            \
    (id).logKind(), static_cast<unsigned long long>((id).first), static_cast<unsigned long long>((id).second)

namespace ZAZ {

struct ChatID : UCP::ChatID {
    // Chat kinds below this first word are private chats.
    static constexpr uint64_t kRoomLimit = 0x1000000000000000ull;
    // The top four bits of the first word.
    enum Kind : uint32_t { PrivateKind = 0, GroupKind = 1, ChannelKind = 2, ConferenceKind = 3 };
    // The chat type the client model stores: the kind plus 1, Self for the zero id.
    enum Type : uint32_t { Self = 0, Private = 1, Group = 2, Channel = 3, Conference = 4 };

    constexpr ChatID() noexcept = default;
    constexpr ChatID(uint64_t first, uint64_t second) noexcept : UCP::ChatID{first, second} {}
    constexpr ChatID(const UCP::ChatID& id) noexcept : UCP::ChatID(id) {}

    // The private chat of two users: the smaller id (top four bits cleared), then the larger.
    static ChatID privateChat(uint64_t a, uint64_t b) noexcept;
    // The own self chat: the private chat of the user with itself.
    static ChatID selfChat(uint64_t user) noexcept { return privateChat(user, user); }

    // Self (0) for the zero id, else the kind plus 1 (1 to 16).
    constexpr uint32_t chatType() const noexcept { return isZero() ? Self : kind() + 1; }
    // Held by the conference chats list.
    constexpr bool isConference() const noexcept { return kind() == ConferenceKind; }

    // 'P' for a private chat, 'G' otherwise (the log form).
    constexpr char logKind() const noexcept { return first < kRoomLimit ? 'P' : 'G'; }
    // The 16 bytes in memory order as 32 upper-case hex digits.
    std::string toString() const;
    // Exactly 32 hex digits; anything else is logged and gives the zero identifier.
    static ChatID fromString(Utils::StrSlice text);
};

struct UserChatID {
    ChatID chatId;
    uint64_t user = 0;

    constexpr UserChatID() noexcept = default;
    constexpr UserChatID(const UCP::ChatID& id, uint64_t owner) noexcept : chatId(id), user(owner) {}

    // The 24 bytes in memory order as 48 upper-case hex digits.
    std::string toString() const;
    // Exactly 48 hex digits; anything else is logged and gives the zero key.
    static UserChatID fromString(Utils::StrSlice text);

    friend constexpr bool operator==(const UserChatID& a, const UserChatID& b) noexcept
    {
        return a.user == b.user && a.chatId.first == b.chatId.first && a.chatId.second == b.chatId.second;
    }
    // By user, then first, then second, all unsigned.
    friend constexpr bool operator<(const UserChatID& a, const UserChatID& b) noexcept
    {
        if (a.user != b.user) return a.user < b.user;
        if (a.chatId.first != b.chatId.first) return a.chatId.first < b.chatId.first;
        return a.chatId.second < b.chatId.second;
    }
};

static_assert(sizeof(ChatID) == 16);
static_assert(sizeof(UserChatID) == 24);

} // namespace ZAZ
