/*
 * Nests a column layout in a holder and the holder in a scroll area, which owns it, so deleting
 * the area frees all three.
 */
#include "Tallik/Widgets/Lists/RowsArea.h"

#include <QFrame>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

namespace Tallik::Widgets {

RowsArea RowsArea::make(const QString& holderName)
{
    RowsArea r;
    r.area = new QScrollArea;
    r.area->setFrameShape(QFrame::NoFrame);
    // The holder follows the viewport's width, so rows are laid out to fit it.
    r.area->setWidgetResizable(true);
    r.area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    r.holder = new QWidget;
    r.holder->setObjectName(holderName);
    r.rows = new QVBoxLayout(r.holder);
    r.rows->setContentsMargins(0, 0, 0, 0);
    r.rows->setSpacing(0);
    r.rows->setAlignment(Qt::AlignTop);
    r.area->setWidget(r.holder);
    return r;
}

} // namespace Tallik::Widgets
