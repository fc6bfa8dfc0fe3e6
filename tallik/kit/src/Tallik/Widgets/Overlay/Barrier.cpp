/*
 * Fills its area with one colour and offers each event to PointerSink before the normal widget
 * handling.
 */
#include "Tallik/Widgets/Overlay/Barrier.h"

#include "Tallik/Widgets/Overlay/PointerSink.h"

#include <QPainter>

namespace Tallik::Widgets {

Barrier::Barrier(QWidget* parent, QColor color) : QWidget(parent), m_color(color) {}

bool Barrier::event(QEvent* e)
{
    return PointerSink::take(e) || QWidget::event(e);
}

void Barrier::paintEvent(QPaintEvent*)
{
    // A fully transparent barrier skips painting but still takes pointer events.
    if (m_color.alpha() > 0) QPainter(this).fillRect(rect(), m_color);
}

} // namespace Tallik::Widgets
