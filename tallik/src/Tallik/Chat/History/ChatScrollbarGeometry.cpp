/*
 * Maps a scroll position to the thumb's length and place, and a thumb place back to an offset.
 * thumbLength follows the share of content in view, thumbTop spreads the rest of the track over
 * the scroll range, and offsetForThumbTop undoes thumbTop, so both must keep the same flipped
 * direction.
 */
#include "Tallik/Chat/History/ChatScrollbarGeometry.h"

#include <algorithm>

namespace Tallik::Chat::History {

double ChatScrollbarGeometry::thumbLength() const
{
    const double track = std::max(0.0, trackLength());
    // Past an end the content shown shrinks by the overscroll, and so does the thumb: from 48 at
    // the end down to 18 at a fifth of the viewport past it.
    const double before = std::max(0.0, pixels - minScrollExtent);
    const double after = std::max(0.0, maxScrollExtent - pixels);
    const double overscroll = std::max(0.0, minScrollExtent - pixels) + std::max(0.0, pixels - maxScrollExtent);
    const double inside = std::clamp(viewport - overscroll, 0.0, viewport);
    const double total = maxScrollExtent - minScrollExtent + viewport;
    const double fractionVisible = total > 0 ? std::clamp(inside / total, 0.0, 1.0) : 1.0;
    // A track and viewport of 600 with extents 0 to 2400 show 600 of 3000, a fifth, so the thumb
    // is 120 long.
    const double extent = std::max(std::min(track, kMinOverscrollLength), track * fractionVisible);
    const double safeMinLength = std::min(kMinThumbLength, track);
    const double fractionOverscrolled = viewport > 0 ? 1.0 - inside / viewport : 0.0;
    const double minLength = before > 0 && after > 0
                                 ? safeMinLength
                                 : safeMinLength * (1.0 - std::clamp(fractionOverscrolled, 0.0, 0.2) / 0.2);
    // Both minimums were capped by the track, so the lower bound cannot exceed the upper one,
    // which std::clamp requires.
    return std::clamp(extent, minLength, track);
}

double ChatScrollbarGeometry::thumbTop() const
{
    const double scrollable = maxScrollExtent - minScrollExtent;
    const double past = scrollable > 0 ? std::clamp((pixels - minScrollExtent) / scrollable, 0.0, 1.0) : 0.0;
    // With that thumb of 120, offset 0 gives a top of 480, 1200 gives 240 and 2400 gives 0.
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
    // A thumb that fills the track has nowhere to go, and the division below would be by zero.
    if (travel <= 0) return minScrollExtent;
    const double past = 1.0 - std::clamp((top - kMainAxisMargin) / travel, 0.0, 1.0);
    return minScrollExtent + past * (maxScrollExtent - minScrollExtent);
}

} // namespace Tallik::Chat::History
