#pragma once
// DevService::Chat::ChatStore: the chat server's tables in the service's SQLite store: users with
// hashed tokens, chats (private and rooms) with their members, messages and user data. Every
// statement binds its values. Thread: the server's I/O thread only.
#include "DevService/Store.h"
#include "UCP/ChatID.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace DevService::Chat {

struct User {
    uint64_t id = 0;
    std::string login, displayName, firstName, lastName, phone, email;
};

struct ChatRow {
    uint32_t index = 0; // the chat index given to clients
    UCP::ChatID id;
    std::string subject, info, text;
    uint64_t version = 0;
    uint64_t value = 0;
    uint64_t lastStamp = 0; // time stamp of the last message or change
};

struct Member {
    uint64_t userId = 0;
    uint64_t joined = 0;    // time stamp of the join
    uint64_t readStamp = 0; // last message read
    bool hidden = false;    // dropped from the member's list of chats
};

// One member's reaction to a message (an emoji code of the clients' set).
struct Reaction {
    uint64_t userId = 0;
    uint32_t code = 0;
};

struct Message {
    uint64_t stamp = 0;
    uint64_t sender = 0;
    uint64_t peerValue = 0;
    uint64_t stamp2 = 0;
    uint32_t flags = 0;  // header flags kept with the message (peer, sender marker)
    std::string body;    // entry 15, for search
    std::string entries; // the record's entries as sent
};

// A membership change of a room, kept for history answers: the event packet as sent.
struct RoomEvent {
    uint64_t stamp = 0;
    std::string packet;
};

class ChatStore {
public:
    explicit ChatStore(Store& store);

    // Users.
    uint64_t addUser(const User& user, const std::string& token); // id 0: the next free one
    void setToken(uint64_t userId, const std::string& token);
    void updateUser(const User& user); // names, phone and e-mail of user.id
    std::optional<User> userByLogin(const std::string& login);
    std::optional<User> userById(uint64_t id);
    std::optional<User> userByPhoneDigits(const std::string& digits);
    // Up to limit users whose display name holds text, ignoring the case of ASCII letters.
    std::vector<User> usersNamed(const std::string& text, size_t limit);
    // The user when the token matches the stored hash.
    std::optional<User> checkLogin(const std::string& login, const std::string& token);

    // Chats.
    std::optional<ChatRow> chat(const UCP::ChatID& id);
    std::optional<ChatRow> chatByIndex(uint32_t index);
    ChatRow createChat(const UCP::ChatID& id, uint64_t stamp);
    void saveRoom(const ChatRow& row); // subject, info, text, version, value, last stamp
    void touch(uint32_t index, uint64_t stamp);
    uint64_t nextRoomSerial();
    std::vector<Member> members(uint32_t index);
    std::optional<Member> member(uint32_t index, uint64_t userId);
    void addMember(uint32_t index, uint64_t userId, uint64_t joined);
    void removeMember(uint32_t index, uint64_t userId);
    void setRead(uint32_t index, uint64_t userId, uint64_t stamp);
    void setJoined(uint32_t index, uint64_t userId, uint64_t joined);
    void setHidden(uint32_t index, uint64_t userId, bool hidden);
    // The user's chats, newest activity first; only those whose last stamp is below before (0:
    // any); private or rooms only when kind is 1 or 2.
    std::vector<ChatRow> chatsOf(uint64_t userId, uint64_t before, uint32_t limit, uint32_t kind);

    // Messages.
    void addMessage(uint32_t index, const Message& m);
    std::optional<Message> message(uint32_t index, uint64_t stamp);
    bool removeMessage(uint32_t index, uint64_t stamp);
    // Up to limit messages before from (0: the newest) or after it when newer; ascending order.
    std::vector<Message> page(uint32_t index, uint64_t from, uint32_t limit, bool newer);
    std::vector<Message> since(uint32_t index, uint64_t from, uint32_t limit);
    uint64_t lastStamp();

    // Room events, for history answers.
    void addEvent(uint32_t index, uint64_t stamp, const std::string& packet);
    // Events with after < stamp <= upTo (upTo 0: no upper bound), ascending.
    std::vector<RoomEvent> events(uint32_t index, uint64_t after, uint64_t upTo);

    // Account user data (by reference id) and message user data.
    void putUserData(uint64_t userId, uint32_t refId, uint64_t value, const std::string& payload);
    struct UserData {
        uint32_t refId = 0;
        uint64_t value = 0;
        std::string payload;
    };
    std::vector<UserData> userData(uint64_t userId);
    void putMessageUserData(uint32_t index, uint64_t stamp, uint64_t userId, const std::string& text);
    // The user's own user data of the message (empty when none).
    std::string messageUserData(uint32_t index, uint64_t stamp, uint64_t userId);

    // Reactions, one per member and message (code 0 removes it); in the order first given.
    void setReaction(uint32_t index, uint64_t stamp, uint64_t userId, uint32_t code);
    std::vector<Reaction> reactions(uint32_t index, uint64_t stamp);
    // Admins of a room: its starter, and whom a test names.
    void setAdmin(uint32_t index, uint64_t userId, bool admin);
    bool isAdmin(uint32_t index, uint64_t userId);

    // Runs fn inside one transaction of the store.
    void transaction(const std::function<void()>& fn) { m_store.transaction(fn); }

    static std::string tokenHash(const std::string& token);

private:
    static Message messageFrom(const Store::Row& r);
    Store& m_store;
};

} // namespace DevService::Chat
