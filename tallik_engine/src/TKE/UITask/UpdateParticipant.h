#pragma once
// TKE::UITask::UpdateParticipant: a copy of a participant whose information changed.
#include "TKE/UITask/BridgeTask.h"

namespace TKE::UITask {

class UpdateParticipant : public BridgeTask {
public:
    UpdateParticipant(Conf::CSBridge* bridge, const Conf::ParticipantCopy& copy);

protected:
    void apply(Conf::CSBridge& bridge) override;

private:
    Conf::ParticipantCopy m_copy;
};

} // namespace TKE::UITask
