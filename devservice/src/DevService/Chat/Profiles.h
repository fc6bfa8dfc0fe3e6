#pragma once
// DevService::Chat::Profiles: user profiles. An ObjectInfo request of object kind 1 with command
// 2 answers the user's information (kind 1 command 3) and subscribes the session, on the
// request's channel, to the user's changes; command 4 ends the subscription. A profile change
// is pushed to every session subscribed to the user or that resolved the user, and as a roster
// item to the users who share a roster group with the user and to the user's own sessions. Knobs from any thread; the rest on
// the server's I/O thread.
#include <cstdint>
#include <string>

namespace DevService::Chat {

class Connection;
class Module;
struct User;
struct UserExtras;

class Profiles {
public:
    static constexpr uint16_t kUserKind = 1;
    static constexpr uint16_t kSubscribe = 2;
    static constexpr uint16_t kInfo = 3;
    static constexpr uint16_t kUnsubscribe = 4;

    explicit Profiles(Module& module);

    // Stores the user's names (u.id names the user; its login is kept) and profile values, and
    // pushes them to the subscribers.
    void update(const User& u, const UserExtras& extras);
    // The user's profile lists also this number (ProfileNumbers::withNumber), pushed as update
    // does; false for an unknown user.
    bool addNumber(uint64_t userId, const std::string& e164, const std::string& name);

    void onObjectInfo(Connection& c, const std::string& request);
    // The session's subscriptions and resolved users on this channel end.
    void forget(Connection& c, uint32_t channel);

private:
    // The user's information as the session whose signed-in user is signedIn reads it.
    std::string info(const User& u, const UserExtras& x, uint64_t signedIn, uint64_t second);

    Module& m;
};

} // namespace DevService::Chat
