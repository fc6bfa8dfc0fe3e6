#include "Tallik/Utils/KeepScrollController.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

namespace Tallik::Utils {

void KeepScrollController::attach(QAbstractScrollArea* area)
{
    detach();
    m_area = area;
    if (!area) return;
    m_connection = QObject::connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { notify(); });
}

void KeepScrollController::restore(QAbstractScrollArea* area)
{
    attach(area);
    if (!area || m_lastOffset <= 0) return;
    const int offset = int(m_lastOffset);
    QScrollBar* bar = area->verticalScrollBar();
    // A list laid out already (shown into a laid-out parent) has its range now.
    if (bar->maximum() >= offset) {
        bar->setValue(offset);
        return;
    }
    m_restore = QObject::connect(bar, &QScrollBar::rangeChanged, this, [this, bar, offset](int, int max) {
        if (max < offset) return;
        QObject::disconnect(m_restore);
        bar->setValue(offset);
    });
}

void KeepScrollController::detach()
{
    QObject::disconnect(m_restore);
    if (m_area) m_lastOffset = m_area->verticalScrollBar()->value();
    QObject::disconnect(m_connection);
    m_area = nullptr;
}

double KeepScrollController::offset() const
{
    return m_area ? m_area->verticalScrollBar()->value() : m_lastOffset;
}

void KeepScrollController::notify()
{
    const auto listeners = m_listeners;
    for (const auto& l : listeners) l();
    if (m_area) m_lastOffset = m_area->verticalScrollBar()->value();
}

} // namespace Tallik::Utils
