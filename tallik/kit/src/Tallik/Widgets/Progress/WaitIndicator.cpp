#include "Tallik/Widgets/Progress/WaitIndicator.h"

#include "Tallik/Widgets/Progress/CircularProgressPainter.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Progress/Spinner.h"
#include "Tallik/Widgets/Overlay/Veil.h"

#include <QHBoxLayout>
#include <QPainter>

#include <optional>

namespace Tallik::Widgets {

void WaitIndicator::paint(QPainter& p, const QRectF& rect, qreal stroke, QColor color, uint64_t ms)
{
    const qreal inset = stroke / 2;
    CircularProgressPainter::at(CircularProgressPainter::positionAt(int64_t(ms)), std::nullopt, color, stroke)
        .paint(p, rect.adjusted(inset, inset, -inset, -inset));
}

QWidget* WaitIndicator::build(TKD::UiContext& ctx, int size)
{
    return new Spinner(ctx, size, kStroke, QColor::fromRgba(KitColors::accent));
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
    return new Veil(child, white, size > 0 ? build(ctx, size) : nullptr);
}

} // namespace Tallik::Widgets
