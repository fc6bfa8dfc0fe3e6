#pragma once
// DevService::Chat::Resolve: the resolve area of the chat server. A ResolveRequest names users
// (key 65) and chats (key 22), one group each; the Ok answer holds one group per object asked, in
// the order asked: a known user with its names and profile values, a roster group of the caller
// asked as a user with its group id, any other id alone, and each chat of which the caller is a
// member with its values, members, guests and properties (other chats are left out). Knobs leave
// objects out or refuse requests. Knobs from any thread; handlers on the server's I/O thread.
#include "DevService/Chat/ObjectStore.h"
#include "UCP/ChatID.h"

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace UCP::PKT {
class KVPacket;
}

namespace DevService::Chat {

class Connection;
class Module;
struct User;

class Resolve {
public:
    // Most objects one request may name.
    static constexpr size_t kMaxObjects = 1000;

    explicit Resolve(Module& module);

    // Knobs.
    void leaveOut(std::vector<uint64_t> users, std::vector<UCP::ChatID> chats); // until changed
    void failNext(int count, uint32_t code, std::string text);
    void setChatExtras(const UCP::ChatID& chat, const ChatExtras& extras);
    void addGuest(const UCP::ChatID& chat, const Guest& guest);

    // I/O thread.
    void onRequest(Connection& c, const std::string& request);
    // A user's entries after its id: names, phone, profile and the profile values.
    static void writeUser(UCP::PKT::KVPacket& p, const User& u, const UserExtras& x);

private:
    struct Asked {
        std::vector<std::pair<bool, uint64_t>> order; // (is chat, user id or index into chats)
        std::vector<UCP::ChatID> chats;
    };
    static Asked read(const std::string& request);
    void addUser(UCP::PKT::KVPacket& p, uint64_t id, uint64_t caller);
    void addChat(UCP::PKT::KVPacket& p, const UCP::ChatID& id, uint64_t caller);
    uint32_t chatIndex(const UCP::ChatID& chat);

    Module& m;
    // Knob state (I/O thread).
    std::set<uint64_t> m_leaveUsers;
    std::set<std::pair<uint64_t, uint64_t>> m_leaveChats;
    int m_fail = 0;
    uint32_t m_failCode = 0;
    std::string m_failText;
};

} // namespace DevService::Chat
