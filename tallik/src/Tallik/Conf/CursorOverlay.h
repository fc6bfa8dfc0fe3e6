#pragma once
// Tallik::Conf::CursorOverlay: the presenter's mouse cursor over the shared screen. It polls the
// cursor's next position every 20 ms; a new position redraws its view and is handed to the follow
// callback relative to the visible rectangle's top-left. The shape is read at start and on every
// video-state change of the conference. It draws the shape at its own size with its hot spot on
// the position, in the coordinates of the visible rectangle's box (scaled with the picture); a
// shape without image, or the presenter's hidden cursor, draws nothing. GUI thread.
#include "TKD/Scheduler.h"
#include "TKD/TkdCursorInfo.h"
#include "Tallik/Conf/ConfState.h"

#include <QPointF>
#include <QRectF>

#include <functional>

class QPainter;

namespace TKD {
class UiContext;
}

namespace Tallik::Conf {

class CursorOverlay : public ConfStateListenerMixin {
public:
    static constexpr int kPollMs = 20;
    using Follow = std::function<void(QPointF)>;

    // visibleTopLeft: the visible rectangle's left and top; redraw: the view shows the overlay anew.
    CursorOverlay(TKD::UiContext& ctx, ConfState& state, QPointF visibleTopLeft, Follow follow,
                  std::function<void()> redraw);
    ~CursorOverlay() override;
    CursorOverlay(const CursorOverlay&) = delete;
    CursorOverlay& operator=(const CursorOverlay&) = delete;

    void setVisibleTopLeft(QPointF topLeft) { m_visibleTopLeft = topLeft; }
    // One poll of the cursor's position.
    void tick();
    QPointF position() const { return m_last; }
    const TKD::TkdCursorInfo& shape() const { return m_shape; }
    // Where the shape's top-left stands in the visible rectangle's box; none when nothing draws.
    std::optional<QPointF> shapeTopLeft() const;
    // Draws into box, the visible rectangle's box of visibleSize pixels as the view shows it.
    void paint(QPainter& p, const QRectF& box, const QSizeF& visibleSize) const;

    void onVideoStateChanged() override;

private:
    TKD::UiContext& m_ctx;
    ConfState& m_state;
    QPointF m_visibleTopLeft;
    Follow m_follow;
    std::function<void()> m_redraw;
    TKD::TkdCursorInfo m_shape;
    // Far outside any screen until the first poll.
    QPointF m_last{100000, 100000};
    TKD::Scheduler::Id m_timer = 0;
};

} // namespace Tallik::Conf
