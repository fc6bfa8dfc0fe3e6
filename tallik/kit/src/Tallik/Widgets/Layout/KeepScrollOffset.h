#pragma once
// Tallik::Widgets::keepScrollOffset: runs rebuild, which empties the rows of a scroll area's
// widget (clearLayout) and makes them anew, and leaves the area at the offset it had (a shorter
// list ends sooner). New rows show only on a later turn of the event loop, so the layout pass
// that the emptying posted would find the list empty and scroll it to the top: the rows are
// shown and laid out at once instead.
#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

namespace Tallik::Widgets {

namespace Detail {

inline void showPendingRows(QLayout* layout)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QWidget* w = item->widget()) {
            if (!w->testAttribute(Qt::WA_WState_ExplicitShowHide)) w->show();
        } else if (QLayout* inner = item->layout()) {
            showPendingRows(inner);
        }
    }
}

} // namespace Detail

template <class Rebuild>
void keepScrollOffset(QScrollArea* area, Rebuild&& rebuild)
{
    QScrollBar* bar = area ? area->verticalScrollBar() : nullptr;
    const int offset = bar ? bar->value() : 0;
    rebuild();
    QWidget* box = area ? area->widget() : nullptr;
    if (offset == 0 || !box || !box->isVisible() || !box->layout()) return;
    Detail::showPendingRows(box->layout());
    QCoreApplication::sendPostedEvents(box, QEvent::LayoutRequest);
    bar->setValue(offset);
}

} // namespace Tallik::Widgets
