#pragma once
// Tallik::Widgets::SplitterState: the side-pane width of one window area's splitter, shared by the
// owning screen and every splitter it builds, and remembered per area in the configuration.
#include "TKD/TkdUIConfig.h"

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {

class SplitterState {
public:
    using Pages = TKD::TkdUIConfig::Pages;
    static constexpr double kMaxFirstSize = 800;

    // The stored size of page when there is one (used as it is, even beyond the bounds), else
    // firstSize.
    SplitterState(TKD::UiContext& ctx, Pages page, double firstSize = 335, double minFirstSize = 300,
                  double minSecondSize = 450);

    // Stores the first size for the page (rounded) and saves the configuration.
    void save();

    Pages page;
    double minFirstSize;
    double maxFirstSize = kMaxFirstSize;
    double minSecondSize;
    double firstSize;

private:
    TKD::UiContext& m_ctx;
};

} // namespace Tallik::Widgets
