/*
 * Extends a base event with texts that the creator fills in after construction; those left empty
 * don't appear in the output.
 */
#include "TKE/EventTracker/InitiationEvent.h"

#include "TKE/DiagJson.h"

namespace TKE::EventTracker {

InitiationEvent::InitiationEvent(const Event& base) : Event(base) {}

void InitiationEvent::write(JSON::ObjectBuilder& object) const
{
    Event::write(object);
    // The table holds pointers, so no text is copied, and its order is the order in the output.
    const std::pair<const char*, const std::string*> members[] = {
        {"os_platform", &osPlatform}, {"os_version", &osVersion}, {"hardware", &hardware},
        {"app_version", &appVersion}, {"device_id", &deviceId},   {"subscription_id", &subscriptionId},
    };
    for (const auto& [name, value] : members) DiagJson::addIfSet(object, name, *value);
}

} // namespace TKE::EventTracker
