/*
 * Holds the texts and the time of one event and writes them in a fixed order through the DiagJson
 * helpers. Derived events start from a copy of a base event and extend write(). Construction and
 * destruction are logged with the address, so lifetimes can be followed in the log.
 */
#include "TKE/EventTracker/Event.h"

#include "Log/Log.h"
#include "TKE/DiagJson.h"

#include <ctime>

namespace TKE::EventTracker {

Event::Event() : timestamp(static_cast<int64_t>(std::time(nullptr)))
{
    LOG_DBG("Event[%p]::Event()", static_cast<void*>(this));
}

// The reference-counted base is not in the list and is default-constructed, so the copy starts
// with its own count instead of taking over base's.
Event::Event(const Event& base)
    : category(base.category),
      action(base.action),
      client(base.client),
      message(base.message),
      banner(base.banner),
      sessionId(base.sessionId),
      timestamp(base.timestamp)
{
    LOG_DBG("Event[%p]::Event() base = %p", static_cast<void*>(this), static_cast<const void*>(&base));
}

Event::~Event()
{
    LOG_DBG("Event[%p]::~Event()", static_cast<void*>(this));
}

void Event::write(JSON::ObjectBuilder& object) const
{
    DiagJson::addIfSet(object, "category", category);
    DiagJson::addIfSet(object, "action", action);
    DiagJson::addIfSet(object, "client", client);
    DiagJson::addIfSet(object, "message", message);
    DiagJson::addIfSet(object, "banner", banner);
    DiagJson::addIfSet(object, "session_id", sessionId);
    if (timestamp != 0) {
        DiagJson::addNumber(object, "timestamp", static_cast<uint64_t>(timestamp));
    }
}

} // namespace TKE::EventTracker
