#pragma once
// Tallik::Widgets::TintedIcon: paints an SVG asset ("assets/img/<name>.svg", found beside the
// executable under data/) into a rectangle in one colour, or in its own colours. Nothing when the
// asset is not there.
#include <QColor>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

namespace Tallik::Widgets::TintedIcon {

// The asset's file, empty when there is none.
QString fileOf(const QString& asset);
void paint(QPainter& p, const QRectF& rect, const QString& asset, std::optional<QColor> color);

} // namespace Tallik::Widgets::TintedIcon
