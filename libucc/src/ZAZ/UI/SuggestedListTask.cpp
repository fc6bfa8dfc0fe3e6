#include "ZAZ/UI/SuggestedListTask.h"

#include "UCP/PKT/KVPacket.h"

namespace ZAZ::UI {

void SuggestedListTask::readPacket(UCP::PKT::KVPacket* packet)
{
    m_packet = UCP::PKT::Ptr<UCP::PKT::BasePacket>(packet);
}

} // namespace ZAZ::UI
