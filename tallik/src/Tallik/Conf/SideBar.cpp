/*
 * Plans how many tiles fit side by side, requests that many slots from the native side, and places
 * the shown tiles centred in the strip.
 */
#include "Tallik/Conf/SideBar.h"

#include <algorithm>
#include <cmath>

namespace Tallik::Conf {

SideBar::Plan SideBar::plan(int n, double w, double h)
{
    Plan p;
    if (n < 2 || h <= 0) return p;
    // For 4 slots in 1000 x 180, 5 tiles are wanted, 3 are shown, and each is min(333.3, 320) =
    // 320 wide, leaving 20 at either side.
    p.wanted = w > h ? int(std::floor(w / h)) : 1;
    p.wanted = std::max(1, p.wanted);
    p.shown = std::min(p.wanted, n - 1);
    p.tileWidth = std::min(w / p.shown, h * 16 / 9);
    return p;
}

SideBar::SideBar(TKD::UiContext& ctx, ConfState& state, TKD::TkdMediaSettings* ms, QWidget* parent)
    : VideoTiles(ctx, state, ms, "confSideBar", parent)
{}

void SideBar::relayout()
{
    buildSlots(m_state.videoView().slotsInfo());
}

void SideBar::buildSlots(const std::vector<TKD::TkdVideoSlotInfo>& slots)
{
    const Plan p = plan(int(slots.size()), width(), height());
    if (p.wanted > 0) m_state.tellSlotsConfig(true, uint32_t(p.wanted), 180);
    // The request above goes out even when the present tiles can stay.
    if (keepsTiles(slots, size_t(p.shown))) return;
    const double x0 = (width() - p.shown * p.tileWidth) / 2;
    for (int i = 1; i <= p.shown; ++i)
        addSlotTile(slots[size_t(i)], p.tileWidth, height(), QPointF(x0 + (i - 1) * p.tileWidth, 0));
}

} // namespace Tallik::Conf
