#include "TKE/UITask/MSSyncState.h"

namespace TKE::UITask {

MSSyncState::MSSyncState(Conf::MSBridge* bridge, Conf::MSBridge::State state)
    : m_bridge(bridge), m_state(std::move(state))
{}

void MSSyncState::post(Ptr task)
{
    UIQueue* queue = task->m_bridge->queue();
    queue->post([task] { task->run(); });
}

void MSSyncState::run()
{
    if (!m_bridge->alive()) return;
    m_bridge->applyState(std::move(m_state));
}

} // namespace TKE::UITask
