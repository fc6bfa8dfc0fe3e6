#include "Tallik/Widgets/Controls/KnobControl.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QPointer>
#include <QVariantAnimation>

#include <optional>

namespace Tallik::Widgets {

namespace {

// The knob of the control tapped last, for the control an owner makes in its place.
struct TappedKnob {
    QPointer<QWidget> control; // the tapped one
    QPointer<QWidget> window;
    QString name;
    QRect place; // in the window
    double position = 0;
    bool value = false;  // the value the tap asked for
    uint64_t serial = 0; // controls made up to the tap take nothing over
    QElapsedTimer since;
};

// A successor shows up within a slide's time, or the knob it would take over is stale.
constexpr int kTakeOverMs = 2 * KnobControl::kSlideMs;

thread_local std::optional<TappedKnob> t_tapped;
thread_local uint64_t t_serial = 0;

QRect placeInWindow(const QWidget* w)
{
    return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
}

} // namespace

KnobControl::KnobControl(bool value, std::function<void(bool)> onChange, QWidget* parent)
    : QWidget(parent),
      m_value(value),
      m_position(value ? 1.0 : 0.0),
      m_onChange(std::move(onChange)),
      m_serial(++t_serial)
{
    setCursor(m_onChange ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void KnobControl::setValue(bool value)
{
    if (value == m_value) return;
    m_value = value;
    // An owner that updates the tapped control in place leaves nothing to take over.
    if (t_tapped && t_tapped->control == this) t_tapped.reset();
    slideTo(value ? 1.0 : 0.0);
}

void KnobControl::slideTo(double target)
{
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
    m_slide->setEndValue(target);
    m_slide->start();
}

bool KnobControl::takeOverSlide()
{
    if (m_painted) return false;
    m_painted = true;
    if (!t_tapped) return false;
    if (t_tapped->since.elapsed() > kTakeOverMs) {
        t_tapped.reset();
        return false;
    }
    const TappedKnob& t = *t_tapped;
    if (m_serial <= t.serial || t.value != m_value || t.window != window() || t.name != objectName() ||
        t.place != placeInWindow(this))
        return false;
    const double from = t.position;
    t_tapped.reset();
    const double target = m_value ? 1.0 : 0.0;
    if (from == target) return false;
    m_position = from;
    slideTo(target);
    return true;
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
        TappedKnob tapped{this, window(), objectName(), placeInWindow(this), m_position, !m_value, t_serial, {}};
        tapped.since.start();
        t_tapped = std::move(tapped);
        auto onChange = m_onChange; // the owner may rebuild and delete this control
        onChange(!m_value);
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

} // namespace Tallik::Widgets
