#pragma once
// TKE::EventTracker::Event: one usage event as the tracker queues it; write() appends its
// members (only the non-empty texts, and the timestamp when not 0) to the object being built.
// Reference counted (starts at 1). Thread: the engine thread.
#include "JSON/Writer.h"
#include "RefObj.h"

#include <cstdint>
#include <string>

namespace TKE::EventTracker {

class Event : public RefObj {
public:
    using Ptr = RefObj::Ptr<Event>;

    // Texts empty, timestamp now.
    Event();
    // A copy of base's members and timestamp.
    explicit Event(const Event& base);
    ~Event() override;

    virtual void write(JSON::ObjectBuilder& object) const;

    std::string category;
    std::string action;
    std::string client;
    std::string message;
    std::string banner;
    std::string sessionId;
    // Seconds since 1970.
    int64_t timestamp = 0;
};

} // namespace TKE::EventTracker
