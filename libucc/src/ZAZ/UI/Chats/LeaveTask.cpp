/*
 * Takes the departed member out of the chat info and fills in the leave message for the base class
 * to add.
 */
#include "ZAZ/UI/Chats/LeaveTask.h"

#include "ZAZ/UI/Chats/MessageInfo.h"
#include "ZAZ/UI/Session/Resolver.h"

namespace ZAZ::UI {

void LeaveTask::requestObjects(Resolver& resolver)
{
    MembershipTask::requestObjects(resolver);
    // Records of a loaded history page skip the list, and the info is published only when
    // delMember reports a change.
    if (m_info && liveOrSync() && m_info->delMember(m_record.member, m_record.timeStamp))
        AObjectInfo::publish(m_info.get(), resolver);
}

void LeaveTask::fillMessage(MessageInfo& info) const
{
    info.type = 2;
    info.flags = 0;
    info.userOne = m_record.member;
    info.userTwo = m_record.actor;
}

} // namespace ZAZ::UI
