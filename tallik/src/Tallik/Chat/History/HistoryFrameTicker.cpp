/*
 * Turns Qt's animation time, which begins at 0 on each start, into one that continues over stops.
 */
#include "Tallik/Chat/History/HistoryFrameTicker.h"

namespace Tallik::Chat::History {

HistoryFrameTicker::HistoryFrameTicker(std::function<void(double)> onFrame, QObject* parent)
    : QAbstractAnimation(parent), m_onFrame(std::move(onFrame))
{}

void HistoryFrameTicker::ensureRunning()
{
    if (state() != Running) start();
}

void HistoryFrameTicker::updateState(State newState, State oldState)
{
    // Stopped at 500 ms, the ticker reports 0.516 s when the next run reaches 16 ms.
    if (oldState == Running && newState != Running) m_base = m_last;
}

void HistoryFrameTicker::updateCurrentTime(int currentTime)
{
    m_last = m_base + currentTime;
    if (m_onFrame) m_onFrame(m_last / 1000.0);
}

} // namespace Tallik::Chat::History
