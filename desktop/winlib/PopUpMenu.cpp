#include "PopUpMenu.h"

#include "Log/Log.h"

#include <QCursor>
#include <QWidget>

void PopUpMenu::show(QWidget* owner)
{
    if (owner) owner->activateWindow();
    QMenu* m = menu();
    m->popup(placeAt(QCursor::pos(), m->sizeHint(), m_flags));
    // No system error code here: 0.
    if (!m->isVisible()) LOG_FLT("TrackPopupMenu failed: 0x%08X", 0u);
}

QPoint PopUpMenu::placeAt(QPoint cursor, QSize size, uint32_t flags)
{
    QPoint p = cursor;
    if (flags & kRightAlign) p.rx() -= size.width();
    if (flags & kBottomAlign) p.ry() -= size.height();
    return p;
}
