/*
 * Paints from the outside in: the white circle, the light one, then the tinted arrow, all placed
 * as fractions of the size. The tap itself is handled by the base class.
 */
#include "Tallik/Widgets/Controls/ScrollButton.h"

#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Controls/TintedIcon.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Tallik::Widgets {

namespace {

constexpr double kPadding = 0.11;
constexpr double kInner = 0.88;

} // namespace

ScrollButton::ScrollButton(TKD::UiContext& ctx, double size, bool back, std::function<void()> onTap, QWidget* parent)
    : TappableWidget(std::move(onTap), parent), m_ctx(ctx), m_size(size), m_back(back)
{
    // Rounded up so that a fractional size is not clipped: 30.5 gives a widget of 31, while
    // painting goes on with 30.5.
    const int side = int(std::ceil(size));
    setFixedSize(side, side);
}

QRectF ScrollButton::innerCircle(double size)
{
    const double pad = size * kPadding;
    // The smaller limit wins: at size 100 the pad is 11, so 78 beats 88 and the circle starts at
    // 11.
    const double d = std::min(size * kInner, size - 2 * pad);
    return {(size - d) / 2, (size - d) / 2, d, d};
}

QRectF ScrollButton::arrowBox(double size)
{
    // The same pad again inside the circle: at size 100 the arrow's box starts at 22 and is 56
    // wide.
    const double pad = size * kPadding;
    return innerCircle(size).adjusted(pad, pad, -pad, -pad);
}

QString ScrollButton::arrowAsset() const
{
    return m_back ? QStringLiteral("assets/img/arrow-left.svg") : QStringLiteral("assets/img/arrow-right.svg");
}

void ScrollButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(0, 0, m_size, m_size));
    p.setBrush(QColor::fromRgba(KitColors::lightAccent));
    p.drawEllipse(innerCircle(m_size));
    TintedIcon::paint(m_ctx, p, arrowBox(m_size), arrowAsset(), QColor::fromRgba(KitColors::darkText));
}

} // namespace Tallik::Widgets
