/*
 * Draws two wave shapes and a row of bars from random targets that are renewed once per cycle.
 * Showing the widget starts the ticker; onFrame moves m_elapsed forward, and animateForward makes
 * the last targets the new start when a cycle is over. Painting derives everything from m_elapsed:
 * the eased points become clip paths over gradient fills, and the bars cross-fade on top. Hiding
 * stops the ticker but keeps m_elapsed, from which the next show continues.
 */
#include "Tallik/VisualIvr/AudioWaves.h"

#include "TKD/UiContext.h"
#include "Tallik/VisualIvr/SmoothCurve.h"

#include <QEasingCurve>
#include <QLinearGradient>
#include <QPointF>
#include <QPainter>
#include <QRandomGenerator>

#include <algorithm>

namespace Tallik::VisualIvr {

namespace {

// Spreads the colours evenly from top to bottom: four stops land at 0, 1/3, 2/3 and 1. A single
// colour goes to 0, which avoids dividing by zero.
QLinearGradient gradient(std::initializer_list<QRgb> stops)
{
    QLinearGradient g(0, 0, 0, AudioWaves::kHeight);
    const int n = int(stops.size());
    int i = 0;
    for (QRgb c : stops) g.setColorAt(n > 1 ? double(i++) / (n - 1) : 0, QColor::fromRgba(c));
    return g;
}

} // namespace

AudioWaves::AudioWaves(TKD::UiContext& ctx, QWidget* parent)
    : QWidget(parent),
      m_random([] { return QRandomGenerator::global()->generateDouble(); }),
      m_ticker(ctx.scheduler(), [this](int64_t ms) { onFrame(ms); })
{
    setObjectName("ivr.audioWaves");
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Goes along the upper edge from left to right, then back along the lower one with the same random
// offsets, so the shape is symmetric about kMiddle. With values below 1 the 60 px swing stays
// inside the 120 px height. Both end points appear twice in a row, which gives the curve
// zero-length handles between the twins.
std::vector<QPointF> AudioWaves::backgroundPoints(double w)
{
    const double q = w / 4, a = m_random(), b = m_random(), c = m_random();
    const double m = kMiddle;
    return {{0, m}, {q, m - 60 * a},     {2 * q, m - 24 * b}, {3 * q, m - 60 * c}, {w, m},
            {w, m}, {3 * q, m + 60 * c}, {2 * q, m + 24 * b}, {q, m + 60 * a},     {0, m}};
}

std::vector<QPointF> AudioWaves::foregroundPoints(double w)
{
    const double s = w / 6, a = m_random(), b = m_random(), c = m_random(), d = m_random(), e = m_random();
    const double m = kMiddle;
    return {{0, m},
            {s, m - 30 * a},
            {2 * s, m - 12 * b},
            {3 * s, m - 54 * c},
            {4 * s, m - 12 * d},
            {5 * s, m - 30 * e},
            {w, m},
            {w, m},
            {5 * s, m + 30 * e},
            {4 * s, m + 12 * d},
            {3 * s, m + 54 * c},
            {2 * s, m + 12 * b},
            {s, m + 30 * a},
            {0, m}};
}

double AudioWaves::ease(double t)
{
    // The ease-in-out cubic through (0.42, 0) and (0.58, 1).
    static const QEasingCurve curve = [] {
        QEasingCurve c(QEasingCurve::BezierSpline);
        c.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
        return c;
    }();
    return curve.valueForProgress(t);
}

double AudioWaves::t() const
{
    return std::clamp(double(m_elapsed) / kCycleMs, 0.0, 1.0);
}

void AudioWaves::showEvent(QShowEvent*)
{
    if (m_ticker.isActive()) return;
    // Shown again: the cycle goes on from where the hide stopped it, so the shapes don't jump back.
    m_resumedAt = m_elapsed;
    m_ticker.start();
}

void AudioWaves::hideEvent(QHideEvent*)
{
    m_ticker.stop();
}

void AudioWaves::resizeEvent(QResizeEvent*)
{
    // Takes effect when the next cycle picks its targets; the running one keeps its points. A
    // width of zero is ignored, so the last usable width stays.
    if (width() > 0) m_width = width();
}

void AudioWaves::onFrame(int64_t elapsedMs)
{
    // The first frame starts the first cycle; a run that completes starts the next.
    const int64_t elapsed = m_resumedAt + elapsedMs;
    // Time past the end is not carried over: a frame at 1016 ms begins the next cycle at 0.
    if (m_cycles == 0 || elapsed >= kCycleMs) {
        if (m_cycles > 0) m_elapsed = kCycleMs;
        animateForward();
        return;
    }
    m_elapsed = elapsed;
    update();
}

void AudioWaves::animateForward()
{
    m_oldBars = m_bars;
    m_bars.resize(kBars);
    for (double& h : m_bars) h = m_random() * 20;
    // Starting from the last targets keeps the shape continuous across cycles. The first cycle has
    // none, so it draws a random start as well.
    m_bgFrom = m_bgTo.empty() ? backgroundPoints(m_width) : m_bgTo;
    m_bgTo = backgroundPoints(m_width);
    m_fgFrom = m_fgTo.empty() ? foregroundPoints(m_width) : m_fgTo;
    m_fgTo = foregroundPoints(m_width);
    ++m_cycles;
    m_elapsed = 0;
    // Without this reset, a cycle resumed after a hide would pass its old offset on and cut the
    // next one short.
    m_resumedAt = 0;
    m_ticker.start();
    update();
}

PathClipperView AudioWaves::clipOf(const std::vector<QPointF>& points)
{
    if (points.empty()) return PathClipperView();
    return PathClipperView(SmoothCurve::smoothCurve(points, SmoothCurve::circleFactor()));
}

std::vector<QPointF> AudioWaves::lerp(const std::vector<QPointF>& from, const std::vector<QPointF>& to) const
{
    // Lists of different length can't be paired point by point; the empty result makes clipOf fall
    // back to the ellipse.
    if (from.size() != to.size()) return {};
    const double e = ease(t());
    std::vector<QPointF> out(from.size());
    for (size_t i = 0; i < from.size(); ++i) out[i] = from[i] + (to[i] - from[i]) * e;
    return out;
}

void AudioWaves::paintBars(QPainter& p, const std::vector<double>& bars, double opacity) const
{
    if (bars.empty() || opacity <= 0) return;
    const double w = width();
    const double barWidth = w / 200;
    // The bars fill half the width at 100 bars, and the rest is split into 101 gaps, one at each
    // end too: at 1000 px, bars of 5 px and gaps of about 4.95 px.
    const double gap = (w - barWidth * double(bars.size())) / double(bars.size() + 1);
    p.save();
    p.setOpacity(opacity);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    double x = gap;
    for (double h : bars) {
        p.drawRect(QRectF(x, kMiddle - h / 2, barWidth, h));
        x += barWidth + gap;
    }
    p.restore();
}

void AudioWaves::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, width(), kHeight);
    p.save();
    p.setClipPath(backgroundClip().getClip(box.size()));
    p.fillRect(box, gradient({0xFF4FC3F7, 0xB39575CD, 0x667E57C2, 0x1A7E57C2}));
    // Drops the clip, which would otherwise also cut the second wave and the bars.
    p.restore();
    p.save();
    p.setClipPath(foregroundClip().getClip(box.size()));
    p.fillRect(box, gradient({0xFF4FC3F7, 0xB32196F3, 0x997E57C2, 0x80AB47BC, 0xB3BA68C8, 0xFFE040FB}));
    p.restore();
    // The fade takes the first half of the cycle: at 250 ms both rows are drawn at 0.5, and from
    // 500 ms the old row is skipped.
    const double fade = std::clamp(double(m_elapsed) / kFadeMs, 0.0, 1.0);
    paintBars(p, m_oldBars, 1 - fade);
    paintBars(p, m_bars, fade);
}

} // namespace Tallik::VisualIvr
