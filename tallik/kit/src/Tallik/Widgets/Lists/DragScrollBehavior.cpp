/*
 * Has QScroller turn left-button drags on the area's viewport into scrolling.
 */
#include "Tallik/Widgets/Lists/DragScrollBehavior.h"

#include <QScroller>

namespace Tallik::Widgets {

void DragScrollBehavior::apply(QAbstractScrollArea* area)
{
    QScroller::grabGesture(area->viewport(), QScroller::LeftMouseButtonGesture);
}

} // namespace Tallik::Widgets
