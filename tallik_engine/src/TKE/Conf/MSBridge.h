#pragma once
// TKE::Conf::MSBridge: one UI screen's copy of the media settings: a whole snapshot, replaced by
// each snapshot task in the window's UI queue, then onStateChanged. A bridge that is not passive
// keeps the media settings active. Counted (creator, registration, tasks in flight); the snapshot
// is read and written on the UI thread only.
#include "RefObj.h"
#include "TKE/Conf/VoicePort.h"
#include "TKE/UIQueue.h"

#include <cstdint>
#include <string>
#include <vector>

namespace TKE::Conf {

class MSBridge : public RefObj {
public:
    using Ptr = RefObj::Ptr<MSBridge>;

    struct State {
        std::vector<DeviceEntry> audioIn, audioOut, videoIn;
        std::string audioInId, audioOutId, videoInId;
        bool noiseReduction = true;
        std::string effect;
        bool autoLevel = true;
        int32_t inVolume = 0;
        int32_t outVolume = 0;
    };

    MSBridge(UIQueue* queue, bool passive);
    ~MSBridge() override;

    virtual void onStateChanged() {}

    // The snapshot task's work (UI thread).
    void applyState(State state);
    // The name of the entry of list whose id is id; null when none is.
    static const std::string* nameOf(const std::vector<DeviceEntry>& list, const std::string& id);

    const State& state() const noexcept { return m_state; }
    UIQueue* queue() const noexcept { return m_queue.get(); }
    bool passive() const noexcept { return m_passive; }
    bool alive() const noexcept { return m_alive; }
    void kill() noexcept { m_alive = false; }

private:
    UIQueue::Ptr m_queue;
    State m_state;
    bool m_passive;
    bool m_alive = true;
};

} // namespace TKE::Conf
