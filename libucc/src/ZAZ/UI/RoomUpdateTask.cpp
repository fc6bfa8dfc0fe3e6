#include "ZAZ/UI/RoomUpdateTask.h"

namespace ZAZ::UI {

void RoomUpdateTask::requestObjects(Resolver& resolver)
{
    AChatTask::requestObjects(resolver);
    if (m_info) m_info->touch(m_version);
}

} // namespace ZAZ::UI
