/*
 * Paints a fading thumb over the list and turns pointer input into moves of the scroll position.
 * Painting, hit testing and dragging each derive a fresh geometry from m_position, so the thumb
 * follows the list without a stored place. Two animations drive m_fade and m_hover, from which the
 * painted alpha is worked out. Scrolling or hovering fades the thumb in; the end of a scroll, a
 * hold or a hover starts the timer that fades it out.
 */
#include "Tallik/Chat/History/ChatScrollbar.h"

#include "TKD/UiContext.h"
#include "Tallik/Widgets/Theme/KitColors.h"

#include <QEasingCurve>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace Tallik::Chat::History {

namespace {

// The colour scheme's on-surface colour of the light theme.
constexpr QRgb kOnSurface = Widgets::KitColors::black;

QEasingCurve fastOutSlowIn()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // A QEasingCurve spline has to end at (1, 1), so one segment covers the whole curve.
    curve.addCubicBezierSegment(QPointF(0.4, 0.0), QPointF(0.2, 1.0), QPointF(1.0, 1.0));
    return curve;
}

} // namespace

// Both the context and the position are kept by reference and must outlive the widget.
ChatScrollbar::ChatScrollbar(TKD::UiContext& ctx, ChatScrollPosition& position, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_position(position), m_hold(ctx.scheduler(), position)
{
    setAttribute(Qt::WA_NoSystemBackground);
    // Without tracking, Qt sends moves only while a button is down, and hovering could not bring a
    // faded thumb back.
    setMouseTracking(true);
    m_fadeAnimation.setDuration(kFadeMs);
    m_fadeAnimation.setEasingCurve(fastOutSlowIn());
    connect(&m_fadeAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_fade = v.toDouble();
        update();
    });
    m_hoverAnimation.setDuration(kHoverMs);
    connect(&m_hoverAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_hover = v.toDouble();
        update();
    });
}

ChatScrollbar::~ChatScrollbar()
{
    // The pending callback captures this, so it must not outlive the widget.
    cancelFadeoutTimer();
}

void ChatScrollbar::place(const QRect& viewportArea)
{
    // QRect::right() is left + width - 1, hence the + 1: an area 400 wide at x 0 puts the strip at
    // 400 - kWidth.
    setGeometry(viewportArea.right() + 1 - kWidth, viewportArea.top(), kWidth, viewportArea.height());
}

ChatScrollbarGeometry ChatScrollbar::geometryNow() const
{
    // Extents the position does not have yet count as 0.
    return ChatScrollbarGeometry{.width = double(width()),
                                 .height = double(height()),
                                 .minScrollExtent = m_position.minScrollExtent().value_or(0),
                                 .maxScrollExtent = m_position.maxScrollExtent().value_or(0),
                                 .viewport = m_position.viewportDimension().value_or(0),
                                 .pixels = m_position.pixels()};
}

QColor ChatScrollbar::thumbColor() const
{
    QColor c = QColor::fromRgba(kOnSurface);
    // Holding overrides the hover blend. Halfway through the hover animation an unheld thumb has
    // 0.1 + 0.4 * 0.5 = 0.3.
    const double opacity = m_dragActive ? kDragOpacity : kIdleOpacity + (kHoverOpacity - kIdleOpacity) * m_hover;
    c.setAlphaF(float(opacity));
    return c;
}

void ChatScrollbar::fadeTo(double target)
{
    // While a fade runs, its end value is what counts: scrollUpdated() may ask for 1 on every
    // frame without restarting the fade, while a request for 0 turns it round from the current
    // m_fade.
    const double end =
        m_fadeAnimation.state() == QAbstractAnimation::Running ? m_fadeAnimation.endValue().toDouble() : m_fade;
    if (end == target) return;
    m_fadeAnimation.stop();
    // The curve runs over the whole duration from where the fade is now.
    m_fadeAnimation.setStartValue(m_fade);
    m_fadeAnimation.setEndValue(target);
    m_fadeAnimation.start();
}

void ChatScrollbar::fadeIn()
{
    cancelFadeoutTimer();
    fadeTo(1.0);
}

void ChatScrollbar::cancelFadeoutTimer()
{
    if (m_fadeoutTimer) m_ctx.scheduler().cancel(*m_fadeoutTimer);
    m_fadeoutTimer.reset();
}

void ChatScrollbar::maybeStartFadeoutTimer()
{
    // A hovered thumb fades too; the next pointer move over the strip shows it again.
    if (showScrollbar()) return;
    cancelFadeoutTimer();
    // Cancelling first makes the delay count from the latest call and leaves one timer pending at
    // most.
    m_fadeoutTimer = m_ctx.scheduler().after(kTimeToFadeMs, [this] {
        // The timer has fired, so its id is dropped and cannot be cancelled later.
        m_fadeoutTimer.reset();
        fadeTo(0.0);
    });
}

void ChatScrollbar::scrollUpdated()
{
    if (!geometryNow().scrollable()) return;
    fadeIn();
    update();
}

void ChatScrollbar::scrollEnded()
{
    // A held thumb keeps it shown; the release starts the timer.
    if (m_dragStart) return;
    maybeStartFadeoutTimer();
}

void ChatScrollbar::handleThumbPressStart(QPointF local)
{
    m_dragStart = local;
    // Each drag step is measured from this top and the press point, not from the previous step, so
    // rounding does not add up.
    m_dragStartThumbTop = geometryNow().thumbTop();
    // Holding the thumb drags the position: a running fling or animation stops here.
    m_position.dragStart();
    fadeIn();
    m_dragActive = true;
    update();
}

void ChatScrollbar::handleThumbPressUpdate(QPointF local)
{
    if (!m_dragStart) return;
    const ChatScrollbarGeometry g = geometryNow();
    // Pressed at y 100 with the thumb's top at 80, a pointer now at 130 asks for a top of 110.
    const double offset = g.offsetForThumbTop(m_dragStartThumbTop + (local.y() - m_dragStart->y()));
    // The step is the difference from the present pixels, so it also covers a move made by
    // something else since the last event.
    if (offset != m_position.pixels()) m_position.dragUpdate(offset - m_position.pixels());
    m_hold.pressUpdate();
    update();
}

void ChatScrollbar::handleThumbPressEnd(QPointF, double)
{
    // Cleared before the drag ends, because scrollEnded() does nothing while a press is recorded.
    m_dragStart.reset();
    m_dragActive = false;
    m_hold.pressEnd();
    // A thumb let go on the desktop does not fling; an animation that replaced the drag runs on.
    if (m_position.isDragging()) m_position.dragEnd(0);
    maybeStartFadeoutTimer();
    update();
}

void ChatScrollbar::handleHover(bool over)
{
    // A pointer over a list with nothing to scroll is handled as if it had left.
    if (over && geometryNow().scrollable()) {
        // Moves over the strip arrive repeatedly; only the first starts the blend, while each one
        // renews the fade-in.
        if (!m_hoverActive) {
            m_hoverActive = true;
            m_hoverAnimation.stop();
            m_hoverAnimation.setStartValue(m_hover);
            m_hoverAnimation.setEndValue(1.0);
            m_hoverAnimation.start();
        }
        fadeIn();
    } else if (m_hoverActive) {
        m_hoverActive = false;
        m_hoverAnimation.stop();
        m_hoverAnimation.setStartValue(m_hover);
        m_hoverAnimation.setEndValue(0.0);
        m_hoverAnimation.start();
        maybeStartFadeoutTimer();
    }
    update();
}

void ChatScrollbar::paintEvent(QPaintEvent*)
{
    const ChatScrollbarGeometry g = geometryNow();
    if (!g.scrollable() || m_fade <= 0) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor c = thumbColor();
    // The fade scales the state's opacity: a held thumb at half fade is painted at 0.6 * 0.5 =
    // 0.3.
    c.setAlphaF(float(c.alphaF() * m_fade));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    const QRectF thumb = g.thumbRect();
    // Half the width caps the radius, so a thumb 8 px wide gets 4.
    const double radius = std::min(8.0, thumb.width() / 2);
    p.drawRoundedRect(thumb, radius, radius);
}

void ChatScrollbar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    const ChatScrollbarGeometry g = geometryNow();
    // A faded scrollbar takes no presses: they reach the list under it.
    if (!g.scrollable() || m_fade <= 0) {
        event->ignore();
        return;
    }
    const QPointF at = event->position();
    const QRectF thumb = g.thumbRect();
    // Only y is tested, so a press in the margin beside the thumb grabs it too.
    if (at.y() >= thumb.top() && at.y() <= thumb.bottom()) {
        handleThumbPressStart(at);
        return;
    }
    // A press on the track pages toward it: above the thumb lie older messages.
    const double page = 0.8 * m_position.viewportDimension().value_or(0);
    // Pixels grow toward older messages. With a viewport of 500 a page is 400: from 1000, a press
    // above the thumb aims at 1400, or at the maximum extent if that is less.
    const double target =
        std::clamp(m_position.pixels() + (at.y() < thumb.top() ? page : -page), g.minScrollExtent, g.maxScrollExtent);
    m_position.animateTo(target, kTrackPageMs, PhysicsCurve::easeInOut());
}

void ChatScrollbar::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragStart)
        handleThumbPressUpdate(event->position());
    else
        handleHover(true);
}

void ChatScrollbar::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing another button does not end the hold.
    if (m_dragStart && event->button() == Qt::LeftButton) handleThumbPressEnd(event->position(), 0);
}

void ChatScrollbar::enterEvent(QEnterEvent*)
{
    handleHover(true);
}

void ChatScrollbar::leaveEvent(QEvent*)
{
    // A drag may carry the pointer off the strip, so the hover state is left alone while the thumb
    // is held.
    if (!m_dragStart) handleHover(false);
}

} // namespace Tallik::Chat::History
