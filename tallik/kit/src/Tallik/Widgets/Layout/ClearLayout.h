#pragma once
// Tallik::Widgets::clearLayout: empties a layout that a screen rebuilds in place: its widgets are
// hidden at once and deleted on the next turn of the event loop (a row may rebuild its own list
// from its click), its nested layouts emptied the same way and deleted. A null layout is a no-op.
#include <QLayout>
#include <QList>
#include <QWidget>

namespace Tallik::Widgets {

// The widgets of keep are only taken out of the layout: they stay shown and alive for the rebuilt
// layout to take back (a control whose own state lives across its owner's rebuilds).
inline void clearLayout(QLayout* layout, const QList<QWidget*>& keep = {})
{
    if (!layout) return;
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            if (!keep.contains(w)) {
                w->hide();
                w->deleteLater();
            }
        } else if (QLayout* inner = item->layout()) {
            clearLayout(inner, keep);
        }
        delete item;
    }
}

} // namespace Tallik::Widgets
