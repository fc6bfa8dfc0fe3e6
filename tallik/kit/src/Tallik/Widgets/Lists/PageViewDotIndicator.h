#pragma once
// Tallik::Widgets::PageViewDotIndicator: a paged view's position as a short row of dots (at most
// `maxDots`), the current page's dot in the active colour. It follows the page controller it was
// made with, which must outlive it; nothing shows for fewer than two pages. The control is one dot
// step wider than its row of dots, for the dot that grows at the end of a swipe.
// Thread: the GUI thread.
#include "Tallik/Widgets/Lists/DotPainter.h"
#include "Tallik/Widgets/Lists/PageController.h"

#include <QWidget>

namespace Tallik::Widgets {

class PageViewDotIndicator : public QWidget {
public:
    static constexpr double kGap = 6;

    PageViewDotIndicator(PageController& controller, int pageCount, QRgb activeColor, QRgb inactiveColor, int maxDots,
                         double diameter, QWidget* parent = nullptr);
    ~PageViewDotIndicator() override;

    const DotPainter& painter() const { return m_painter; }
    int repaints() const { return m_repaints; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void onPageUpdated();

    PageController& m_controller;
    PageController::ListenerId m_listener;
    double m_previous;
    double m_current;
    DotPainter m_painter;
    int m_repaints = 0;
};

} // namespace Tallik::Widgets
