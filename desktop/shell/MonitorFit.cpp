#include "MonitorFit.h"

namespace MonitorFit {

QRect fitted(QRect r, const std::optional<QRect>& workArea)
{
    if (!workArea || workArea->isEmpty()) return QRect(0, 0, kMinWidth, kMinHeight);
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

} // namespace MonitorFit
