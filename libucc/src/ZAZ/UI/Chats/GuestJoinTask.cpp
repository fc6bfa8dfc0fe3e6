#include "ZAZ/UI/Chats/GuestJoinTask.h"

#include "ZAZ/UI/Session/Resolver.h"

namespace ZAZ::UI {

void GuestJoinTask::requestObjects(Resolver& resolver)
{
    AChatTask::requestObjects(resolver);
    AGuestInfo* guest = resolver.needGuestInfo(m_chat, m_record.guest);
    if (!guest || !guest->updateFromGuest(m_record.info.textOne, m_record.info.textTwo)) return;
    if (m_info && m_info->hasFlag(AObjectInfo::UIBound) && guest->markUIBound()) AObjectInfo::publish(guest, resolver);
}

} // namespace ZAZ::UI
