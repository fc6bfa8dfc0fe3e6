#pragma once
// Tallik::Widgets::AvatarPaint: the painting steps the avatar and badge renderers share: rounded
// shapes, rings drawn inside a shape's edge, a picture in cover fit, and content clipped to one or
// more shapes with anti-aliased edges (drawn through a layer at the painter's pixel ratio, since
// the raster engine clips without anti-aliasing).
#include <QColor>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QRectF>

#include <functional>

class QPainter;

namespace Tallik::Widgets {

class AvatarPaint {
public:
    // A rectangle rounded by radius on the corners asked (all by default); radius <= 0: square.
    static QPainterPath rounded(const QRectF& rect, double radius, bool top = true, bool bottom = true);
    // A ring of width along the inside of the rounded rectangle's edge.
    static void ring(QPainter& p, const QRectF& rect, double radius, double width, QColor color);
    static void fillRounded(QPainter& p, const QRectF& rect, double radius, const QBrush& brush);
    // The picture over rect in cover fit at alignment (0, -0.5) (the network view's painter).
    static void cover(QPainter& p, const QImage& image, const QRectF& rect, bool smooth, double opacity = 1.0);
    // The pixel ratio of what p paints into at last (a backing store, a grab's or a render's image).
    static double pixelRatio(QPainter& p);
    // content painted, then cut to every shape (logical coordinates of p); no shapes: drawn as is.
    static void clipped(QPainter& p, const QRectF& bounds, const QList<QPainterPath>& shapes,
                        const std::function<void(QPainter&)>& content);
};

} // namespace Tallik::Widgets
