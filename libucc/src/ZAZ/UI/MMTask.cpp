#include "ZAZ/UI/MMTask.h"

#include "Log/Log.h"
#include "UCP/PKT/MeetingPacket.h"

namespace ZAZ::UI {

ResolvTask* MMTask::makeMeetingEventTask(UCP::PKT::MeetingPacket* packet)
{
    LOG_WRN("meeting packet %u not supported", packet ? static_cast<unsigned>(packet->command()) : 0u);
    return nullptr;
}

} // namespace ZAZ::UI
