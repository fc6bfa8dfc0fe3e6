#pragma once
// Tallik::VisualIvr::AudioWaves: the decorative picture of the visual IVR's message page, 120
// high across the width: two colour-graded wave blobs that morph into new random shapes every
// second and a row of 100 thin white bars, replaced with a 500 ms cross-fade each cycle. Runs on
// the window's scheduler while shown; follows no audio.
#include "Tallik/VisualIvr/PathClipperView.h"
#include "Tallik/Widgets/Theme/KitTicker.h"

#include <QPointF>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace TKD {
class UiContext;
}

namespace Tallik::VisualIvr {

class AudioWaves : public QWidget {
public:
    static constexpr int kHeight = 120;
    static constexpr int kMiddle = 60;
    static constexpr int kBars = 100;
    static constexpr int kCycleMs = 1000;
    static constexpr int kFadeMs = 500;
    using Random = std::function<double()>; // uniform in [0, 1)

    explicit AudioWaves(TKD::UiContext& ctx, QWidget* parent = nullptr);

    void setRandom(Random random) { m_random = std::move(random); }
    // The lists of a cycle at width w.
    std::vector<QPointF> backgroundPoints(double w);
    std::vector<QPointF> foregroundPoints(double w);
    const std::vector<double>& bars() const { return m_bars; }
    int cycles() const { return m_cycles; }
    // Animation value t of the current cycle, 0 to 1.
    double t() const;
    // The share of the way from a cycle's start points to its targets at t.
    static double ease(double t);
    // The points of a wave at the current frame (none before the first cycle).
    std::vector<QPointF> backgroundNow() const { return lerp(m_bgFrom, m_bgTo); }
    std::vector<QPointF> foregroundNow() const { return lerp(m_fgFrom, m_fgTo); }
    double drawWidth() const { return m_width; }
    // The clips of the two waves at the current frame: the ellipse of the box before the first
    // cycle.
    PathClipperView backgroundClip() const { return clipOf(backgroundNow()); }
    PathClipperView foregroundClip() const { return clipOf(foregroundNow()); }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    void onFrame(int64_t elapsedMs);
    void animateForward();
    static PathClipperView clipOf(const std::vector<QPointF>& points);
    std::vector<QPointF> lerp(const std::vector<QPointF>& from, const std::vector<QPointF>& to) const;
    void paintBars(class QPainter& p, const std::vector<double>& bars, double opacity) const;

    Random m_random;
    Widgets::KitTicker m_ticker;
    double m_width = 120;
    int64_t m_elapsed = 0;
    // The cycle's time already run when the ticker last started (a show after a hide).
    int64_t m_resumedAt = 0;
    int m_cycles = 0;
    std::vector<double> m_bars, m_oldBars;
    std::vector<QPointF> m_bgFrom, m_bgTo, m_fgFrom, m_fgTo;
};

} // namespace Tallik::VisualIvr
