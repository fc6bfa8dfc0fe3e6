#pragma once
// Tallik::Widgets::KitTicker: the frame ticker of one animated control: while running it calls
// back every 16 ms frame of the window's scheduler with the frames' time since start(). Cancelled
// with its owner, so no tick outlives the control.
#include "TKD/Scheduler.h"

#include <cstdint>
#include <functional>

namespace Tallik::Widgets {

class KitTicker {
public:
    static constexpr int kFrameMs = 16;

    KitTicker(TKD::Scheduler& scheduler, std::function<void(int64_t elapsedMs)> onTick);
    KitTicker(const KitTicker&) = delete;
    KitTicker& operator=(const KitTicker&) = delete;
    ~KitTicker() { stop(); }

    // Starts again from 0 (a running ticker restarts).
    void start();
    void stop();
    bool isActive() const { return m_id != 0; }
    int64_t elapsedMs() const { return m_elapsed; }

private:
    TKD::Scheduler& m_scheduler;
    std::function<void(int64_t)> m_onTick;
    TKD::Scheduler::Id m_id = 0;
    int64_t m_elapsed = 0;
};

} // namespace Tallik::Widgets
