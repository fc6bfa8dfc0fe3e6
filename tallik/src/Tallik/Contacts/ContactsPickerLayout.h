#pragma once
// Tallik::Chat::ContactsPickerLayout: emptying a layout whose rows are rebuilt; the old widgets go
// on the next turn, so a row may rebuild its own list from its click.
#include <QLayout>
#include <QWidget>

namespace Tallik::Chat::ContactsPickerLayout {

inline void clear(QLayout* layout)
{
    if (!layout) return;
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
}

} // namespace Tallik::Chat::ContactsPickerLayout
