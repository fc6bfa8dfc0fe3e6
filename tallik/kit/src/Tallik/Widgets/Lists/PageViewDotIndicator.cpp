#include "Tallik/Widgets/Lists/PageViewDotIndicator.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Tallik::Widgets {

PageViewDotIndicator::PageViewDotIndicator(PageController& controller, int pageCount, QRgb activeColor,
                                           QRgb inactiveColor, int maxDots, double diameter, QWidget* parent)
    : QWidget(parent), m_controller(controller), m_previous(controller.page().value_or(0)), m_current(m_previous)
{
    m_painter.activeColor = activeColor;
    m_painter.inactiveColor = inactiveColor;
    m_painter.diameter = diameter;
    m_painter.gap = kGap;
    m_painter.maxDots = maxDots;
    m_painter.pageCount = pageCount;
    m_painter.page = m_current;
    m_painter.forward = true;
    if (pageCount < 2) {
        setFixedSize(0, 0);
    } else {
        // The row of n dots, and room after it for the extra dot that grows during a swipe.
        const int n = std::min(pageCount, maxDots);
        setFixedSize(int(std::ceil(n * (diameter + kGap) - kGap + (diameter + kGap))), int(std::ceil(diameter)));
    }
    m_listener = m_controller.addListener([this] { onPageUpdated(); });
}

PageViewDotIndicator::~PageViewDotIndicator()
{
    m_controller.removeListener(m_listener);
}

void PageViewDotIndicator::onPageUpdated()
{
    m_previous = m_current;
    m_current = m_controller.page().value_or(0);
    DotPainter next = m_painter;
    next.page = m_current;
    next.forward = m_current >= m_previous;
    const bool repaint = next.shouldRepaint(&m_painter);
    m_painter = next;
    if (repaint && m_painter.pageCount >= 2) update();
}

void PageViewDotIndicator::paintEvent(QPaintEvent*)
{
    ++m_repaints;
    QPainter p(this);
    // Dot centres start at 0; the row is shifted by a radius so the first dot shows whole.
    p.translate(m_painter.diameter / 2, 0);
    m_painter.paint(p, size());
}

} // namespace Tallik::Widgets
