/*
 * Wraps a replaceable body widget and reports tap, enter and leave to optional callbacks, passing
 * the index it was built with so that one set of callbacks can serve several bars.
 */
#include "Tallik/Calls/TopCallBar.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace Tallik::Calls {

TopCallBar::TopCallBar(int index, Callbacks callbacks, QWidget* parent)
    : QWidget(parent), m_index(index), m_callbacks(std::move(callbacks))
{
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
}

// The body must not be null. The bar becomes its parent, and the body it replaces is deleted.
void TopCallBar::setBody(QWidget* body)
{
    if (m_body) {
        // A press inside the old body may be what led here.
        m_body->hide();
        // Deletion waits for the event loop, so handlers still running inside the old body can
        // return first.
        m_body->deleteLater();
    }
    m_body = body;
    body->setParent(this);
    layout()->addWidget(body);
    body->show();
}

void TopCallBar::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_callbacks.onTap)
        m_callbacks.onTap(m_index);
}

void TopCallBar::enterEvent(QEnterEvent*)
{
    if (m_callbacks.onEnter) m_callbacks.onEnter(m_index);
}

void TopCallBar::leaveEvent(QEvent*)
{
    if (m_callbacks.onLeave) m_callbacks.onLeave(m_index);
}

} // namespace Tallik::Calls
