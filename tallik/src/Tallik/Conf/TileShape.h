#pragma once
// Tallik::Conf::TileShape: a tile's rounded rectangle split for painting: the pixels wholly inside
// it (three bands, drawn and filled as they are, with no clip) and the four corner squares, whose
// antialiased edge is the only part that needs the shape's path. Filling or drawing through the
// split gives the pixels of the whole shape's antialiased fill or clip.
#include <QPainterPath>
#include <QRect>

#include <array>

class QImage;
class QPainter;

namespace Tallik::Conf {

class TileShape {
public:
    static constexpr int kRadius = 8;

    explicit TileShape(const QRect& rect);

    const QRect& rect() const { return m_rect; }
    // The bands wholly inside; empty ones where the rectangle is smaller than its corners.
    const std::array<QRect, 3>& inside() const { return m_inside; }
    // The parts of the four corner squares inside the shape.
    const QPainterPath& corners() const { return m_corners; }
    // Whether the split holds: a rectangle at least two radii wide and high.
    bool splits() const { return m_splits; }

    void fill(QPainter& p, const QColor& color) const;
    // image (in device pixels of ratio 1) with its top-left at at, clipped to the shape.
    void draw(QPainter& p, QPoint at, const QImage& image) const;

private:
    QRect m_rect;
    bool m_splits = false;
    std::array<QRect, 3> m_inside;
    QPainterPath m_corners;
};

} // namespace Tallik::Conf
