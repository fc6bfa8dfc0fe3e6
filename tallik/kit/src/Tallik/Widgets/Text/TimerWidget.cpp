/*
 * A repeating scheduler timer asks the builder for its text, and only a differing text leads to a
 * repaint or a new size hint. The constructor and reset() both build once before starting the
 * timer, so the first text does not wait an interval.
 */
#include "Tallik/Widgets/Text/TimerWidget.h"

#include "TKD/UiContext.h"

#include <QPainter>

namespace Tallik::Widgets {

TimerWidget::TimerWidget(TKD::UiContext& ctx, int intervalMs, Builder builder, const TextLook& look, QWidget* parent)
    : QWidget(parent),
      m_scheduler(ctx.scheduler()),
      m_intervalMs(intervalMs),
      m_builder(std::move(builder)),
      m_look(look),
      m_size(painter().size().toSize())
{
    rebuild();
    _startTimer();
}

TimerWidget::~TimerWidget()
{
    // The timer's callback holds a bare this, so it must not outlast the widget.
    m_scheduler.cancel(m_timer);
}

void TimerWidget::reset(int intervalMs, Builder builder)
{
    m_intervalMs = intervalMs;
    m_builder = std::move(builder);
    rebuild();
    _startTimer();
}

void TimerWidget::_startTimer()
{
    m_scheduler.cancel(m_timer);
    m_timer = m_scheduler.every(m_intervalMs, [this] { rebuild(); });
}

void TimerWidget::rebuild()
{
    const QString text = m_builder ? m_builder() : QString();
    // An unchanged text costs no measuring and no repaint.
    if (text == m_text) return;
    m_text = text;
    const QSize size = painter().size().toSize();
    if (size != m_size) {
        m_size = size;
        updateGeometry();
    }
    if (isVisible()) update();
}

QSize TimerWidget::sizeHint() const
{
    return m_size;
}

void TimerWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    painter().paint(p, rect());
}

} // namespace Tallik::Widgets
