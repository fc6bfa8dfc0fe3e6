#pragma once
// Tallik::Widgets::TintedIcon: paints an SVG asset ("assets/img/<name>.svg", found beside the
// executable under data/) into a rectangle in one colour, or in its own colours. Nothing when the
// asset is not there.
#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>

class QPainter;

namespace Tallik::Widgets::TintedIcon {

// The asset's file, empty when there is none.
QString fileOf(const QString& asset);
void paint(QPainter& p, const QRectF& rect, const QString& asset, std::optional<QColor> color);
// Paints the asset at size, centred in the rectangle it is given; without the asset, the glyph in
// that colour (nothing when the glyph is empty).
std::function<void(QPainter&, const QRectF&)> centred(const QString& asset, std::optional<QColor> color, QSizeF size,
                                                      const QString& glyph = {});

} // namespace Tallik::Widgets::TintedIcon
