#pragma once
// Tallik::Widgets::clearLayout: empties a layout that a screen rebuilds in place: its widgets are
// hidden at once and deleted on the next turn of the event loop, its nested layouts deleted.
#include <QLayout>
#include <QWidget>

namespace Tallik::Widgets {

inline void clearLayout(QLayout* layout)
{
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
