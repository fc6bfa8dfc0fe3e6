#include "TKE/UITask/UpdateSharedItemsList.h"

namespace TKE::UITask {

UpdateSharedItemsList::UpdateSharedItemsList(std::vector<UI::DCBridge::SharedItem> items, UI::DCBridge* bridge,
                                             int32_t monitor, bool updateSelection)
    : m_items(std::move(items)), m_bridge(bridge), m_monitor(monitor), m_updateSelection(updateSelection)
{}

void UpdateSharedItemsList::post(Ptr task)
{
    UIQueue* queue = task->m_bridge->queue();
    queue->post([task] { task->run(); });
}

void UpdateSharedItemsList::run()
{
    // A negative index names no list.
    if (!m_bridge->isAlive() || m_monitor < 0) return;
    if (m_updateSelection) {
        bool any = false;
        for (const UI::DCBridge::SharedItem& i : m_items) any = any || i.selected;
        m_bridge->selectMonitor(any ? m_monitor : -1);
    }
    m_bridge->setSharedItems(std::move(m_items), static_cast<uint32_t>(m_monitor));
}

} // namespace TKE::UITask
