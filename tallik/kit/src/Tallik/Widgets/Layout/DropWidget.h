#pragma once
// Tallik::Widgets::dropWidget: takes a part that a screen makes anew off the screen: hidden and out
// of its parent at once, deleted on the next turn of the event loop (the handler of a control of it
// may be on the stack), and the pointer to it cleared. A null pointer is a no-op.
// replaceInLayout puts a part made anew in the place of the one l holds, which it drops.
#include <QLayout>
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

} // namespace Tallik::Widgets
