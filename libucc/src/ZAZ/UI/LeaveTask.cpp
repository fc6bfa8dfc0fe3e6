#include "ZAZ/UI/LeaveTask.h"

namespace ZAZ::UI {

void LeaveTask::requestObjects(Resolver& resolver)
{
    requestWithUsers(resolver, m_record.timeStamp, {m_record.member});
}

bool LeaveTask::isReady(Resolver& resolver)
{
    return readyWithUsers(resolver, {m_record.member});
}

} // namespace ZAZ::UI
