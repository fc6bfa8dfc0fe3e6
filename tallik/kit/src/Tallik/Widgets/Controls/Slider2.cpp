/*
 * Maps a value from 0 to 1 onto a track inset by the thumb's overhang, and back from the pointer.
 * Mouse input goes through valueAt() to setVal(), which clamps, stores and calls the callback. The
 * owner's setVal1() and setVal2() only store and redraw, without clamping, so the owner keeps the
 * range.
 */
#include "Tallik/Widgets/Controls/Slider2.h"

#include "Tallik/Widgets/Theme/KitColors.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>

namespace Tallik::Widgets {

Slider2::Slider2(double value, std::function<void(double)> onChange, QWidget* parent)
    : QWidget(parent), m_val1(value), m_onChange(std::move(onChange))
{
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

void Slider2::setVal1(double value)
{
    if (value == m_val1) return;
    m_val1 = value;
    update();
}

void Slider2::setVal2(double value)
{
    if (value == m_val2) return;
    m_val2 = value;
    update();
}

double Slider2::trackWidth() const
{
    // Stays at 0 when the control is narrower than its two margins of 10 together.
    return std::max(0, width() - kLeadMargin - kTrailMargin);
}

QRectF Slider2::trackRect() const
{
    return QRectF(kLeadMargin, 3, trackWidth(), 4);
}

QRectF Slider2::levelRect() const
{
    if (m_val2 <= 0) return {};
    return QRectF(kLeadMargin, 3, trackWidth() * m_val2, 4);
}

QRectF Slider2::thumbRect() const
{
    // The margin and the overhang cancel out: in a 210-wide control the thumb's left edge goes
    // from 0 to 200, so its right edge ends exactly at 210.
    return QRectF(kLeadMargin + trackWidth() * m_val1 - 3, 0, kThumb, kThumb);
}

void Slider2::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(KitColors::grey));
    p.drawRoundedRect(trackRect(), 2, 2);
    p.setBrush(QColor::fromRgba(KitColors::accent));
    if (const QRectF level = levelRect(); !level.isEmpty()) p.drawRoundedRect(level, 2, 2);
    p.drawRoundedRect(thumbRect(), 5, 5);
}

void Slider2::setVal(double value)
{
    // A pointer dragged past either end gives 0 or 1, and the callback runs even when the value is
    // the same as before.
    const double v = std::clamp(value, 0.0, 1.0);
    m_val1 = v;
    QPointer<Slider2> alive(this); // the owner may rebuild and delete this slider
    if (m_onChange) m_onChange(v);
    if (alive) update();
}

double Slider2::valueAt(double x) const
{
    const double w = trackWidth();
    // In a 210-wide control x = 103 gives (103 - 3) / 200 = 0.5. A track without width gives 0
    // instead of a division by zero.
    return w > 0 ? (x - kLeadMargin) / w : 0.0;
}

void Slider2::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    // Set before setVal(), so dragging() is already true inside the callback, and no member is
    // touched after a callback that may delete the slider.
    m_dragging = true;
    setVal(valueAt(event->position().x()));
}

void Slider2::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging) return QWidget::mouseMoveEvent(event);
    setVal(valueAt(event->position().x()));
}

void Slider2::mouseReleaseEvent(QMouseEvent* event)
{
    // Any button's release ends the drag, as the pointer is up.
    if (!m_dragging) return QWidget::mouseReleaseEvent(event);
    m_dragging = false;
    update();
}

} // namespace Tallik::Widgets
