/*
 * Pictures are drawn through the asset store that belongs to the context. The function made by
 * centred chooses between asset and glyph each time it runs, not when it is made.
 */
#include "Tallik/Widgets/Controls/TintedIcon.h"

#include "Tallik/Style/AssetStore.h"

#include <QPainter>

namespace Tallik::Widgets::TintedIcon {

bool has(TKD::UiContext& ctx, const QString& asset)
{
    return !asset.isEmpty() && !Style::AssetStore::of(ctx).naturalSize(asset).isEmpty();
}

void paint(TKD::UiContext& ctx, QPainter& p, const QRectF& rect, const QString& asset, std::optional<QColor> color)
{
    if (asset.isEmpty()) return;
    Style::AssetStore::of(ctx).paint(p, rect, asset, color);
}

std::function<void(QPainter&, const QRectF&)> centred(TKD::UiContext& ctx, const QString& asset,
                                                      std::optional<QColor> color, QSizeF size, const QString& glyph)
{
    // The context is held by reference and must outlive the returned function; the other values
    // are copied.
    return [&ctx, asset, color, size, glyph](QPainter& p, const QRectF& r) {
        // A 20 x 20 size in a 40 x 40 rectangle at the origin gives a 20 x 20 rectangle at 10, 10.
        const QRectF at(r.center() - QPointF(size.width() / 2, size.height() / 2), size);
        if (has(ctx, asset)) return paint(ctx, p, at, asset, color);
        if (glyph.isEmpty()) return;
        QFont f = p.font();
        f.setPixelSize(int(size.height()));
        p.save();
        p.setFont(f);
        p.setPen(color.value_or(Qt::black));
        p.drawText(at, Qt::AlignCenter, glyph);
        p.restore();
    };
}

} // namespace Tallik::Widgets::TintedIcon
