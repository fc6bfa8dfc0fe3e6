/*
 * Draws the shared screen at the chosen zoom and moves it by drag or by following the presenter's
 * cursor. relayout() derives the visible rectangle, viewport and content size that painting,
 * dragging and following read. Drags and the animation both write m_pan, the content's offset from
 * the viewer's top-left, so a pan of -90 shows the content from 90 on. A long drag starts a timer
 * when it ends, and follow() does nothing while that runs. New pictures arrive through a texture
 * listener, cursor changes through the overlay's callbacks.
 */
#include "Tallik/Conf/SSWidget.h"

#include "TKD/UiContext.h"
#include "Tallik/Conf/ConfTextures.h"
#include "Tallik/Conf/ConfViews.h"
#include "Tallik/Conf/VideoSlot.h"
#include "Tallik/Widgets/Overlay/ContextMenu.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace Tallik::Conf {

using Widgets::CMItem;
using Widgets::MIState;

SSWidget::SSWidget(TKD::UiContext& ctx, ConfState& state, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_state(state), m_anim(ctx.scheduler(), kMoveMs, 1.0, [this] {
          // The value runs from 0 to 1 between the two pans: halfway from 0 to -90 the pan is -45.
          m_pan = m_animFrom + (m_animTo - m_animFrom) * m_anim.value();
          update();
      }),
      m_cursorOverlay(
          ctx, state, state.videoView().ssVisibleRect().topLeft(), [this](QPointF cursor) { follow(cursor); },
          [this] {
              ++m_redraws;
              update();
          })
{
    setObjectName("confScreenShare");
    setMouseTracking(true);
    state.addListener(this);
    // Every new picture of the share is drawn: the presenter waits for it before the next one.
    m_frameListener = ConfTextures::of(ctx).addListener([this] {
        const int64_t id = ConfTextures::of(m_ctx).lastFrameId();
        // The listener hears of other textures too; only the share's own one causes a redraw here.
        if (id == 0 || id != m_state.videoView().ssSlotInfo().textureId) return;
        ++m_redraws;
        update();
    });
    relayout();
}

SSWidget::~SSWidget()
{
    if (auto* t = m_ctx.findSingle<ConfTextures>()) t->removeListener(m_frameListener);
    m_state.delListener(this);
    // The timer's callback writes to this object, so it must not outlive it.
    if (m_hold) m_ctx.scheduler().cancel(m_hold);
}

void SSWidget::install(TKD::UiContext& ctx)
{
    TKD::UiContext* c = &ctx;
    ConfViews::of(ctx).screenShare = [c](ConfState& state) -> QWidget* { return new SSWidget(*c, state); };
}

QSizeF SSWidget::calcSSTextureSize(double w, double h, double vw, double vh, int zoom)
{
    switch (zoom) {
    case 50: return {vw * 0.5, vh * 0.5};
    case 75: return {vw * 0.75, vh * 0.75};
    case 100: return {vw, vh};
    case 150: return {vw * 1.5, vh * 1.5};
    default: return VideoSlot::calcTextureSize(w, h, vw, vh);
    }
}

// Works on each axis by itself: a cursor outside the view or closer than kEdge to its right side
// puts that side kInset beyond the cursor. With a viewport 800 wide at left 0 and content 1920
// wide, a cursor at x 790 is 10 from the right, so the new left is 790 + 100 - 800 = 90.
std::optional<QPointF> SSWidget::followTarget(QPointF p, QSizeF content, QSizeF viewport, QPointF topLeft)
{
    if (p.x() < 0 || p.x() > content.width() || p.y() < 0 || p.y() > content.height()) return std::nullopt;
    const double W = viewport.width(), H = viewport.height();
    const double left = topLeft.x(), top = topLeft.y(), right = left + W, bottom = top + H;
    double newLeft = left, newTop = top;
    const double dl = p.x() - left;
    if (dl < 0 || (dl > 0 && dl < kEdge)) {
        newLeft = p.x() - kInset;
    } else {
        const double dr = right - p.x();
        if (dr < 0 || (dr > 0 && dr < kEdge)) newLeft = p.x() + kInset - W;
    }
    const double dt = p.y() - top;
    if (dt > 0 && dt < kEdge) {
        newTop = top - kInset;
    } else if (dt < 0) {
        newTop = p.y() - kInset;
    } else {
        const double db = bottom - p.y();
        if (db < 0 || (db > 0 && db < kEdge)) newTop = p.y() + kInset - H;
    }
    if (newLeft < 0) newLeft = 0;
    if (newTop < 0) newTop = 0;
    if (newLeft + W > content.width()) newLeft = content.width() - W;
    if (newTop + H > content.height()) newTop = content.height() - H;
    // The limits above may undo the step: at left 0 a cursor at x 10 asks for -90, which becomes 0
    // again, and no animation starts.
    if (newLeft == left && newTop == top) return std::nullopt;
    return QPointF(newLeft, newTop);
}

void SSWidget::relayout()
{
    m_visible = m_state.videoView().ssVisibleRect();
    m_cursorOverlay.setVisibleTopLeft(m_visible.topLeft());
    m_viewport = QSizeF(width(), height());
    m_content = calcSSTextureSize(width(), height(), m_visible.width(), m_visible.height(), m_zoom);
    ++m_redraws;
    update();
}

void SSWidget::setZoom(int zoom)
{
    m_zoom = zoom;
    m_viewport = QSizeF();
    m_content = QSizeF();
    // The animation must stop before the pan is reset, or its next step would write a pan between
    // the old ends.
    m_anim.stop();
    m_pan = QPointF();
    relayout();
}

void SSWidget::setFollowing(bool on)
{
    m_followOff = !on;
    relayout();
}

std::vector<CMItem> SSWidget::menuItems()
{
    std::vector<CMItem> items;
    const std::pair<const char*, int> zooms[] = {{"Zoom to fit", 0},
                                                 {"50%", 50},
                                                 {"75%", 75},
                                                 {"100%", 100},
                                                 {"150%", 150}};
    for (const auto& [text, z] : zooms) {
        // A lambda can't portably capture a structured binding in C++17, hence the plain copy.
        const int value = z;
        items.emplace_back(
            text, [this, value] { setZoom(value); }, QString(), MIState::enabled, Widgets::MIStyle::normal,
            std::vector<Widgets::MIDecoration>{}, m_zoom == value);
    }
    items.emplace_back(
        "Follow cursor", [this] { setFollowing(m_followOff); }, QString(), MIState::enabled, Widgets::MIStyle::normal,
        std::vector<Widgets::MIDecoration>{}, !m_followOff);
    return items;
}

bool SSWidget::isPannable() const
{
    return m_content.width() > m_viewport.width() || m_content.height() > m_viewport.height();
}

Qt::CursorShape SSWidget::pointer() const
{
    if (m_zoom == 0) return Qt::ArrowCursor;
    return m_dragging ? Qt::ClosedHandCursor : Qt::OpenHandCursor;
}

QRectF SSWidget::viewerRect() const
{
    // The viewer is never larger than the content or the viewport, and is centred: content of 400
    // x 300 in a widget of 1000 x 600 starts at (300, 150).
    const QSizeF s(std::min(m_content.width(), m_viewport.width()), std::min(m_content.height(), m_viewport.height()));
    return QRectF(QPointF((width() - s.width()) / 2, (height() - s.height()) / 2), s);
}

void SSWidget::dragStart()
{
    m_dragging = true;
    m_dragStartPan = m_pan;
    setCursor(pointer());
    update();
}

void SSWidget::dragTo(QPointF pan)
{
    // A new movement ends the earlier hold and any running follow step, so only the drag writes
    // the pan; dragEnd() decides on a new hold.
    if (m_hold) {
        m_ctx.scheduler().cancel(m_hold);
        m_hold = 0;
    }
    m_anim.stop();
    m_pan = pan;
    update();
}

void SSWidget::dragEnd()
{
    m_dragging = false;
    setCursor(pointer());
    if (m_dragStartPan) {
        const QPointF d = m_pan - *m_dragStartPan;
        // Each axis counts alone and only the net distance matters: a drag by (40, 40) starts no
        // hold, one by (51, 0) does.
        if (std::abs(d.x()) > kHoldDistance || std::abs(d.y()) > kHoldDistance) {
            if (m_hold) m_ctx.scheduler().cancel(m_hold);
            // Clearing the id is what lets follow() work again, as a nonzero m_hold means holding.
            m_hold = m_ctx.scheduler().after(kHoldMs, [this] { m_hold = 0; });
        }
    }
    m_dragStartPan.reset();
    update();
}

void SSWidget::follow(QPointF cursor)
{
    // Fitted content has nothing to scroll to, and zoom 0 would also scale each position below to
    // zero.
    if (m_zoom == 0 || m_followOff || m_dragging || m_hold) return;
    // The cursor comes in unscaled units of the visible rectangle; at 150 % (200, 100) becomes
    // (300, 150) in content units.
    const QPointF p(cursor.x() * m_zoom / 100.0, cursor.y() * m_zoom / 100.0);
    if (auto target = followTarget(p, m_content, m_viewport, viewTopLeft())) moveTo(*target);
}

void SSWidget::moveTo(QPointF topLeft)
{
    // Starting from the pan of this moment lets a new target take over a running move without a
    // jump. Both ends are set before the value restarts, since the animation's callback reads
    // them.
    m_animFrom = m_pan;
    m_animTo = -topLeft;
    m_anim.setValue(0);
    m_anim.animateTo(1);
}

void SSWidget::onVideoStateChanged()
{
    relayout();
}

void SSWidget::resizeEvent(QResizeEvent*)
{
    relayout();
}

void SSWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (m_visible.width() <= 0 || m_visible.height() <= 0 || m_content.isEmpty()) return;
    const QRectF viewer = viewerRect();
    p.setClipRect(viewer);
    // The pan counts only while the content exceeds the viewport on some side; otherwise the
    // picture sits at the viewer's corner.
    const QRectF picture(viewer.topLeft() + (isPannable() ? m_pan : QPointF()), m_content);
    const VideoSlotInfo slot = m_state.videoView().ssSlotInfo();
    const QImage frame = latestPicture(slot);
    if (!frame.isNull() && slot.width > 0 && slot.height > 0) {
        // Only the visible rectangle of the whole screen shows.
        const double fx = double(frame.width()) / slot.width, fy = double(frame.height()) / slot.height;
        // The visible rectangle is in slot units while the frame may have another resolution: for
        // a slot 1920 wide and a frame 960 wide, x 400 and width 800 become 200 and 400.
        const QRectF source(m_visible.x() * fx, m_visible.y() * fy, m_visible.width() * fx, m_visible.height() * fy);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(picture, frame, source);
    }
    // The cursor is painted after the picture, within the same clip, even when there is no frame
    // yet.
    m_cursorOverlay.paint(p, picture, m_visible.size());
}

QImage SSWidget::latestPicture(const VideoSlotInfo& slot)
{
    // The presenter's picture is only lent until it was drawn: every later redraw shows the copy
    // kept then, of the same texture and presenter.
    const QImage frame = ConfTextures::of(m_ctx).frame(slot.textureId);
    if (!frame.isNull()) {
        m_picture = frame;
        m_pictureOf = {slot.textureId, slot.callId};
    } else if (m_pictureOf != std::pair(slot.textureId, slot.callId)) {
        // Another texture or presenter without a frame must not show the previous share's picture.
        m_picture = QImage();
    }
    return m_picture;
}

void SSWidget::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::RightButton) {
        Widgets::ContextMenu::showAt(m_ctx, menuItems(), mapTo(window(), e->position()));
        return;
    }
    if (e->button() == Qt::LeftButton && m_zoom != 0 && isPannable() && viewerRect().contains(e->position())) {
        m_pressPos = e->position();
        m_pressPan = m_pan;
        dragStart();
    }
}

void SSWidget::mouseMoveEvent(QMouseEvent* e)
{
    // The pan is worked out from the press point each time instead of adding up steps, so no error
    // builds up over a long drag.
    if (m_dragging) dragTo(m_pressPan + (e->position() - m_pressPos));
    // The grab hands are the picture's own pointer; around it the arrow stays.
    setCursor(m_dragging || viewerRect().contains(e->position()) ? pointer() : Qt::ArrowCursor);
}

void SSWidget::mouseReleaseEvent(QMouseEvent* e)
{
    if (m_dragging && e->button() == Qt::LeftButton) dragEnd();
}

} // namespace Tallik::Conf
