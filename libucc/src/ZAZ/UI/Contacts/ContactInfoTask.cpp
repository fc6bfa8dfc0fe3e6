/*
 * Turns one contacts packet into records, removed ids, a version and a full mark, then hands them
 * to a contact list. Reading comes first and fills the members; requestObjects and isReady then
 * hold the task back for the users the records name, and scheduleUI picks which of ui_exec and
 * ui2_exec run. Both end in apply, which leaves the members unchanged and so can run once for each
 * client.
 */
#include "ZAZ/UI/Contacts/ContactInfoTask.h"

#include "Log/Log.h"
#include "UCP/PKT/KVCursor.h"
#include "UCP/PKT/KVPacket.h"
#include "ZAZ/UI/Session/AClient2.h"
#include "ZAZ/UI/Contacts/AContactsList.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UI/Session/Resolver.h"

namespace ZAZ::UI {

ContactInfoTask::ContactInfoTask(bool last, uint32_t channel, bool mirror)
    : ResolvTask("ContactInfoTask"), m_client2(channel), m_last(last), m_mirror(mirror)
{}

ContactInfoTask::~ContactInfoTask() = default;

void ContactInfoTask::readPacket(const UCP::PKT::KVPacket& packet)
{
    UCP::PKT::KVCursor c(packet);
    readEntries(c);
}

void ContactInfoTask::readEntries(UCP::PKT::KVCursor& c)
{
    // A handled key leaves the switch with continue, which skips the log line below but still
    // steps to the next sibling.
    for (; c.hasEntry(); c.nextSibling()) {
        switch (c.id()) {
        case KeyContact: {
            if (!c.isGroupOpen()) break; // a wrong type is logged below like any unknown entry
            // The record reads through a copy, so c stays on this entry and nextSibling steps on
            // from it.
            UCP::PKT::KVCursor inner = c;
            auto record = ContactInfo::Ptr::adopt(new ContactInfo());
            record->read(inner, false);
            m_contacts.push_back(std::move(record));
            continue;
        }
        case KeyVersion: m_version = c.getU64(); continue;
        case KeyFull: m_full = true; continue;
        case KeyRemoved: m_removedIds.push_back(c.getU64()); continue;
        default: break;
        }
        LOG_PNC("ZAZ::UI skip entry 0x%08X in contacts response", c.key());
    }
}

void ContactInfoTask::apply(AContactsList& list)
{
    if (m_full) list.beginFullSync();
    for (uint64_t id : m_removedIds) list.removeContact(id);
    for (const ContactInfo::Ptr& record : m_contacts) {
        // Each side applies its own copy: a contact keeps what it is given.
        ContactInfo copy;
        copy.assign(*record, true);
        list.updateContactInfo(copy);
    }
    // When a sync is split over two replies, only the one built with last set reports its version
    // here.
    if (m_last) list.onSyncDone(m_version);
}

void ContactInfoTask::requestObjects(Resolver& resolver)
{
    for (const ContactInfo::Ptr& record : m_contacts)
        if (record->userId != 0) m_pendingUsers.need(resolver, record->userId);
}

bool ContactInfoTask::isReady(Resolver&)
{
    return m_pendingUsers.dropResolved();
}

// Channel 0 without mirror schedules the main step, channel 0 with mirror both, and a nonzero
// channel the second client's step alone.
void ContactInfoTask::scheduleUI(NetClient& netClient, Resolver& resolver)
{
    if (m_client2 == 0) ResolvTask::scheduleUI(netClient, resolver);
    if (m_client2 != 0 || m_mirror) scheduleUI2(netClient, resolver);
}

void ContactInfoTask::ui_exec(NetClient& netClient, uint64_t ownerId)
{
    if (AContactsList* list = netClient.findContactsList(0, ownerId)) apply(*list);
}

void ContactInfoTask::ui2_exec(NetClient& netClient, uint64_t ownerId)
{
    AClient2* client2 = netClient.client2();
    if (!client2) return;
    if (AContactsList* list = netClient.findContactsList(client2->id(), ownerId)) apply(*list);
}

} // namespace ZAZ::UI
