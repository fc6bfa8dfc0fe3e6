/*
 * Makes the content a raised child of the anchor's window, placed in that window's coordinates.
 */
#include "Tallik/Widgets/OverlayLayer.h"

#include <QWidget>

namespace Tallik::Widgets {

void OverlayLayer::showUnderRight(QWidget* anchor, QWidget* content)
{
    if (!anchor || !content) return;
    QWidget* window = anchor->window();
    content->setParent(window);
    // The size must be settled first, because the move subtracts the content's width.
    content->adjustSize();
    const QPoint bottomRight = anchor->mapTo(window, QPoint(anchor->width(), anchor->height()));
    content->move(bottomRight.x() - content->width(), bottomRight.y());
    content->raise();
    content->show();
}

} // namespace Tallik::Widgets
