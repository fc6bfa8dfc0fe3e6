#pragma once
// DevService::Chat::Presence: the presence area of the chat server. A session's status report is
// kept per (user, location), the location being the session, and forwarded to the sessions of
// every user whose roster holds the sender; when the session ends (or a persona's channel is
// released) its locations go offline for them. A session that fetches its roster gets the kept
// statuses of the roster's users. Thread: the server's I/O thread.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace DevService::Chat {

class Connection;
class Module;

class Presence {
public:
    explicit Presence(Module& module);

    void onStatus(Connection& c, const std::string& packet);
    void onSessionEnded(Connection& c);
    void onIdentityGone(Connection& c, uint64_t userId);
    // Sends c the kept statuses of these users, on the channel given.
    void sendKnown(Connection& c, const std::vector<uint64_t>& users, uint32_t channel);
    // Number of locations kept for the user (any thread).
    size_t locations(uint64_t userId);

private:
    void offline(uint64_t userId, uint32_t location);

    Module& m;
    // (user, location) → the status packet as forwarded.
    std::map<std::pair<uint64_t, uint32_t>, std::string> m_status;
};

} // namespace DevService::Chat
