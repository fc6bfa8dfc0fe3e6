#pragma once
// DevService::Chat::SubChannels: further identities of a user's sessions. A test call gives the
// user a persona on channel n: each of the user's sessions gets SubChannel command 1 (with the
// channel's token), then the session-ready object on channel n; requests on n act as the persona
// and what goes to the persona reaches the session on n, until command 2 releases the channel.
// Every login gets the session-ready object on channel 0, then the user's channels again. Knobs
// from any thread; the rest on the server's I/O thread.
#include <cstdint>
#include <map>
#include <string>

namespace DevService::Chat {

class Connection;
class Module;

class SubChannels {
public:
    // Object kind and command of the session-ready object.
    static constexpr uint16_t kSessionKind = 2;
    static constexpr uint16_t kSessionReady = 5;
    // Commands of SubChannel packets.
    static constexpr uint8_t kAssign = 1;
    static constexpr uint8_t kRelease = 2;

    explicit SubChannels(Module& module);

    // Gives userId persona on channel (1-255), on its sessions now and on its later logins; the
    // number of sessions that took it. Nothing changes (0) when the user has the channel already,
    // or the persona on another one.
    size_t assign(uint64_t userId, uint32_t channel, uint64_t persona, const std::string& token);
    size_t release(uint64_t userId, uint32_t channel);

    void sendSessionReady(Connection& c, uint32_t channel);
    // c has logged in: the session ready on channel 0, then its user's channels.
    void onLogin(Connection& c);

private:
    struct Assigned {
        uint64_t persona = 0;
        std::string token;
    };
    void give(Connection& c, uint32_t channel, const Assigned& a);

    Module& m;
    std::map<uint64_t, std::map<uint32_t, Assigned>> m_assigned; // user → channel → persona
};

} // namespace DevService::Chat
