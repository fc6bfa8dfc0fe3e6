#pragma once
// DevService::Chat::EventStore: the service events kept for each user (event code, time stamp and
// the event's entries as sent), for the events synchronisation. Thread: the server's I/O thread.
#include "DevService/Store.h"

#include <cstdint>
#include <string>
#include <vector>

namespace DevService::Chat {

struct ServiceEvent {
    uint64_t stamp = 0;
    uint32_t code = 0;
    std::string entries;
};

class EventStore {
public:
    explicit EventStore(Store& store);

    void add(uint64_t userId, const ServiceEvent& e);
    // The user's events with a stamp above after, oldest first.
    std::vector<ServiceEvent> after(uint64_t userId, uint64_t after);

private:
    Store& m_store;
};

} // namespace DevService::Chat
