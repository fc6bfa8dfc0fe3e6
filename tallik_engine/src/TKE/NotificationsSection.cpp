#include "TKE/NotificationsSection.h"

#include "JSON/Object.h"

namespace TKE {

void NotificationsSection::readKeys(const JSON::Object& object)
{
    ring_on_incoming_call_enabled = object.getBool("ring_on_incoming_call_enabled", true);
    chat_notifications_enabled = object.getBool("chat_notifications_enabled", true);
}

void NotificationsSection::writeKeys(ConfigWriter& writer) const
{
    writer.addBool("ring_on_incoming_call_enabled", ring_on_incoming_call_enabled);
    writer.addBool("chat_notifications_enabled", chat_notifications_enabled);
}

void NotificationsSection::copyFrom(const ConfigSection& other)
{
    const auto& o = static_cast<const NotificationsSection&>(other);
    ring_on_incoming_call_enabled = o.ring_on_incoming_call_enabled;
    chat_notifications_enabled = o.chat_notifications_enabled;
}

} // namespace TKE
