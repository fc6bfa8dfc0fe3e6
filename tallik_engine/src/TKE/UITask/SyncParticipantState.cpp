#include "TKE/UITask/SyncParticipantState.h"

namespace TKE::UITask {

SyncParticipantState::SyncParticipantState(Conf::CSBridge* bridge, uint32_t participantId, uint32_t state,
                                           uint32_t reaction, uint32_t memberState)
    : BridgeTask(bridge),
      m_participantId(participantId),
      m_state(state),
      m_reaction(reaction),
      m_memberState(memberState)
{}

void SyncParticipantState::apply(Conf::CSBridge& bridge)
{
    bridge.applyParticipantState(m_participantId, m_state, m_reaction, m_memberState);
}

} // namespace TKE::UITask
