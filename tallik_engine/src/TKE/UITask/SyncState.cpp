#include "TKE/UITask/SyncState.h"

namespace TKE::UITask {

SyncState::SyncState(Conf::CSBridge* bridge, const Conf::SessionState& state) : BridgeTask(bridge), m_state(state) {}

void SyncState::apply(Conf::CSBridge& bridge)
{
    bridge.applyState(m_state);
}

} // namespace TKE::UITask
