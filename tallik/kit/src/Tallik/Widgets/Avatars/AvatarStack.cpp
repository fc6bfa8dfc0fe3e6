/*
 * Places a badge over a tile's bottom-right corner and sizes itself to enclose both.
 */
#include "Tallik/Widgets/Avatars/AvatarStack.h"

#include <algorithm>

namespace Tallik::Widgets {

AvatarStack::AvatarStack(QWidget* tile, QWidget* badge, int overhang, QWidget* parent)
    : QWidget(parent), m_tile(tile), m_badge(badge)
{
    setAttribute(Qt::WA_TranslucentBackground);
    tile->setParent(this);
    tile->move(0, 0);
    const QSize t = tile->size(), b = badge->size();
    badge->setParent(this);
    // A 40 px tile, a 12 px badge and an overhang of 4 put the badge at 32, ending at 44.
    badge->move(t.width() + overhang - b.width(), t.height() + overhang - b.height());
    const QRect all = QRect(QPoint(0, 0), t).united(badge->geometry());
    // QRect's right() is left + width - 1, hence the added 1.
    setFixedSize(all.right() + 1, all.bottom() + 1);
    badge->raise();
}

} // namespace Tallik::Widgets
