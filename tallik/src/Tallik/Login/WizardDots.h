#pragma once
// Tallik::Login::WizardDots: the carousel's row of page dots and its turn arrow, centred across
// its width: the current page's dot a 16 x 6 pill in light blue, the others 6 x 6 in track grey,
// each with 3 px on both sides, then the 16 px accent arrow.
#include <QWidget>

class QPainter;

namespace TKD {
class UiContext;
}

namespace Tallik::Login {

class WizardDots : public QWidget {
public:
    static constexpr int kMargin = 3;
    static constexpr int kHeight = 6;
    static constexpr int kCurrentWidth = 16;
    static constexpr int kArrow = 16;

    WizardDots(TKD::UiContext& ctx, int count, QWidget* parent = nullptr);

    void setCurrent(int index);
    int current() const { return m_current; }
    // The dots' rectangles in widget coordinates, page order.
    std::vector<QRectF> dotRects() const;
    QRectF arrowRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double rowWidth() const;
    // A pill for the current page, a round dot for the others.
    void buildPageIndicatorDot(QPainter& p, const QRectF& dot, bool current);
    void buildTurnArrow(QPainter& p);

    TKD::UiContext& m_ctx;
    int m_count;
    int m_current = 0;
};

} // namespace Tallik::Login
