#pragma once
// TKE::UITask::MSSyncState: one whole snapshot of the media settings in flight to one bridge.
// Posted to the bridge's UI queue from the engine thread; on the bridge's UI thread it hands the
// bridge the snapshot and calls its onStateChanged, unless the bridge was destroyed meanwhile.
// Counted; holds its bridge until it is gone.
#include "RefObj.h"
#include "TKE/Conf/MSBridge.h"

namespace TKE::UITask {

class MSSyncState : public RefObj {
public:
    using Ptr = RefObj::Ptr<MSSyncState>;

    MSSyncState(Conf::MSBridge* bridge, Conf::MSBridge::State state);

    // Wraps task into a task of its bridge's UI queue.
    static void post(Ptr task);
    // UI thread: a live bridge takes the snapshot; a dead one is left alone.
    void run();

    const Conf::MSBridge::State& state() const noexcept { return m_state; }

private:
    Conf::MSBridge::Ptr m_bridge;
    Conf::MSBridge::State m_state;
};

} // namespace TKE::UITask
