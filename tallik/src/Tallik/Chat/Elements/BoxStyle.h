#pragma once
// Tallik::Chat::Elements::BoxStyle: the decoration of a box element: padding, background colour,
// corner radius, border, and whether children are clipped to the rounded shape. A plain value.
#include <QColor>
#include <QMarginsF>
#include <QRectF>

class QPainter;
class QPainterPath;

namespace Tallik::Chat::Elements {

struct BoxStyle {
    QMarginsF padding;
    QColor background = Qt::transparent;
    double radius = 0;
    QColor borderColor = Qt::transparent;
    double borderWidth = 0;
    // Clips the children to the rounded rectangle (pictures in rounded bubbles).
    bool clip = false;

    double horizontal() const { return padding.left() + padding.right(); }
    double vertical() const { return padding.top() + padding.bottom(); }

    // The rounded outline of a box of rect.
    QPainterPath shape(const QRectF& rect) const;
    // Fills the background of rect.
    void paintBackground(QPainter& painter, const QRectF& rect) const;
    // Strokes the border inside rect.
    void paintBorder(QPainter& painter, const QRectF& rect) const;
};

} // namespace Tallik::Chat::Elements
