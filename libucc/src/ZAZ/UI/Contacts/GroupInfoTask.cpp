/*
 * Brings one group's pushed info to the resolver first, then to the users lists of the main client
 * and, if present, the second one. Without a record the resolver is still told, but the UI steps
 * do nothing.
 */
#include "ZAZ/UI/Contacts/GroupInfoTask.h"

#include "ZAZ/UI/Session/AClient2.h"
#include "ZAZ/UI/Contacts/AUsersList.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UI/Session/Resolver.h"

namespace ZAZ::UI {

// The owner's value is copied, and m_hasOwner keeps an unnamed owner apart from owner 0.
GroupInfoTask::GroupInfoTask(uint64_t groupId, const uint64_t* owner, ContactInfo* record)
    : ResolvTask("GroupInfo"), m_groupId(groupId), m_owner(owner ? *owner : 0), m_hasOwner(owner != nullptr),
      m_record(record)
{}

GroupInfoTask::~GroupInfoTask() = default;

bool GroupInfoTask::isReady(Resolver&)
{
    return true;
}

std::string GroupInfoTask::taskName() const
{
    return "GroupInfo";
}

void GroupInfoTask::scheduleUI(NetClient& netClient, Resolver& resolver)
{
    resolver.setGroupInfo(m_groupId, m_hasOwner ? &m_owner : nullptr, m_record.get());
    AClient2* client2 = netClient.client2();
    if (client2 && m_record) {
        // Made before either step is scheduled, so the two clients' UI steps do not share a
        // record.
        m_copy = ContactInfo::Ptr::adopt(new ContactInfo());
        m_copy->assign(*m_record, true);
    }
    ResolvTask::scheduleUI(netClient, resolver);
    if (client2) scheduleUI2(netClient, resolver);
}

void GroupInfoTask::ui_exec(NetClient& netClient, uint64_t ownerId)
{
    if (!m_record) return;
    if (AUsersList* list = netClient.findUsersList(0, ownerId)) list->applyGroupInfo(m_groupId, m_hasOwner ? &m_owner : nullptr, *m_record);
}

void GroupInfoTask::ui2_exec(NetClient& netClient, uint64_t ownerId)
{
    AClient2* client2 = netClient.client2();
    // m_copy is null when there was no second client or no record at scheduling time, even if a
    // second client exists now.
    if (!client2 || !m_copy) return;
    if (AUsersList* list = netClient.findUsersList(client2->id(), ownerId))
        list->applyGroupInfo(m_groupId, m_hasOwner ? &m_owner : nullptr, *m_copy);
}

} // namespace ZAZ::UI
