#include "ZAZ/UI/RoomUpdateTask.h"

namespace ZAZ::UI {

void RoomUpdateTask::requestObjects(Resolver& resolver)
{
    AChatTask::requestObjects(resolver);
    if (!m_info) return;
    m_info->touch(m_version);
    if (m_info->setTitle(m_title, m_appMeta, m_version)) AObjectInfo::publish(m_info.get(), resolver);
}

} // namespace ZAZ::UI
