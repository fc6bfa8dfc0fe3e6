#include "ZAZ/UI/RecentCallsTask.h"

#include "UCP/PKT/KVPacket.h"

namespace ZAZ::UI {

void RecentCallsTask::readPacket(UCP::PKT::KVPacket* packet)
{
    m_packet = UCP::PKT::Ptr<UCP::PKT::BasePacket>(packet);
}

} // namespace ZAZ::UI
