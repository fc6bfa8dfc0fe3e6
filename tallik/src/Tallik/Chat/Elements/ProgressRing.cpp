/*
 * Keeps a progress arc's time and value and paints the frame that belongs to them. Time is the
 * key's reading at construction plus what the ticker has counted since; each reading goes back
 * into the shared key, where the next ring picks it up. paint() starts and stops the ticker, so a
 * change of animates() takes effect with the next paint.
 */
#include "Tallik/Chat/Elements/ProgressRing.h"

#include "Tallik/Widgets/Progress/CircularProgressPainter.h"

#include <algorithm>

namespace Tallik::Chat::Elements {

namespace {
std::optional<double> clamped(std::optional<double> v)
{
    if (v) return std::clamp(*v, 0.0, 1.0);
    return std::nullopt;
}
} // namespace

ProgressRing::ProgressRing(TKD::UiContext& ctx, double diameter, double stroke, QColor color,
                           std::optional<double> value, QColor background, std::shared_ptr<Key> key)
    : m_diameter(diameter),
      m_stroke(stroke),
      m_color(color),
      m_background(background),
      m_value(clamped(value)),
      m_ticker(ctx, *this),
      m_key(key ? std::move(key) : std::make_shared<Key>()),
      m_baseMs(m_key->ms)
{}

ProgressRing::~ProgressRing()
{
    m_key->ms = elapsedMs();
}

uint64_t ProgressRing::elapsedMs() const
{
    const uint64_t ms = m_baseMs + m_ticker.elapsedMs();
    m_key->ms = ms;
    return ms;
}

QSizeF ProgressRing::layout(double)
{
    const QSizeF s(m_diameter, m_diameter);
    setSize(s);
    return s;
}

void ProgressRing::setValue(std::optional<double> value)
{
    // Clamped before the comparison, so going from 1.2 to 1.5 is no change and asks for no
    // repaint.
    value = clamped(value);
    if (value == m_value) return;
    m_value = value;
    repaint();
}

Widgets::CircularProgressPainter ProgressRing::painter() const
{
    using Widgets::CircularProgressPainter;
    auto frame = CircularProgressPainter::at(CircularProgressPainter::positionAt(int64_t(elapsedMs())), m_value,
                                             m_color, m_stroke);
    frame.backgroundColor = m_background;
    return frame;
}

void ProgressRing::paint(QPainter& painter) const
{
    if (animates())
        m_ticker.ensureRunning();
    else
        m_ticker.stop();
    const auto frame = this->painter();
    // With a diameter of 40 and a stroke of 4 the arc's rectangle runs from 2 to 38, half a stroke
    // in from each side.
    const double inset = frame.strokeWidth / 2;
    frame.paint(painter, QRectF(0, 0, m_diameter, m_diameter).adjusted(inset, inset, -inset, -inset));
}

} // namespace Tallik::Chat::Elements
