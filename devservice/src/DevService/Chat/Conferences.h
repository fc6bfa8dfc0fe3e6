#pragma once
// DevService::Chat::Conferences: a member's conference subscriptions (CnfSubscription: the call
// id, join 1 or leave 0). The server keeps who is joined to each call; a subscription sent as a
// request is answered with an Ok that names the call (entry 4) and the chat (22). A call id of 0,
// another join value or a chat the sender is not a member of is refused. Handlers on the server's
// I/O thread; joined() from any thread.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace DevService::Chat {

class Connection;
class Module;

class Conferences {
public:
    explicit Conferences(Module& module);

    void onSubscription(Connection& c, const std::string& request);
    // The users joined to the call, ascending.
    std::vector<uint64_t> joined(uint64_t callId);

private:
    Module& m;
    std::map<uint64_t, std::set<uint64_t>> m_joined; // call id → users
};

} // namespace DevService::Chat
