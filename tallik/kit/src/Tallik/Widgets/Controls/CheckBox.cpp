/*
 * Draws a check mark at a scale between 0 and 1 and turns clicks into requests for the opposite
 * value. A tap on the box, a tap on its label or the Space key ends in report, which calls the
 * owner's callback and leaves m_value alone. The owner answers with setValue, which stores the
 * value and lets animateFrom run a scheduler timer. Each tick advances m_elapsedMs and repaints,
 * and markScale turns that into the size paintBox draws.
 */
#include "Tallik/Widgets/Controls/CheckBox.h"

#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/TextLook.h"
#include "Tallik/Widgets/Controls/TintedIcon.h"
#include "Tallik/Widgets/Theme/FadedLayer.h"
#include "TKD/Scheduler.h"
#include "TKD/UiContext.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QLabel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace Tallik::Widgets {

namespace {

// The padding on both sides plus the 12 px icon fills the side: 4 + 12 + 4 = 20 for round, 2 + 12
// + 2 = 16 for square. The round radius is half its side, which makes a circle.
struct Drawing {
    int side;
    double radius;
    int border;  // unchecked
    int padding; // around the check icon
};

Drawing drawingOf(CheckBoxShape shape)
{
    return shape == CheckBoxShape::round ? Drawing{20, 10, 3, 4} : Drawing{16, 4, 2, 2};
}

} // namespace

CheckBox::CheckBox(TKD::UiContext& ctx, bool value, std::function<void(bool)> onChange, CheckBoxShape shape,
                   bool clickable, QWidget* parent)
    : QWidget(parent),
      m_ctx(ctx),
      m_value(value),
      m_shape(shape),
      m_onChange(std::move(onChange)),
      m_clickable(clickable)
{
    const int side = drawingOf(shape).side;
    setFixedSize(side, side);
    if (clickable) setCursor(Qt::PointingHandCursor);
}

CheckBox::~CheckBox()
{
    // The timer belongs to the context's scheduler, not to this widget, so it has to be stopped
    // here. The context must outlive the box.
    if (m_timer) m_ctx.scheduler().cancel(m_timer);
}

// m_value must already hold the new value, as it is compared with previous here and is the target
// in markScale. Equal values or a duration of 0 or less draw the end state at once.
void CheckBox::animateFrom(bool previous, int ms)
{
    if (m_timer) m_ctx.scheduler().cancel(m_timer);
    m_timer = 0;
    m_from = previous;
    m_animationMs = previous == m_value ? 0 : ms;
    m_elapsedMs = 0;
    if (m_animationMs <= 0) return update();
    // The tick checks this pointer first, so one that comes after the box is deleted does nothing.
    QPointer<CheckBox> self(this);
    m_timer = m_ctx.scheduler().every(kFrameMs, [self] {
        if (!self) return;
        // Time is counted in ticks of 16 ms, not read from a clock, and capped at the duration:
        // for 100 ms the sixth tick gives 96 and the seventh, capped from 112 to 100, ends the
        // run.
        self->m_elapsedMs = std::min(self->m_animationMs, self->m_elapsedMs + kFrameMs);
        if (self->m_elapsedMs >= self->m_animationMs) {
            self->m_ctx.scheduler().cancel(self->m_timer);
            self->m_timer = 0;
        }
        self->update();
    });
    update();
}

void CheckBox::setValue(bool value, int ms)
{
    // An unchanged value returns early and leaves a running animation undisturbed.
    if (value == m_value) return;
    m_value = value;
    animateFrom(!value, ms);
}

// With 48 of 100 ms elapsed, a box being checked gives 0 + 1 * 0.48 = 0.48 and one being unchecked
// gives 1 - 0.48 = 0.52. Without a timer it is the end value.
double CheckBox::markScale() const
{
    const double target = m_value ? 1 : 0;
    if (!m_timer || m_animationMs <= 0) return target;
    const double t = std::clamp(double(m_elapsedMs) / m_animationMs, 0.0, 1.0);
    const double from = m_from ? 1 : 0;
    return from + (target - from) * t;
}

CheckBox* CheckBox::build(TKD::UiContext& ctx, bool value, std::function<void(bool)> onChange, CheckBoxShape shape,
                          QWidget* parent)
{
    return new CheckBox(ctx, value, std::move(onChange), shape, true, parent);
}

CheckBox* CheckBox::buildRoundWidget(TKD::UiContext& ctx, bool value, QWidget* parent)
{
    return new CheckBox(ctx, value, nullptr, CheckBoxShape::round, false, parent);
}

CheckBox* CheckBox::buildSquireWidget(TKD::UiContext& ctx, bool value, QWidget* parent)
{
    return new CheckBox(ctx, value, nullptr, CheckBoxShape::squire, false, parent);
}

QWidget* CheckBox::withRightLabel(TKD::UiContext& ctx, Qt::Alignment alignment, bool value,
                                  std::function<void(bool)> onChange, const QString& label, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setAlignment(alignment);
    auto* box = build(ctx, value, std::move(onChange), CheckBoxShape::squire);
    box->setObjectName("box");
    layout->addWidget(box);
    layout->addSpacing(8);
    auto* text = new QLabel(label);
    text->setObjectName("label");
    // Plain text keeps a label that looks like markup from being rendered as rich text.
    text->setTextFormat(Qt::PlainText);
    TextLook{16, QFont::Normal, KitColors::darkText}.apply(text);
    text->setCursor(Qt::PointingHandCursor);
    // The box receives the label's events in eventFilter, so a tap on the text reports through the
    // same callback.
    text->installEventFilter(box);
    layout->addWidget(text);
    return row;
}

void CheckBox::setOpacity(qreal opacity)
{
    if (opacity == m_opacity) return;
    m_opacity = opacity;
    update();
}

void CheckBox::paintEvent(QPaintEvent*)
{
    QPainter on(this);
    on.setRenderHint(QPainter::Antialiasing);
    FadedLayer::paint(on, *this, m_opacity, [this](QPainter& p) { paintBox(p); });
}

void CheckBox::paintBox(QPainter& p)
{
    const Drawing d = drawingOf(m_shape);
    const QRectF box(0, 0, d.side, d.side);
    const double scale = markScale();
    if (scale < 1) {
        // A pen is centred on its path, so the path moves in by half the border to keep the stroke
        // inside the box: for round, 1.5 px in and a radius of 8.5.
        const double half = d.border / 2.0;
        p.setPen(QPen(QColor::fromRgba(KitColors::lineGrey), d.border));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box.adjusted(half, half, -half, -half), d.radius - half, d.radius - half);
    }
    if (scale > 0) {
        // The filled mark, grown about the centre.
        p.save();
        // Moving the centre to the origin, scaling and moving back keeps the centre fixed: at
        // scale 0.5 a 20 px mark spans 5 to 15. The icon shares the transform and grows with it.
        p.translate(box.center());
        p.scale(scale, scale);
        p.translate(-box.center());
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(KitColors::accent));
        p.drawRoundedRect(box, d.radius, d.radius);
        TintedIcon::paint(m_ctx, p, QRectF(d.padding, d.padding, kIconSize, kIconSize), kCheckIcon, QColor(Qt::white));
        p.restore();
    }
}

bool CheckBox::report()
{
    if (!m_onChange) return false;
    auto onChange = m_onChange; // the owner may rebuild and delete this box
    onChange(!m_value);
    return true;
}

void CheckBox::mousePressEvent(QMouseEvent* event)
{
    m_tap.press(event);
    QWidget::mousePressEvent(event);
}

void CheckBox::mouseReleaseEvent(QMouseEvent* event)
{
    // Once report returns true the callback may have deleted the box, so nothing of it is touched
    // afterwards.
    if (m_clickable && m_tap.release(event, rect()) && report()) return;
    QWidget::mouseReleaseEvent(event);
}

void CheckBox::keyPressEvent(QKeyEvent* event)
{
    // Only a box its owner made focusable gets keys: Space toggles it.
    if (m_clickable && event->key() == Qt::Key_Space && !event->isAutoRepeat() && report()) return;
    QWidget::keyPressEvent(event);
}

// The label has its own tap state, so a press on the label and a release on the box do not
// combine. Its presses and releases are consumed; other events pass through.
bool CheckBox::eventFilter(QObject* watched, QEvent* event)
{
    auto* label = qobject_cast<QWidget*>(watched);
    if (!label || !m_clickable) return false;
    if (event->type() == QEvent::MouseButtonPress) {
        m_labelTap.press(static_cast<QMouseEvent*>(event));
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        if (m_labelTap.release(static_cast<QMouseEvent*>(event), label->rect())) report();
        return true;
    }
    return false;
}

} // namespace Tallik::Widgets
