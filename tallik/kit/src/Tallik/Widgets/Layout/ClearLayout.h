#pragma once
// Tallik::Widgets::clearLayout: empties a layout that a screen rebuilds in place: its widgets are
// hidden at once and deleted on the next turn of the event loop (a row may rebuild its own list
// from its click), its nested layouts emptied the same way and deleted. A null layout is a no-op.
#include <QLayout>
#include <QWidget>

namespace Tallik::Widgets {

inline void clearLayout(QLayout* layout)
{
    if (!layout) return;
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        } else if (QLayout* inner = item->layout()) {
            clearLayout(inner);
        }
        delete item;
    }
}

} // namespace Tallik::Widgets
