/*
 * Plays a fling by turning the time since its first tick into a simulated position and handing
 * that, plus the gathered corrections, to the scroll position. Its end is reported to the
 * controller once, by dispose or the destructor.
 */
#include "Tallik/Chat/HistoryCore/ChatBallisticScrollActivity.h"

#include "Tallik/Chat/HistoryCore/ChatScrollPosition.h"

#include <cmath>

namespace Tallik::Chat::History {

// The start velocity is read through m_simulation because the parameter has been moved from by
// then. This relies on m_simulation being declared before m_velocity, and on a non-null
// simulation.
ChatBallisticScrollActivity::ChatBallisticScrollActivity(ChatHistoryScrollController* historyController,
                                                         ChatScrollPosition& position,
                                                         std::unique_ptr<ChatBouncingScrollSimulation> simulation,
                                                         bool ignorePointer)
    : historyController(historyController),
      m_position(position),
      m_simulation(std::move(simulation)),
      m_ignorePointer(ignorePointer),
      m_velocity(m_simulation->velocity)
{}

ChatBallisticScrollActivity::~ChatBallisticScrollActivity()
{
    dispose();
}

ChatBallisticScrollActivity::Frame ChatBallisticScrollActivity::tick(double now)
{
    if (!m_start) m_start = now;
    const double t = now - *m_start;
    const bool done = m_simulation->isDone(t);
    const double x = m_simulation->x(t);
    m_velocity = done ? 0.0 : m_simulation->dx(t);
    // Below a thousandth of a pixel a clamped move counts as taken.
    if (std::abs(m_position.setPixels(x + offsetCorrection)) >= 1e-3) return Frame::refused;
    return done ? Frame::done : Frame::running;
}

void ChatBallisticScrollActivity::dispose()
{
    // Clearing the pointer afterwards turns a second call into a no-op.
    if (historyController) historyController->_onActivityDisposed(this);
    historyController = nullptr;
}

} // namespace Tallik::Chat::History
