#include "TKE/UITask/UpdateMonitorsList.h"

namespace TKE::UITask {

UpdateMonitorsList::UpdateMonitorsList(std::vector<UI::DCBridge::Monitor> monitors, UI::DCBridge* bridge)
    : m_monitors(std::move(monitors)), m_bridge(bridge)
{}

void UpdateMonitorsList::post(Ptr task)
{
    UIQueue* queue = task->m_bridge->queue();
    queue->post([task] { task->run(); });
}

void UpdateMonitorsList::run()
{
    if (m_bridge->isAlive()) m_bridge->setMonitors(std::move(m_monitors));
}

} // namespace TKE::UITask
