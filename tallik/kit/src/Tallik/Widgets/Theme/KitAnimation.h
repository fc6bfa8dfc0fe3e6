#pragma once
// Tallik::Widgets::KitAnimation: a value that travels linearly to a target on the window's
// scheduler: the whole range in fullRangeMs, a shorter way in proportionally less. onTick hears
// every frame of a travel.
#include "Tallik/Widgets/Theme/KitTicker.h"

#include <functional>

namespace Tallik::Widgets {

class KitAnimation {
public:
    KitAnimation(TKD::Scheduler& scheduler, int fullRangeMs, double range, std::function<void()> onTick);

    double value() const { return m_value; }
    double target() const { return m_to; }
    bool isAnimating() const { return m_ticker.isActive(); }

    // Stops and jumps to v.
    void setValue(double v);
    // Travels from the current value to target (nothing when already there).
    void animateTo(double target);
    void stop() { m_ticker.stop(); }

private:
    void onFrame(int64_t elapsedMs);

    int m_fullRangeMs;
    double m_range;
    std::function<void()> m_onTick;
    KitTicker m_ticker;
    double m_value = 0;
    double m_from = 0;
    double m_to = 0;
    int64_t m_travelMs = 0;
};

} // namespace Tallik::Widgets
