/*
 * Publishes the chat info only if clearOnDemand reports a change.
 */
#include "ZAZ/UI/Chats/TouchChatTask.h"

namespace ZAZ::UI {

void TouchChatTask::scheduleUI(NetClient&, Resolver& resolver)
{
    if (m_info && m_info->clearOnDemand()) AObjectInfo::publish(m_info.get(), resolver);
}

} // namespace ZAZ::UI
