#pragma once
// Tallik::Widgets::ArrowBoxDecoration: a rounded box with a 10 px arrow on one side (tooltips and
// other pointing boxes): its outline, the padding it needs and its painting with blurred shadows.
// Value type; paints into any QPainter.
#include <QColor>
#include <QMargins>
#include <QPainterPath>
#include <QRectF>

#include <vector>

class QPainter;

namespace Tallik::Widgets {

class ArrowBoxDecoration {
public:
    // The side that carries the arrow, then the end its offset is measured from (none: the middle).
    enum class ArrowPosition {
        top,
        topLeft,
        topRight,
        bottom,
        bottomLeft,
        bottomRight,
        left,
        leftTop,
        leftBottom,
        right,
        rightTop,
        rightBottom,
    };
    struct Shadow {
        QColor color;
        qreal blur = 0;
    };
    static constexpr qreal kArrowSize = 10;

    ArrowBoxDecoration(qreal arrowOffset, ArrowPosition position, qreal radius, QColor color,
                       std::vector<Shadow> boxShadow = {});

    // 10 on the arrow's side.
    QMargins padding() const;
    // The body less the arrow's side, rounded, united with the arrow.
    QPainterPath getPath(const QRectF& rect) const;
    // Where the arrow points, on the outer edge of its side.
    QPointF tip(const QRectF& rect) const;
    // Shadows (the outline blurred, not offset), then the fill.
    void paint(QPainter& p, const QRectF& rect) const;

    ArrowPosition position() const { return m_position; }
    qreal offset() const { return m_offset; }
    QColor color() const { return m_color; }

private:
    qreal m_offset;
    ArrowPosition m_position;
    qreal m_radius;
    QColor m_color;
    std::vector<Shadow> m_boxShadow;
};

} // namespace Tallik::Widgets
