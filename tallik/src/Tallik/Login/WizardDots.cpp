/*
 * Paints a row of page marks followed by an arrow, all computed from the widget's size, the page
 * count and the current index. rowWidth() is the common measure: dotRects() starts from the
 * centred row's left end and arrowRect() counts back from its right end, so the three must agree
 * on margins and sizes. setCurrent() changes the index and asks for a repaint.
 */
#include "Tallik/Login/WizardDots.h"

#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Controls/TintedIcon.h"

#include <QPainter>
#include <QPainterPath>

namespace Tallik::Login {

WizardDots::WizardDots(TKD::UiContext& ctx, int count, QWidget* parent) : QWidget(parent), m_ctx(ctx), m_count(count)
{
    setObjectName("wizardDots");
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(kArrow);
}

void WizardDots::setCurrent(int index)
{
    if (index == m_current) return;
    m_current = index;
    update();
}

double WizardDots::rowWidth() const
{
    // Three pages give 3 * 6 + 16 + 2 * 6 + 16 + 6 = 68. One dot is always counted wide, so the
    // row keeps its width as pages turn.
    const int others = m_count > 0 ? m_count - 1 : 0;
    return m_count * 2 * kMargin + (m_count > 0 ? kCurrentWidth : 0) + others * kHeight + kArrow + 2 * kMargin;
}

std::vector<QRectF> WizardDots::dotRects() const
{
    std::vector<QRectF> out;
    double x = (width() - rowWidth()) / 2;
    const double y = (height() - kHeight) / 2.0;
    for (int i = 0; i < m_count; ++i) {
        const double w = i == m_current ? kCurrentWidth : kHeight;
        out.emplace_back(x + kMargin, y, w, kHeight);
        x += w + 2 * kMargin;
    }
    return out;
}

QRectF WizardDots::arrowRect() const
{
    // In a widget 100 wide with three pages the row spans 16 to 84, so the arrow starts at 84 - 3
    // - 16 = 65, right after the last dot's margin.
    const double x = (width() + rowWidth()) / 2 - kMargin - kArrow;
    return {x, (height() - kArrow) / 2.0, double(kArrow), double(kArrow)};
}

QSize WizardDots::sizeHint() const
{
    return {int(rowWidth()), kArrow};
}

void WizardDots::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const std::vector<QRectF> dots = dotRects();
    for (int i = 0; i < int(dots.size()); ++i) buildPageIndicatorDot(p, dots[size_t(i)], i == m_current);
    buildTurnArrow(p);
}

void WizardDots::buildPageIndicatorDot(QPainter& p, const QRectF& dot, bool current)
{
    p.setBrush(QColor::fromRgba(current ? Widgets::KitColors::selectionBlue : Widgets::KitColors::divider));
    p.drawRoundedRect(dot, kHeight / 2.0, kHeight / 2.0);
}

void WizardDots::buildTurnArrow(QPainter& p)
{
    Widgets::TintedIcon::paint(m_ctx, p, arrowRect(), "assets/img/arrow-right.svg",
                               QColor::fromRgba(Widgets::KitColors::accent));
}

} // namespace Tallik::Login
