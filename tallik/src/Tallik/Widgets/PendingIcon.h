#pragma once
// Tallik::Widgets::PendingIcon: paints an icon's place (a thin box in the icon's colour) and keeps
// its asset name, where the kit's picture assets are not wired in yet.
// FIXME: draw the asset itself once the asset store is in the kit.
#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

namespace Tallik::Widgets {

class PendingIcon {
public:
    static void paint(QPainter& p, const QRectF& rect, const QString& assetName, QRgb color);
};

} // namespace Tallik::Widgets
