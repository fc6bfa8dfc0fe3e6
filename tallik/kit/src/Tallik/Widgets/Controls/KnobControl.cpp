#include "Tallik/Widgets/Controls/KnobControl.h"

#include <QPainter>
#include <QVariantAnimation>

namespace Tallik::Widgets {

KnobControl::KnobControl(bool value, std::function<void(bool)> onChange, QWidget* parent)
    : QWidget(parent), m_value(value), m_position(value ? 1.0 : 0.0), m_onChange(std::move(onChange))
{
    setCursor(m_onChange ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void KnobControl::setValue(bool value)
{
    if (value == m_value) return;
    m_value = value;
    if (!m_slide) {
        m_slide = new QVariantAnimation(this);
        m_slide->setDuration(kSlideMs);
        m_slide->setEasingCurve(QEasingCurve::OutQuad);
        connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            m_position = v.toDouble();
            knobMoved();
        });
    }
    m_slide->stop();
    m_slide->setStartValue(m_position);
    m_slide->setEndValue(value ? 1.0 : 0.0);
    m_slide->start();
}

void KnobControl::paintShadow(QPainter& p, const QRectF& rect, double radius, QRgb color)
{
    const QColor c = QColor::fromRgba(color);
    p.save();
    p.setPen(Qt::NoPen);
    // Spread 1 around the shape, then a half-strength ring for the blur.
    const QRectF spread = rect.translated(1, 1).adjusted(-1, -1, 1, 1);
    QColor soft = c;
    soft.setAlphaF(c.alphaF() / 2);
    p.setBrush(soft);
    p.drawRoundedRect(spread.adjusted(-0.5, -0.5, 0.5, 0.5), radius + 1.5, radius + 1.5);
    p.setBrush(c);
    p.drawRoundedRect(spread, radius + 1, radius + 1);
    p.restore();
}

void KnobControl::mousePressEvent(QMouseEvent* event)
{
    m_tap.press(event);
    QWidget::mousePressEvent(event);
}

void KnobControl::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_tap.release(event, rect()) && m_onChange) {
        auto onChange = m_onChange; // the owner may rebuild and delete this control
        onChange(!m_value);
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

} // namespace Tallik::Widgets
