#pragma once
// TKE::UITask::UpdateMonitorsList: a display-capture bridge's new monitor list in flight. Posted to
// the bridge's UI queue from the main thread; on the bridge's UI thread it swaps the list into a
// live bridge (setMonitors) and leaves a destroyed one alone. Counted; holds its bridge.
#include "RefObj.h"
#include "TKE/UI/DCBridge.h"

#include <vector>

namespace TKE::UITask {

class UpdateMonitorsList : public RefObj {
public:
    using Ptr = RefObj::Ptr<UpdateMonitorsList>;

    UpdateMonitorsList(std::vector<UI::DCBridge::Monitor> monitors, UI::DCBridge* bridge);

    // Wraps task into a task of its bridge's UI queue.
    static void post(Ptr task);
    // UI thread.
    void run();

private:
    std::vector<UI::DCBridge::Monitor> m_monitors;
    UI::DCBridge::Ptr m_bridge;
};

} // namespace TKE::UITask
