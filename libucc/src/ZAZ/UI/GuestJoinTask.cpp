#include "ZAZ/UI/GuestJoinTask.h"

#include "ZAZ/UI/Resolver.h"

namespace ZAZ::UI {

void GuestJoinTask::requestObjects(Resolver& resolver)
{
    AChatTask::requestObjects(resolver);
    resolver.needGuestInfo(m_chat, m_record.guest);
}

} // namespace ZAZ::UI
