#include "Tallik/Chat/History/ChatScrollbarGeometry.h"

#include <algorithm>

namespace Tallik::Chat::History {

double ChatScrollbarGeometry::thumbLength() const
{
    const double track = std::max(0.0, trackLength());
    const double total = maxScrollExtent - minScrollExtent + viewport;
    const double fractionVisible = total > 0 ? std::clamp(viewport / total, 0.0, 1.0) : 1.0;
    const double minLength = std::min(kMinThumbLength, track);
    return std::clamp(track * fractionVisible, minLength, track);
}

double ChatScrollbarGeometry::thumbTop() const
{
    const double scrollable = maxScrollExtent - minScrollExtent;
    const double past = scrollable > 0 ? std::clamp((pixels - minScrollExtent) / scrollable, 0.0, 1.0) : 0.0;
    return kMainAxisMargin + (1.0 - past) * (trackLength() - thumbLength());
}

QRectF ChatScrollbarGeometry::thumbRect() const
{
    return {width - kThickness - kCrossAxisMargin, thumbTop(), kThickness, thumbLength()};
}

QRectF ChatScrollbarGeometry::trackRect() const
{
    return {width - kThickness - 2 * kCrossAxisMargin, kMainAxisMargin, kThickness + 2 * kCrossAxisMargin,
            trackLength()};
}

double ChatScrollbarGeometry::offsetForThumbTop(double top) const
{
    const double travel = trackLength() - thumbLength();
    if (travel <= 0) return minScrollExtent;
    const double past = 1.0 - std::clamp((top - kMainAxisMargin) / travel, 0.0, 1.0);
    return minScrollExtent + past * (maxScrollExtent - minScrollExtent);
}

} // namespace Tallik::Chat::History
