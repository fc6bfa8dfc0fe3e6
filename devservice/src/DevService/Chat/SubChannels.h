#pragma once
// DevService::Chat::SubChannels: further identities of a session. A test call gives a user's
// sessions a persona on channel n: they get SubChannel command 1 (with the channel's token), then
// the session-ready object on channel n; requests on n act as the persona and what goes to the
// persona reaches the session on n, until command 2 releases the channel. Each established
// session also gets the session-ready object on channel 0 after its login. Knobs from any thread;
// the rest on the server's I/O thread.
#include <cstdint>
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

    // Gives the sessions of userId persona on channel (1-255); the number of sessions that took
    // it (a session whose channel is taken, or that is persona itself, does not).
    size_t assign(uint64_t userId, uint32_t channel, uint64_t persona, const std::string& token);
    size_t release(uint64_t userId, uint32_t channel);

    void sendSessionReady(Connection& c, uint32_t channel);

private:
    Module& m;
};

} // namespace DevService::Chat
