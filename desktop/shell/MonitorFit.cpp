/*
 * Computes window geometry only, and moves no window itself.
 */
#include "MonitorFit.h"

namespace MonitorFit {

QRect fitted(QRect r, const std::optional<QRect>& workArea)
{
    if (!workArea || workArea->isEmpty()) return QRect(0, 0, kMinWidth, kMinHeight);
    // With an area from 0 to 1920, a rectangle at x 100 and 2000 wide becomes x 0, width 1920. A
    // side that fits keeps its position.
    if (r.width() > workArea->width()) {
        r.moveLeft(workArea->left());
        r.setWidth(workArea->width());
    }
    if (r.height() > workArea->height()) {
        r.moveTop(workArea->top());
        r.setHeight(workArea->height());
    }
    return r;
}

QSize defaultSize(uint32_t windowId, qreal devicePixelRatio)
{
    const QSize logical(1024, 768);
    if (windowId != 2 || devicePixelRatio <= 1.0) return logical;
    // The fraction is cut off: a ratio of 1.5 gives 682 × 512.
    return QSize(int(logical.width() / devicePixelRatio), int(logical.height() / devicePixelRatio));
}

} // namespace MonitorFit
