/*
 * Feeds one overuse percentage per quality type into its own window and merges the windows into a
 * single state. The return value tells whether some window reported a change.
 */
#include "ViE/RenderOveruseDetector.h"

#include "Log/Log.h"

#include <algorithm>
#include <cmath>

namespace qv::ViE {

bool RenderOveruseDetector::update(const QualityStats& stats)
{
    bool changed = false;
    for (int32_t q = 0; q < 3; ++q) {
        const QualityStats::Entry& e = stats.entries[size_t(q)];
        // The ratio is turned into its shortfall: 0.75 gives 25. Without samples the value is 0,
        // meaning no overuse.
        const int32_t sample = e.samples == 0 ? 0 : 100 - int32_t(std::trunc(double(e.ratio) * 100.0));
        OveruseWindow& w = windows[size_t(q)];
        if (!w.add(sample)) continue;
        changed = true;
        if (w.state == OveruseState::Overused)
            LOG_EVT("Rendering %s overuse detected: %d%%", qualityTypeName(q), w.value);
        else
            LOG_EVT("Rendering %s returned to normal state: %d%%", qualityTypeName(q), w.value);
    }
    if (!changed) return false;
    // One overused window is enough. This must precede the loop below, which overwrites the window
    // states it reads.
    state = std::any_of(windows.begin(), windows.end(),
                        [](const OveruseWindow& w) { return w.state == OveruseState::Overused; })
                ? OveruseState::Overused
                : OveruseState::Normal;
    for (OveruseWindow& w : windows) {
        w.state = OveruseState::Rearmed;
        w.mark();
    }
    return true;
}

} // namespace qv::ViE
