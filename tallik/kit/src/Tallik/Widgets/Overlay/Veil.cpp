/*
 * Stacks a child, a coloured layer over it and a centred widget on that layer, and positions them
 * by hand on each resize, with no layout. Size hints come from the child if there is one.
 */
#include "Tallik/Widgets/Overlay/Veil.h"

#include "Tallik/Widgets/Overlay/Barrier.h"

namespace Tallik::Widgets {

Veil::Veil(QWidget* child, QColor color, QWidget* centred)
    : m_child(child), m_layer(new Barrier(this, color)), m_centred(centred), m_color(color)
{
    setObjectName("veilStack");
    m_layer->setObjectName("veil");
    if (child) child->setParent(this);
    if (centred) centred->setParent(m_layer);
    // Reparenting put the child above the earlier created layer, so the layer has to be raised
    // again.
    m_layer->raise();
}

QSize Veil::sizeHint() const
{
    if (m_child) return m_child->sizeHint().expandedTo(m_child->minimumSize());
    return m_centred ? m_centred->sizeHint().expandedTo(m_centred->minimumSize()) : QSize(0, 0);
}

QSize Veil::minimumSizeHint() const
{
    return m_child ? m_child->minimumSizeHint() : QSize(0, 0);
}

void Veil::resizeEvent(QResizeEvent*)
{
    if (m_child) m_child->setGeometry(rect());
    m_layer->setGeometry(rect());
    if (m_centred) {
        const QSize s = m_centred->sizeHint().expandedTo(m_centred->minimumSize());
        // Coordinates are the layer's, which equals this widget in size: a 100 by 100 spinner in
        // 300 by 200 lands at 100, 50.
        m_centred->setGeometry(QRect(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s));
    }
}

} // namespace Tallik::Widgets
