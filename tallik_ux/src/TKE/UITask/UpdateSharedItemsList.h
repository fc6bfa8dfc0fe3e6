#pragma once
// TKE::UITask::UpdateSharedItemsList: the shareable items of one monitor in flight to a
// display-capture bridge. Posted to the bridge's UI queue from the main thread; on the bridge's UI
// thread a live bridge takes them (setSharedItems), after, with updateSelection, its selected
// monitor became this monitor when an item is selected and -1 otherwise. A destroyed bridge is left
// alone. Counted; holds its bridge.
#include "RefObj.h"
#include "TKE/UI/DCBridge.h"

#include <cstdint>
#include <vector>

namespace TKE::UITask {

class UpdateSharedItemsList : public RefObj {
public:
    using Ptr = RefObj::Ptr<UpdateSharedItemsList>;

    UpdateSharedItemsList(std::vector<UI::DCBridge::SharedItem> items, UI::DCBridge* bridge, int32_t monitor,
                          bool updateSelection);

    // Wraps task into a task of its bridge's UI queue.
    static void post(Ptr task);
    // UI thread.
    void run();

private:
    std::vector<UI::DCBridge::SharedItem> m_items;
    UI::DCBridge::Ptr m_bridge;
    int32_t m_monitor;
    bool m_updateSelection;
};

} // namespace TKE::UITask
