#include "Tallik/Meetings/WheelWidget.h"

#include "Tallik/Meetings/WheelController.h"
#include "Tallik/Meetings/WheelPainter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace Tallik::Meetings {

WheelWidget::WheelWidget(WheelController* controller, std::unique_ptr<WheelPainter> painter,
                         std::function<void()> onHover, QWidget* parent)
    : QWidget(parent), m_controller(controller), m_painter(std::move(painter)), m_onHover(std::move(onHover))
{
    setFixedWidth(kWidth);
    setMouseTracking(true);
    m_listener = controller->addListener([this] { update(); });
}

WheelWidget::~WheelWidget()
{
    m_controller->removeListener(m_listener);
}

void WheelWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    m_painter->paint(p, size());
}

void WheelWidget::wheelEvent(QWheelEvent* event)
{
    event->accept();
    // A touchpad's scroll (it comes in phases) drags the wheel: the rows follow the fingers and
    // settle on the nearest row at its end; its momentum afterwards does nothing.
    switch (event->phase()) {
    case Qt::ScrollBegin: m_controller->onDragStart(0, int64_t(event->timestamp())); return;
    case Qt::ScrollUpdate: {
        if (!m_controller->dragging()) m_controller->onDragStart(0, int64_t(event->timestamp()));
        const double dy = event->pixelDelta().isNull() ? event->angleDelta().y() / 8.0 : event->pixelDelta().y();
        m_controller->onDragProgress(m_controller->offset() + dy);
        return;
    }
    case Qt::ScrollEnd:
        if (m_controller->dragging()) m_controller->onDragFinished();
        return;
    case Qt::ScrollMomentum: return;
    case Qt::NoScrollPhase: break;
    }
    // A turn towards the user scrolls down (a negative angle): one step up the values, the next
    // row sliding up into the band; a turn away steps back.
    const int dy = event->angleDelta().y();
    if (dy < 0)
        m_controller->incVal(1);
    else if (dy > 0)
        m_controller->incVal(-1);
}

void WheelWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    m_controller->onDragStart(event->position().y(), int64_t(event->timestamp()));
}

void WheelWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton) m_controller->onDragMove(event->position().y());
}

void WheelWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || (event->buttons() & Qt::LeftButton)) return;
    m_controller->onRelease(event->position().y(), int64_t(event->timestamp()));
}

void WheelWidget::enterEvent(QEnterEvent*)
{
    if (m_onHover) m_onHover();
}

} // namespace Tallik::Meetings
