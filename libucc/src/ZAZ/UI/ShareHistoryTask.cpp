#include "ZAZ/UI/ShareHistoryTask.h"

namespace ZAZ::UI {

void ShareHistoryTask::requestObjects(Resolver& resolver)
{
    requestWithUsers(resolver, 0, {m_sharer, m_member});
}

bool ShareHistoryTask::isReady(Resolver& resolver)
{
    return readyWithUsers(resolver, {m_sharer, m_member});
}

} // namespace ZAZ::UI
