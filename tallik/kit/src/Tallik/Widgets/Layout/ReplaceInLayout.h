#pragma once
// Tallik::Widgets::replaceInLayout: swaps one part of a column that a screen redraws piece by
// piece: next takes slot's place (index when slot is empty; none leaves the place empty), and the
// old part is hidden at once and deleted on the next turn of the event loop (a button of it may be
// the one that asked).
#include <QBoxLayout>
#include <QPointer>
#include <QWidget>

namespace Tallik::Widgets {

inline void replaceInLayout(QBoxLayout* column, QPointer<QWidget>& slot, QWidget* next, int index, int stretch = 0)
{
    if (slot) {
        index = column->indexOf(slot);
        column->removeWidget(slot);
        slot->hide();
        slot->deleteLater();
    }
    slot = next;
    if (!next) return;
    column->insertWidget(index, next, stretch);
    next->show();
}

} // namespace Tallik::Widgets
