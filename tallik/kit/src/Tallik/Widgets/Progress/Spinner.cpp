/*
 * Animates a circular indicator with a repeating scheduler timer that exists only between a show
 * and the next hide or destruction. Each tick adds a fixed step to m_ms, from which painting
 * derives the frame, so the animation pauses while hidden and resumes at the same phase.
 */
#include "Tallik/Widgets/Progress/Spinner.h"

#include "TKD/UiContext.h"
#include "Tallik/Widgets/Progress/CircularProgressPainter.h"
#include "Tallik/Widgets/Progress/WaitIndicator.h"

#include <QPainter>


namespace Tallik::Widgets {

Spinner::Spinner(TKD::UiContext& ctx, int size, qreal stroke, QColor color, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_stroke(stroke), m_color(color)
{
    setObjectName("waitIndicator");
    setFixedSize(size, size);
}

Spinner::~Spinner()
{
    // The timer's callback captures this, so it must be cancelled before the widget is gone.
    stop();
}

void Spinner::stop()
{
    if (m_timer) m_ctx.scheduler().cancel(*m_timer);
    m_timer.reset();
}

void Spinner::showEvent(QShowEvent*)
{
    // A repeated show event must not overwrite the handle, or the first timer could no longer be
    // cancelled.
    if (m_timer) return;
    m_timer = m_ctx.scheduler().every(kFrameMs, [this] {
        m_ms += kFrameMs;
        update();
    });
}

void Spinner::hideEvent(QHideEvent*)
{
    stop();
}

void Spinner::setValue(std::optional<double> value)
{
    m_value = value;
    update();
}

void Spinner::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!m_value) return WaitIndicator::paint(p, QRectF(rect()), m_stroke, m_color, m_ms);
    // WaitIndicator::paint insets by itself; this path has to do it here.
    const qreal inset = m_stroke / 2;
    CircularProgressPainter::at(CircularProgressPainter::positionAt(int64_t(m_ms)), m_value, m_color, m_stroke)
        .paint(p, QRectF(rect()).adjusted(inset, inset, -inset, -inset));
}

} // namespace Tallik::Widgets
