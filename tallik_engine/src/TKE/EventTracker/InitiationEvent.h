#pragma once
// TKE::EventTracker::InitiationEvent: the event that opens a tracking session; adds the platform,
// versions, device and subscription to a base event's members. Thread: the engine thread.
#include "TKE/EventTracker/Event.h"

namespace TKE::EventTracker {

class InitiationEvent : public Event {
public:
    explicit InitiationEvent(const Event& base);

    void write(JSON::ObjectBuilder& object) const override;

    std::string osPlatform;
    std::string osVersion;
    std::string hardware;
    std::string appVersion;
    std::string deviceId;
    std::string subscriptionId;
};

} // namespace TKE::EventTracker
