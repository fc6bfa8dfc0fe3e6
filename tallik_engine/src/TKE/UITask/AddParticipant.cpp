#include "TKE/UITask/AddParticipant.h"

#include <utility>

namespace TKE::UITask {

AddParticipant::AddParticipant(Conf::CSBridge* bridge, const Conf::ParticipantCopy& copy)
    : BridgeTask(bridge), m_copy(copy)
{}

void AddParticipant::apply(Conf::CSBridge& bridge)
{
    bridge.applyAdded(std::move(m_copy));
}

} // namespace TKE::UITask
