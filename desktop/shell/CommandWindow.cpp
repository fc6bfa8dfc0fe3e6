/*
 * Posting a drain event makes the GUI thread's event loop call the drain function once.
 */
#include "CommandWindow.h"

#include <QCoreApplication>

const QEvent::Type CommandWindow::kDrainEvent = static_cast<QEvent::Type>(QEvent::registerEventType(QEvent::User + 1));

CommandWindow::CommandWindow(Drain drain) : m_drain(std::move(drain))
{
    setObjectName("TallikCMDWindow");
}

void CommandWindow::postDrain()
{
    // Qt's event queue owns and deletes the posted event.
    QCoreApplication::postEvent(this, new QEvent(kDrainEvent));
}

bool CommandWindow::event(QEvent* e)
{
    if (e->type() != kDrainEvent) return QObject::event(e);
    if (m_drain) m_drain();
    return true;
}
