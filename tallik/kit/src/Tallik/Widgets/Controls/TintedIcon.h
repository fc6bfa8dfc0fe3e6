#pragma once
// Tallik::Widgets::TintedIcon: paints a picture of the window's assets ("assets/img/<name>.svg")
// into a rectangle in one colour, or in its own colours, through the window's asset store.
// Nothing when the asset is not there.
#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>

class QPainter;

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets::TintedIcon {

// Whether the asset is there and readable.
bool has(TKD::UiContext& ctx, const QString& asset);
void paint(TKD::UiContext& ctx, QPainter& p, const QRectF& rect, const QString& asset, std::optional<QColor> color);
// Paints the asset at size, centred in the rectangle it is given; without the asset, the glyph in
// that colour (nothing when the glyph is empty).
std::function<void(QPainter&, const QRectF&)> centred(TKD::UiContext& ctx, const QString& asset,
                                                      std::optional<QColor> color, QSizeF size,
                                                      const QString& glyph = {});

} // namespace Tallik::Widgets::TintedIcon
