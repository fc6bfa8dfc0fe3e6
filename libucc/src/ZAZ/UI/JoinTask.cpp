#include "ZAZ/UI/JoinTask.h"

namespace ZAZ::UI {

void JoinTask::requestObjects(Resolver& resolver)
{
    requestWithUsers(resolver, m_record.timeStamp, {m_record.member});
}

bool JoinTask::isReady(Resolver& resolver)
{
    return readyWithUsers(resolver, {m_record.member});
}

} // namespace ZAZ::UI
