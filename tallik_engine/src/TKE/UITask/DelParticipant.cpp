#include "TKE/UITask/DelParticipant.h"

namespace TKE::UITask {

DelParticipant::DelParticipant(Conf::CSBridge* bridge, uint32_t participantId)
    : BridgeTask(bridge), m_participantId(participantId)
{}

void DelParticipant::apply(Conf::CSBridge& bridge)
{
    bridge.applyRemoved(m_participantId);
}

} // namespace TKE::UITask
