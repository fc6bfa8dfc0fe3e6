#pragma once
// Tallik::Conf::ASWidget: the active-speaker view of the conference screen: one tile of the
// participant in the video view's first slot, filling the area, without the noise-reduction and
// virtual-background controls. Each build tells the call the video height the tile needs (180,
// 360 or 720 lines from the whole-unit size); without a slot it shows nothing and sends nothing.
// It builds again, at its last size, on every change of the conference's video state, giving
// the tile it has its new inputs.
#include "Tallik/Conf/ConfState.h"

#include <QSizeF>
#include <QWidget>

#include <optional>

namespace TKD {
class UiContext;
}

namespace Tallik::Conf {

class VideoSlot;

class ASWidget : public QWidget, public ConfStateListenerMixin {
public:
    ASWidget(TKD::UiContext& ctx, ConfState& state, QWidget* parent = nullptr);
    ~ASWidget() override;

    // The view as the conference screen's active-speaker factory (ConfViews).
    static void install(TKD::UiContext& ctx);
    // Lines to ask for an area of w x h, each truncated towards zero first.
    static int qualityFor(double w, double h);
    VideoSlot* tile() const { return m_tile; }
    // Builds for the area w x h (the real sizes).
    void build(double w, double h);
    void onVideoStateChanged() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TKD::UiContext& m_ctx;
    ConfState& m_state;
    VideoSlot* m_tile = nullptr;
    std::optional<QSizeF> m_built; // the size of the last build
};

} // namespace Tallik::Conf
