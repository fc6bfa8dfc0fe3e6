#include "ZAZ/UI/Chats/RoomUpdateTask.h"

namespace ZAZ::UI {

void RoomUpdateTask::requestObjects(Resolver& resolver)
{
    AChatTask::requestObjects(resolver);
    apply(resolver);
}

bool RoomUpdateTask::isReady(Resolver& resolver)
{
    if (!AChatTask::isReady(resolver)) return false;
    // The update may have come while the chat info was still resolving: the resolved record can
    // predate it, so it is applied once the info is resolved.
    apply(resolver);
    return true;
}

void RoomUpdateTask::apply(Resolver& resolver)
{
    if (!m_info || m_applied || !m_info->isResolved()) return;
    m_applied = true;
    m_info->touch(m_version, false, nullptr);
    if (m_info->setTitle(m_title, m_appMeta, m_version)) AObjectInfo::publish(m_info.get(), resolver);
}

} // namespace ZAZ::UI
