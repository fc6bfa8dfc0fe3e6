#include "Tallik/Widgets/WaitIndicator.h"

#include "TKD/UiContext.h"

#include <QPainter>

#include <cmath>

namespace Tallik::Widgets {

void WaitIndicator::paint(QPainter& p, const QRectF& rect, qreal stroke, QColor color, uint64_t ms)
{
    const qreal t = qreal(ms % kTurnMs) / kTurnMs;
    // The arc grows and shrinks between 20 and 270 degrees while it turns.
    const qreal sweep = 20 + 250 * (0.5 - 0.5 * std::cos(t * 2 * M_PI));
    const qreal start = 90 - t * 360 * 2;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, stroke);
    pen.setCapStyle(Qt::SquareCap);
    p.setPen(pen);
    const qreal inset = stroke / 2;
    p.drawArc(rect.adjusted(inset, inset, -inset, -inset), int(start * 16), int(-sweep * 16));
    p.restore();
}

WaitIndicator::WaitIndicator(TKD::UiContext& ctx, int size, qreal stroke, QColor color, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_stroke(stroke), m_color(color)
{
    setObjectName("waitIndicator");
    setFixedSize(size, size);
}

WaitIndicator::~WaitIndicator() { stop(); }

void WaitIndicator::stop()
{
    if (m_timer) m_ctx.scheduler().cancel(*m_timer);
    m_timer.reset();
}

void WaitIndicator::showEvent(QShowEvent*)
{
    if (m_timer) return;
    m_timer = m_ctx.scheduler().every(kFrameMs, [this] {
        m_ms += kFrameMs;
        update();
    });
}

void WaitIndicator::hideEvent(QHideEvent*) { stop(); }

void WaitIndicator::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paint(p, QRectF(rect()), m_stroke, m_color, m_ms);
}

} // namespace Tallik::Widgets
