/*
 * Paints a pixmap rotated by m_angle and animates that angle towards m_target, 0 or 180 degrees.
 * The constructor only sets the two angles; showEvent starts the turn if they differ, while
 * setExpanded starts one when visible and jumps to the end when hidden. Each animation step writes
 * m_angle and requests a repaint.
 */
#include "Tallik/Meetings/DialChevron.h"

#include <QPainter>
#include <QShowEvent>

namespace Tallik::Meetings {

DialChevron::DialChevron(const QPixmap& chevron, bool fromExpanded, bool expanded, QWidget* parent)
    : QWidget(parent), m_chevron(chevron), m_angle(fromExpanded ? 180 : 0), m_target(expanded ? 180 : 0)
{
    setObjectName(expanded ? "meetingInfoChevronUp" : "meetingInfoChevronDown");
    setFixedSize(sizeHint());
    m_turn.setDuration(kTurnMs);
    connect(&m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_angle = v.toReal();
        update();
    });
}

void DialChevron::setExpanded(bool expanded)
{
    setObjectName(expanded ? "meetingInfoChevronUp" : "meetingInfoChevronDown");
    const qreal target = expanded ? 180 : 0;
    if (target == m_target) return;
    m_target = target;
    m_turn.stop();
    if (!isVisible()) {
        m_angle = m_target;
        update();
        return;
    }
    // Starting from the current angle avoids a jump on reversal: a change at 90 degrees on the way
    // to 180 runs from 90 back to 0, still over the full kTurnMs.
    m_turn.setStartValue(m_angle);
    m_turn.setEndValue(m_target);
    m_turn.start();
}

QSize DialChevron::sizeHint() const
{
    return m_chevron.deviceIndependentSize().toSize();
}

void DialChevron::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_angle == m_target || isTurning()) return;
    m_turn.setStartValue(m_angle);
    m_turn.setEndValue(m_target);
    m_turn.start();
}

void DialChevron::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.translate(width() / 2.0, height() / 2.0);
    p.rotate(m_angle);
    p.translate(-width() / 2.0, -height() / 2.0);
    p.drawPixmap(0, 0, m_chevron);
}

} // namespace Tallik::Meetings
