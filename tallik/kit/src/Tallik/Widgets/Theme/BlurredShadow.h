#pragma once
// Tallik::Widgets::BlurredShadow: a shape's shadow drawn through a normal blur, the way the kit's
// decorations draw their shadows: the blur radius gives sigma = radius × 0.57735 + 0.5, and three
// box blurs whose widths are chosen for that sigma stand for the Gaussian. Paints into any QPainter.
#include <QColor>
#include <QPainterPath>

#include <array>

class QPainter;

namespace Tallik::Widgets {

class BlurredShadow {
public:
    // The sigma of a blur radius; 0 when the radius is not positive.
    static qreal sigmaOf(qreal blurRadius);
    // The radii of the three box passes that approximate a normal blur of sigma.
    static std::array<int, 3> boxRadii(qreal sigma);
    // Fills path with color blurred by sigma (a plain fill for sigma 0).
    static void fill(QPainter& p, const QPainterPath& path, QColor color, qreal sigma);
};

} // namespace Tallik::Widgets
