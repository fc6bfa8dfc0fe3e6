#pragma once
// TKE::UITask::AddParticipant: a copy of a participant that joined the call.
#include "TKE/UITask/BridgeTask.h"

namespace TKE::UITask {

class AddParticipant : public BridgeTask {
public:
    AddParticipant(Conf::CSBridge* bridge, const Conf::ParticipantCopy& copy);

protected:
    void apply(Conf::CSBridge& bridge) override;

private:
    Conf::ParticipantCopy m_copy;
};

} // namespace TKE::UITask
