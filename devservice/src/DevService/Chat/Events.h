#pragma once
// DevService::Chat::Events: the service-events area of the chat server. Events (an event code
// and its entries) are kept per user; an EventPacket request of command 1 gets the user's events
// after the sync time it carries, then an Ok whose entry 11 is the new sync time. Test calls queue
// events (kept only) or push them (kept and sent to the user's sessions at once). Knobs from any
// thread; handlers on the server's I/O thread.
#include "DevService/Chat/EventStore.h"

#include <cstdint>
#include <string>

namespace DevService::Chat {

class Connection;
class Module;

class Events {
public:
    // Commands of EventPacket requests.
    static constexpr uint32_t kSync = 1;

    explicit Events(Module& module);

    // entries: the event's key/value entries as they go on the wire; throws std::invalid_argument
    // when they do not parse. Give the event's time stamp.
    uint64_t queue(uint64_t userId, uint32_t code, const std::string& entries);
    uint64_t push(uint64_t userId, uint32_t code, const std::string& entries);

    void onRequest(Connection& c, const std::string& request);
    // The event as it goes to a session.
    static std::string packet(const ServiceEvent& e);

private:
    uint64_t store(uint64_t userId, uint32_t code, const std::string& entries);

    Module& m;
    EventStore m_store;
};

} // namespace DevService::Chat
