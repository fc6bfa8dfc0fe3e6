#pragma once
// Tallik::Widgets::DotPainter: draws a paged view's position as at most `maxDots` dots; while a
// swipe is under way the first dot shrinks and an extra last dot grows. A value type: the
// indicator makes a new one per change and repaints only when shouldRepaint() says so.
#include <QColor>
#include <QSizeF>

#include <vector>

class QPainter;

namespace Tallik::Widgets {

class DotPainter {
public:
    struct Dot {
        double x; // centre
        double radius;
        bool active;
    };

    QRgb activeColor = 0;
    QRgb inactiveColor = 0;
    double diameter = 5;
    double gap = 6;
    int maxDots = 4;
    int pageCount = 0;
    double page = 0;     // fractional during a swipe
    bool forward = true; // the page is not below the previous one

    // The dots of this state, first to last.
    std::vector<Dot> dots() const;
    void paint(QPainter& p, const QSizeF& size) const;
    bool shouldRepaint(const DotPainter* previous) const;
};

} // namespace Tallik::Widgets
