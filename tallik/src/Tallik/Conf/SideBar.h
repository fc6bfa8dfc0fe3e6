#pragma once
// Tallik::Conf::SideBar: the strip of small tiles above the active-speaker view and the shared
// screen: the slots after the first (which the main view shows), as many as fit side by side, at
// most 16/9 of the strip's height wide each; it asks the native side for side-bar video (as many
// slots as would fit, 180 lines) at each layout pass. GUI thread.
#include "TKD/TkdMediaSettings.h"
#include "Tallik/Conf/ConfState.h"

#include <QWidget>

#include <vector>

namespace TKD {
class UiContext;
}

namespace Tallik::Conf {

class SideBar : public QWidget, public ConfStateListenerMixin {
public:
    struct Plan {
        int wanted = 0;
        int shown = 0;
        double tileWidth = 0;
    };
    // The plan for n slots in a strip of w x h (nothing below 2 slots).
    static Plan plan(int n, double w, double h);

    SideBar(TKD::UiContext& ctx, ConfState& state, TKD::TkdMediaSettings* ms, QWidget* parent = nullptr);
    ~SideBar() override;

    const std::vector<QWidget*>& tiles() const { return m_tiles; }
    void onVideoStateChanged() override { relayout(); }

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void relayout();

    TKD::UiContext& m_ctx;
    ConfState& m_state;
    TKD::TkdMediaSettings* m_ms;
    std::vector<TKD::TkdVideoSlotInfo> m_shownSlots;
    QSize m_shownSize;
    std::vector<QWidget*> m_tiles;
};

} // namespace Tallik::Conf
