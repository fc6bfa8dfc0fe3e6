#pragma once
// TKE::UITask::BridgeTask: one change of a call session for one of its bridges, carrying copies of
// what changed. Posted to the bridge's UI queue from the engine thread; runs on the bridge's UI
// thread and writes the bridge's mirror only while the bridge is alive. Counted; holds its bridge
// until it is gone.
#include "RefObj.h"
#include "TKE/Conf/CSBridge.h"

namespace TKE::UITask {

class BridgeTask : public RefObj {
public:
    using Ptr = RefObj::Ptr<BridgeTask>;

    // Wraps task into a task of its bridge's UI queue (postSync; InitBridge: post).
    static void post(Ptr task);
    // UI thread: apply() when the bridge is alive, else bridgeGone().
    void run();

protected:
    explicit BridgeTask(Conf::CSBridge* bridge) : m_bridge(bridge) {}

    virtual void apply(Conf::CSBridge& bridge) = 0;
    virtual void bridgeGone() {}
    virtual bool initial() const noexcept { return false; }

    Conf::CSBridge::Ptr m_bridge;
};

} // namespace TKE::UITask
