/*
 * Filters the watched rows' mouse events to know whether one is held. mayRemake() also records a
 * refused request in m_pending, which the next release serves through the scheduler; the events
 * themselves go on to the rows.
 */
#include "Tallik/Widgets/Lists/HeldRows.h"

#include "TKD/UiContext.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>

namespace Tallik::Widgets {

HeldRows::HeldRows(TKD::UiContext& ctx, std::function<void()> remake, QObject* parent)
    : QObject(parent), m_ctx(ctx), m_remake(std::move(remake))
{}

void HeldRows::watch(QWidget* row)
{
    row->installEventFilter(this);
}

bool HeldRows::mayRemake()
{
    // A release that never arrived would block remakes for good, so the real button state
    // overrules the flag.
    if (m_held && QGuiApplication::mouseButtons() == Qt::NoButton) m_held = false;
    m_pending = m_held;
    return !m_held;
}

bool HeldRows::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        m_held = true;
    } else if (event->type() == QEvent::MouseButtonRelease && m_held) {
        m_held = false;
        // After the release has tapped.
        if (m_pending)
            m_ctx.scheduler().after(0, [self = QPointer<HeldRows>(this)] {
                // By now this object may be gone, the request already served, or a new press
                // begun.
                if (self && self->m_pending && self->mayRemake()) self->m_remake();
            });
    }
    return QObject::eventFilter(watched, event);
}

} // namespace Tallik::Widgets
