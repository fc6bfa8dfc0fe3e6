/*
 * Two resize paths keep the layout right: the filter on the root makes the page follow the root,
 * and the page's own resize event centres the child again.
 */
#include "Tallik/Widgets/Dialogs/ModalRoute.h"

#include <QEvent>

namespace Tallik::Widgets {

ModalRoute::ModalRoute(QWidget* root, QColor barrier, QWidget* child) : Barrier(root, barrier), m_child(child)
{
    setObjectName("modalRoute");
    child->setParent(this);
    root->installEventFilter(this);
    setGeometry(root->rect());
    layoutChild();
    child->show();
}

void ModalRoute::layoutChild()
{
    // The hint is raised to the minimum size, then cut to the page: a 300 x 600 hint in a 500 x
    // 400 page gives 300 x 400 at 100, 0.
    const QSize s = m_child->sizeHint().expandedTo(m_child->minimumSize()).boundedTo(size());
    m_child->setGeometry(QRect(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s));
}

bool ModalRoute::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == parentWidget() && e->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        layoutChild();
    }
    // The root still has to handle the event itself.
    return false;
}

bool ModalRoute::event(QEvent* e)
{
    if (e->type() == QEvent::Resize) layoutChild();
    return Barrier::event(e);
}

} // namespace Tallik::Widgets
