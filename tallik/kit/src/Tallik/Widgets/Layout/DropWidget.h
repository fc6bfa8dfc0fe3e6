#pragma once
// Tallik::Widgets::dropWidget: takes a part that a screen makes anew off the screen: hidden and out
// of its parent at once, deleted on the next turn of the event loop (the handler of a control of it
// may be on the stack), and the pointer to it cleared. A null pointer is a no-op.
// replaceInLayout puts a part made anew in the place of the one l holds, which it drops; its
// column form also fills an empty place (at index) or empties one (next null).
#include <QBoxLayout>
#include <QLayout>
#include <QPointer>
#include <QWidget>

namespace Tallik::Widgets {

inline void dropWidget(QWidget*& w)
{
    if (!w) return;
    w->hide();
    w->setParent(nullptr);
    w->deleteLater();
    w = nullptr;
}

inline void replaceInLayout(QLayout* l, QWidget*& slot, QWidget* made)
{
    delete l->replaceWidget(slot, made);
    dropWidget(slot);
    slot = made;
    made->show();
}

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
