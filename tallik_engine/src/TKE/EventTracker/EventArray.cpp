/*
 * Collects counted events and turns them into one document; writing leaves the queue as it is, so
 * the owner must call clear() afterwards. The builders append to the same string, so each must be
 * closed before its parent goes on.
 */
#include "TKE/EventTracker/EventArray.h"

#include "Log/Log.h"

namespace TKE::EventTracker {

EventArray::EventArray()
{
    LOG_DBG("EventArray[%p]::EventArray()", static_cast<void*>(this));
}

EventArray::~EventArray()
{
    LOG_DBG("EventArray[%p]::~EventArray()", static_cast<void*>(this));
}

void EventArray::add(Event::Ptr event)
{
    // Null events are dropped here, which lets write() use every entry without a check.
    if (event) m_events.push_back(std::move(event));
}

void EventArray::clear()
{
    m_events.clear();
}

void EventArray::write(JSON::ObjectBuilder& object) const
{
    object.rawKey("events");
    object.target->push_back('[');
    JSON::ArrayBuilder list(object.target);
    for (const Event::Ptr& event : m_events) {
        JSON::ObjectBuilder entry = JSON::Writer::openObject(list);
        event->write(entry);
        entry.close();
    }
    list.close();
}

std::string EventArray::document(int64_t writtenAt) const
{
    std::string out;
    // The empty text tells the caller that there is nothing to post.
    if (m_events.empty()) return out;
    out.reserve(1039);
    // The opening brace is written by hand before the builder takes over the same string, as
    // write() does with the bracket of its list.
    out.push_back('{');
    JSON::ObjectBuilder root(out);
    root.rawKey("_t");
    out.append(std::to_string(static_cast<uint64_t>(writtenAt)));
    write(root);
    root.close();
    return out;
}

} // namespace TKE::EventTracker
