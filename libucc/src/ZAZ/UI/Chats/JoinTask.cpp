#include "ZAZ/UI/Chats/JoinTask.h"

#include "ZAZ/UI/Chats/MessageInfo.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UI/Session/Resolver.h"

namespace ZAZ::UI {

void JoinTask::requestObjects(Resolver& resolver)
{
    MembershipTask::requestObjects(resolver);
    if (!m_info || !liveOrSync()) return;
    const uint64_t time = m_record.timeStamp;
    const uint64_t replaced = m_record.extraValue;
    const bool removed = replaced != 0 && m_info->delMember(replaced, time);
    const bool added = m_info->addMember(m_record.member, time, removed);
    // The persona itself joined: a chat made on demand before its room came (a call's chat asked
    // for first) is one of its chats now and takes its place in the list.
    if (m_record.member == m_record.chat.user && m_info->clearOnDemand()) AObjectInfo::publish(m_info.get(), resolver);
    if (!removed && !added) return;
    NetClient* netClient = resolver.netClient();
    if (netClient && m_record.member == netClient->ownUid())
        resolver.invalidateChat(m_info.get());
    else
        AObjectInfo::publish(m_info.get(), resolver);
}

void JoinTask::fillMessage(MessageInfo& info) const
{
    info.type = 1;
    info.flags = (m_record.extraNumber & 1) != 0 ? 0x10 : 0;
    info.userOne = m_record.actor;
    info.userTwo = m_record.member;
    info.userThree = m_record.extraValue;
}

} // namespace ZAZ::UI
