/*
 * Hands the record's member as the sole user to both helpers, so request and readiness check
 * agree.
 */
#include "ZAZ/UI/MembershipTask.h"

namespace ZAZ::UI {

void MembershipTask::requestObjects(Resolver& resolver)
{
    requestWithUsers(resolver, m_record.timeStamp, {m_record.member});
}

bool MembershipTask::isReady(Resolver& resolver)
{
    return readyWithUsers(resolver, {m_record.member});
}

} // namespace ZAZ::UI
