#pragma once
// Tallik::Conf::SSWidget: the screen-share view: the part of the presenter's screen that is shared
// (the visible rectangle), fitted to the area or at 50, 75, 100 or 150 %, draggable when larger
// than the area, with the presenter's cursor over it (CursorOverlay). A redraw between two pictures of the share shows the last one again. Unless switched
// off, the view follows the cursor; following pauses while dragging and for 25 s after a drag of
// more than 50 units. A secondary click opens the zoom menu.
#include "Tallik/Conf/ConfState.h"
#include "Tallik/Conf/CursorOverlay.h"
#include "TKD/TkdListener.h"
#include "Tallik/Widgets/Overlay/CMItem.h"
#include "Tallik/Widgets/Theme/KitAnimation.h"
#include "TKD/Scheduler.h"

#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

namespace TKD {
class UiContext;
}

namespace Tallik::Conf {

class SSWidget : public QWidget, public ConfStateListenerMixin {
public:
    static constexpr int kCursorMs = CursorOverlay::kPollMs;
    static constexpr int kHoldMs = 25000;
    static constexpr int kMoveMs = 250;
    static constexpr double kHoldDistance = 50;
    static constexpr double kEdge = 20;
    static constexpr double kInset = 100;

    SSWidget(TKD::UiContext& ctx, ConfState& state, QWidget* parent = nullptr);
    ~SSWidget() override;

    // The view as the conference screen's screen-share factory (ConfViews).
    static void install(TKD::UiContext& ctx);
    // The picture's size for area w x h, visible size vw x vh and zoom (0: fit).
    static QSizeF calcSSTextureSize(double w, double h, double vw, double vh, int zoom);
    // The content point for the viewer's top-left that keeps the cursor (content units) in view,
    // or none when the view stays; topLeft is the current one.
    static std::optional<QPointF> followTarget(QPointF cursor, QSizeF content, QSizeF viewport, QPointF topLeft);

    int zoom() const { return m_zoom; }
    void setZoom(int zoom);
    bool isFollowing() const { return !m_followOff; }
    void setFollowing(bool on);
    std::vector<Widgets::CMItem> menuItems();
    // The content point shown at the viewer's top-left (the pan's inverse of the origin).
    QPointF viewTopLeft() const { return -m_pan; }
    QSizeF contentSize() const { return m_content; }
    bool isPannable() const;
    bool isHolding() const { return m_hold != 0; }
    bool isDragging() const { return m_dragging; }
    Qt::CursorShape pointer() const;
    int redraws() const { return m_redraws; }

    // The drag of the pannable viewer: start, moves to a pan, end.
    void dragStart();
    void dragTo(QPointF pan);
    void dragEnd();
    // One cursor tick (the 20 ms poll).
    void cursorTick() { m_cursorOverlay.tick(); }
    const CursorOverlay& cursorOverlay() const { return m_cursorOverlay; }
    // The follow step for a cursor position relative to the visible rectangle's top-left.
    void follow(QPointF cursor);

    void onVideoStateChanged() override;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    void relayout();
    // The share's latest picture: the texture's, else the one kept from the last it had.
    QImage latestPicture(const VideoSlotInfo& slot);
    void moveTo(QPointF topLeft);
    QRectF viewerRect() const;

    TKD::UiContext& m_ctx;
    ConfState& m_state;
    int m_zoom = 0;
    bool m_followOff = false;
    QSizeF m_viewport;
    QSizeF m_content;
    QRectF m_visible;
    QPointF m_pan;
    QPointF m_animFrom, m_animTo;
    Widgets::KitAnimation m_anim;
    bool m_dragging = false;
    std::optional<QPointF> m_dragStartPan;
    QPointF m_pressPos, m_pressPan;
    TKD::Scheduler::Id m_hold = 0;
    int m_redraws = 0;
    TKD::TkdListenerPtr m_frameListener;
    QImage m_picture;
    std::pair<int64_t, uint32_t> m_pictureOf; // texture and presenter of m_picture
    // Last: it polls and redraws through the view.
    CursorOverlay m_cursorOverlay;
};

} // namespace Tallik::Conf
