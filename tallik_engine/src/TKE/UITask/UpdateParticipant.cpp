#include "TKE/UITask/UpdateParticipant.h"

#include <utility>

namespace TKE::UITask {

UpdateParticipant::UpdateParticipant(Conf::CSBridge* bridge, const Conf::ParticipantCopy& copy)
    : BridgeTask(bridge), m_copy(copy)
{}

void UpdateParticipant::apply(Conf::CSBridge& bridge)
{
    bridge.applyUpdated(std::move(m_copy));
}

} // namespace TKE::UITask
