#pragma once
// Tallik::Conf::SideBar: the strip of small tiles above the active-speaker view and the shared
// screen: the slots after the first (which the main view shows), as many as fit side by side, at
// most 16/9 of the strip's height wide each; it asks the native side for side-bar video (as many
// slots as would fit, 180 lines) at each layout pass. GUI thread.
#include "Tallik/Conf/VideoTiles.h"

namespace Tallik::Conf {

class SideBar : public VideoTiles {
public:
    struct Plan {
        int wanted = 0;
        int shown = 0;
        double tileWidth = 0;
    };
    // The plan for n slots in a strip of w x h (nothing below 2 slots).
    static Plan plan(int n, double w, double h);

    SideBar(TKD::UiContext& ctx, ConfState& state, TKD::TkdMediaSettings* ms, QWidget* parent = nullptr);

protected:
    void relayout() override;

private:
    // Lays the slots out in the strip's size; asks for side-bar video each time.
    void buildSlots(const std::vector<TKD::TkdVideoSlotInfo>& slots);
};

} // namespace Tallik::Conf
