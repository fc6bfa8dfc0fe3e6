/*
 * Draws a ring whose width and colour follow the checked flag and reports a click without changing
 * that flag. The owner answers the callback with setChecked() or a rebuilt mark, otherwise the old
 * state stays on screen.
 */
#include "Tallik/Widgets/Controls/RadioBox.h"

#include "Tallik/Widgets/Theme/KitColors.h"

#include <QMouseEvent>
#include <QPainter>

namespace Tallik::Widgets {

RadioBox::RadioBox(bool checked, std::function<void(bool)> onChanged, QWidget* parent)
    : QWidget(parent), m_checked(checked), m_onChanged(std::move(onChanged))
{
    setFixedSize(kSize, kSize);
    if (m_onChanged) setCursor(Qt::PointingHandCursor);
}

RadioBox* RadioBox::build(bool checked, std::function<void(bool)> onChanged, QWidget* parent)
{
    return new RadioBox(checked, std::move(onChanged), parent);
}

void RadioBox::setChecked(bool checked)
{
    if (checked == m_checked) return;
    m_checked = checked;
    update();
}

void RadioBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int ring = m_checked ? kCheckedRing : kUncheckedRing;
    QPen pen(QColor::fromRgba(m_checked ? KitColors::accent : KitColors::lineGrey));
    pen.setWidthF(ring);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // The pen is centred on the ellipse's outline, so the rectangle shrinks by half the ring.
    // Checked, 7 / 2 = 3.5 on each side of 20 leaves a 13-wide path, and the stroke ends at the
    // widget's edge.
    const qreal inset = ring / 2.0;
    p.drawEllipse(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
}

void RadioBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_onChanged && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        auto onChanged = m_onChanged; // the callback may rebuild and delete this mark
        onChanged(!m_checked);
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

} // namespace Tallik::Widgets
