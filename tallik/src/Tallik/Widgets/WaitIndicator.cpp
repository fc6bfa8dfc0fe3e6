/*
 * Paints one frame of the spinning arc from the time alone, and builds Spinner widgets: bare,
 * centred, or on a veil over a child.
 */
#include "Tallik/Widgets/WaitIndicator.h"

#include "Tallik/Widgets/KitColors.h"
#include "Tallik/Widgets/Spinner.h"
#include "Tallik/Widgets/Veil.h"

#include <QHBoxLayout>
#include <QPainter>

#include <cmath>

namespace Tallik::Widgets {

void WaitIndicator::paint(QPainter& p, const QRectF& rect, qreal stroke, QColor color, uint64_t ms)
{
    // t runs from 0 to just below 1. The sweep is 20 degrees at 0, 270 at one half and near 20
    // again at the end, so the wrap does not jump.
    const qreal t = qreal(ms % kTurnMs) / kTurnMs;
    // The arc grows and shrinks between 20 and 270 degrees while it turns.
    const qreal sweep = 20 + 250 * (0.5 - 0.5 * std::cos(t * 2 * M_PI));
    // Two whole turns a cycle, from the top, bring the start angle back to the same place when t
    // wraps.
    const qreal start = 90 - t * 360 * 2;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, stroke);
    pen.setCapStyle(Qt::SquareCap);
    p.setPen(pen);
    const qreal inset = stroke / 2;
    // Qt takes sixteenths of a degree, counted anticlockwise; the negative sweep runs clockwise.
    p.drawArc(rect.adjusted(inset, inset, -inset, -inset), int(start * 16), int(-sweep * 16));
    p.restore();
}

QWidget* WaitIndicator::build(TKD::UiContext& ctx, int size)
{
    return new Spinner(ctx, size, 2, QColor::fromRgba(KitColors::accent));
}

QWidget* WaitIndicator::center(TKD::UiContext& ctx, int size)
{
    auto* w = new QWidget;
    w->setObjectName("waitCenter");
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(build(ctx, size), 0, Qt::AlignCenter);
    return w;
}

QWidget* WaitIndicator::overlay(TKD::UiContext& ctx, int size, int alpha, QWidget* child)
{
    QColor white(Qt::white);
    white.setAlpha(alpha);
    // A size of 0 or less gives the veil without a spinner.
    return new Veil(child, white, size > 0 ? build(ctx, size) : nullptr);
}

} // namespace Tallik::Widgets
