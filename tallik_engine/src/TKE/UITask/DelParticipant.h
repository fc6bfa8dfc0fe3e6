#pragma once
// TKE::UITask::DelParticipant: the id of a participant that left the call.
#include "TKE/UITask/BridgeTask.h"

namespace TKE::UITask {

class DelParticipant : public BridgeTask {
public:
    DelParticipant(Conf::CSBridge* bridge, uint32_t participantId);

protected:
    void apply(Conf::CSBridge& bridge) override;

private:
    uint32_t m_participantId;
};

} // namespace TKE::UITask
