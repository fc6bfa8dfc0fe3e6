#pragma once
// qv::ViE::RenderOveruseDetector: the render half of the overuse observer: one window per quality
// type of the received frames not rendered; overused while any window is. The observer owns it and
// lowers the render settings on its answer. One thread (the engine worker), no lock.
#include "ViE/OveruseWindow.h"
#include "ViE/Stats.h"

#include <array>

namespace qv::ViE {

class RenderOveruseDetector {
public:
    // One second's render statistics. True when a window changed; state then holds the decision
    // and the windows are rearmed.
    bool update(const QualityStats& stats);

    OveruseState state = OveruseState::Rearmed;
    bool reported = false;
    std::array<OveruseWindow, 3> windows{OveruseWindow{20, 50, 10, 10}, OveruseWindow{20, 50, 10, 10},
                                         OveruseWindow{20, 50, 10, 10}};
};

} // namespace qv::ViE
