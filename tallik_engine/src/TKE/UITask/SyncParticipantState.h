#pragma once
// TKE::UITask::SyncParticipantState: a participant's new conference state, reaction and member state.
#include "TKE/UITask/BridgeTask.h"

namespace TKE::UITask {

class SyncParticipantState : public BridgeTask {
public:
    SyncParticipantState(Conf::CSBridge* bridge, uint32_t participantId, uint32_t state, uint32_t reaction,
                         uint32_t memberState);

protected:
    void apply(Conf::CSBridge& bridge) override;

private:
    uint32_t m_participantId;
    uint32_t m_state;
    uint32_t m_reaction;
    uint32_t m_memberState;
};

} // namespace TKE::UITask
