#pragma once
// TKE::UITask::SyncState: the session's five state words of one moment.
#include "TKE/UITask/BridgeTask.h"

namespace TKE::UITask {

class SyncState : public BridgeTask {
public:
    SyncState(Conf::CSBridge* bridge, const Conf::SessionState& state);

protected:
    void apply(Conf::CSBridge& bridge) override;

private:
    Conf::SessionState m_state;
};

} // namespace TKE::UITask
