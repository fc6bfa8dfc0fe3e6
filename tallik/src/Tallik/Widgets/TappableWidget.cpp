#include "Tallik/Widgets/TappableWidget.h"

namespace Tallik::Widgets {

TappableWidget::TappableWidget(std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), m_onTap(std::move(onTap))
{
    if (m_onTap) setCursor(Qt::PointingHandCursor);
}

void TappableWidget::mousePressEvent(QMouseEvent* event)
{
    if (!m_onTap) return QWidget::mousePressEvent(event);
    m_tap.press(event);
    event->accept(); // so the release comes here
}

void TappableWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_tap.release(event, rect()) && m_onTap) {
        auto onTap = m_onTap; // the tap may delete this widget
        onTap();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

} // namespace Tallik::Widgets
