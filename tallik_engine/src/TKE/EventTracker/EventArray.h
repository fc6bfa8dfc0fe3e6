#pragma once
// TKE::EventTracker::EventArray: the tracker's queue of events and the posted document
// {"_t":<seconds>,"events":[{…},…]}. Reference counted (starts at 1). Thread: the engine thread.
#include "TKE/EventTracker/Event.h"

#include <cstdint>
#include <string>
#include <vector>

namespace TKE::EventTracker {

class EventArray : public RefObj {
public:
    using Ptr = RefObj::Ptr<EventArray>;

    EventArray();
    ~EventArray() override;

    virtual void add(Event::Ptr event);
    virtual void clear();
    // Appends the member "events" to the object being built.
    virtual void write(JSON::ObjectBuilder& object) const;
    size_t size() const noexcept { return m_events.size(); }

    // The whole document written at writtenAt (seconds since 1970); empty for an empty queue.
    std::string document(int64_t writtenAt) const;

private:
    std::vector<Event::Ptr> m_events;
};

} // namespace TKE::EventTracker
