/*
 * Turns a contacts packet into a list of contact records, one for each top-level group, in packet
 * order.
 */
#include "ZAZ/UI/ContactInfoTask.h"

#include "UCP/PKT/KVCursor.h"
#include "UCP/PKT/KVPacket.h"

namespace ZAZ::UI {

ContactInfoTask::ContactInfoTask(uint64_t version, uint32_t client2, bool last)
    : ResolvTask("ContactInfo"), m_version(version), m_client2(client2), m_last(last)
{
}

void ContactInfoTask::readPacket(const UCP::PKT::KVPacket& packet)
{
    for (UCP::PKT::KVCursor c(packet); c.hasEntry(); c.nextSibling()) {
        if (!c.isGroupOpen()) continue;
        // Reading through a copy keeps c on the group's opener, so nextSibling goes to the next
        // record.
        UCP::PKT::KVCursor inner = c;
        auto record = ContactInfo::Ptr::adopt(new ContactInfo());
        record->read(inner, false);
        m_contacts.push_back(std::move(record));
    }
}

} // namespace ZAZ::UI
