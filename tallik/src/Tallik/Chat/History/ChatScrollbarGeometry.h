#pragma once
// Tallik::Chat::History::ChatScrollbarGeometry: where the history scrollbar's thumb lies in its
// track for a scroll position, and which offset a thumb position asks for. The history scrolls
// bottom-up, so offset 0 (the newest message) puts the thumb at the bottom. A plain value; the
// UI thread.
#include <QRectF>

namespace Tallik::Chat::History {

struct ChatScrollbarGeometry {
    static constexpr double kThickness = 8;
    static constexpr double kCrossAxisMargin = 2;
    static constexpr double kMainAxisMargin = 0;
    static constexpr double kMinThumbLength = 48;
    // The scrollbar's own minimum: how short the thumb gets while the list is past an end.
    static constexpr double kMinOverscrollLength = 18;

    double width = 0;  // the scrollbar strip's width
    double height = 0; // the track's length
    double minScrollExtent = 0;
    double maxScrollExtent = 0;
    double viewport = 0;
    double pixels = 0;

    // Whether the content is longer than the viewport (else nothing is drawn).
    bool scrollable() const { return maxScrollExtent > minScrollExtent && height > 0; }
    double trackLength() const { return height - 2 * kMainAxisMargin; }
    double thumbLength() const;
    // The thumb's distance from the track's top.
    double thumbTop() const;
    QRectF thumbRect() const;
    QRectF trackRect() const;
    // The offset that puts the thumb's top at top (clamped to the range).
    double offsetForThumbTop(double top) const;
};

} // namespace Tallik::Chat::History
