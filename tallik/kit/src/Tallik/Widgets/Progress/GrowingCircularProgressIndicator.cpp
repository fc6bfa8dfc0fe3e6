/*
 * Runs a ring from a ticker: each tick stores the controller position in m_t and repaints, and
 * painting derives the whole frame from m_t and m_value. setValue() stops the ticker at a full
 * ring and restarts it for other values. The static functions hold no state, so the widget and
 * lists share one drawing path.
 */
#include "Tallik/Widgets/Progress/GrowingCircularProgressIndicator.h"

#include "TKD/UiContext.h"

#include <algorithm>
#include <cmath>

namespace Tallik::Widgets {

GrowingCircularProgressIndicator::GrowingCircularProgressIndicator(TKD::UiContext& ctx, double size,
                                                                   std::optional<double> value, QColor color,
                                                                   QWidget* parent)
    : QWidget(parent),
      m_size(size),
      m_value(clampValue(value)),
      m_color(std::move(color)),
      m_ticker(ctx.scheduler(), [this](int64_t elapsed) {
          // The position advances even while the widget is hidden; only the repaint is skipped.
          m_t = CircularProgressPainter::positionAt(m_baseMs + elapsed);
          if (isVisible()) update();
      })
{
    const int side = int(std::ceil(size));
    setFixedSize(side, side);
    // An empty value also compares unequal to 1.0, so the indeterminate spinner starts here too.
    if (m_value != 1.0) m_ticker.start();
}

std::optional<double> GrowingCircularProgressIndicator::clampValue(std::optional<double> value)
{
    if (!value) return std::nullopt;
    // Tested before the clamp, which would hand a NaN back unchanged.
    if (std::isnan(*value)) return 1.0;
    return std::clamp(*value, 0.0, 1.0);
}

CircularProgressPainter GrowingCircularProgressIndicator::painterAt(double t, double size, std::optional<double> value,
                                                                    const QColor& color)
{
    const auto v = clampValue(value);
    // A value of 0 still shows a 5 % arc, 0.5 gives 0.525 and 1 the full ring.
    return CircularProgressPainter::at(t, v ? std::optional<double>(0.05 + 0.95 * *v) : std::nullopt, color, size / 16);
}

void GrowingCircularProgressIndicator::paintAt(QPainter& p, const QRectF& rect, double t, std::optional<double> value,
                                               const QColor& color)
{
    const double size = std::min(rect.width(), rect.height());
    const auto painter = painterAt(t, size, value, color);
    // The stroke stays inside the square.
    const double half = painter.strokeWidth / 2;
    painter.paint(p, QRectF(rect.topLeft(), QSizeF(size, size)).adjusted(half, half, -half, -half));
}

void GrowingCircularProgressIndicator::setValue(std::optional<double> value)
{
    m_value = clampValue(value);
    if (m_value == 1.0) {
        m_ticker.stop();
    } else if (!m_ticker.isActive()) {
        // Turns the kept position back into milliseconds, so that the ring goes on from where it
        // stopped. This relies on the ticker's elapsed time counting from its latest start. A
        // ticker already running keeps its base, or the arc would jump.
        m_baseMs = int64_t(std::llround(m_t * double(CircularProgressPainter::kDurationMs)));
        m_ticker.start();
    }
    update();
}

CircularProgressPainter GrowingCircularProgressIndicator::currentPainter() const
{
    return painterAt(m_t, m_size, m_value, m_color);
}

void GrowingCircularProgressIndicator::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Uses m_size, not rect(): for a size of 20.5 the widget is 21 wide but the ring stays 20.5.
    paintAt(p, QRectF(0, 0, m_size, m_size), m_t, m_value, m_color);
}

} // namespace Tallik::Widgets
