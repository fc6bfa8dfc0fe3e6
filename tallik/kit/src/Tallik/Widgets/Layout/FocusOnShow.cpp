/*
 * Runs a callback at once for a visible widget, or parks it in an event filter owned by the widget
 * until its first show event.
 */
#include "Tallik/Widgets/Layout/FocusOnShow.h"

#include <QEvent>
#include <QWidget>

namespace Tallik::Widgets {

FocusOnShow::FocusOnShow(QWidget* w, std::function<void()> take) : QObject(w), m_take(std::move(take))
{
    w->installEventFilter(this);
}

void FocusOnShow::take(QWidget* w, std::function<void()> take)
{
    if (!w) return;
    if (!take) take = [w] { w->setFocus(Qt::OtherFocusReason); };
    if (w->isVisible())
        take();
    else
        new FocusOnShow(w, std::move(take));
}

bool FocusOnShow::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::Show) {
        // Comes off first, so a show set off by the callback cannot run it again.
        watched->removeEventFilter(this);
        m_take();
        deleteLater();
    }
    return false;
}

} // namespace Tallik::Widgets
