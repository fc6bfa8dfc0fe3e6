/*
 * Moves the attached scroll position in two ways: jumps set it and call the listeners, while fixes
 * shift it silently and pass the same shift to the running activity, so its next frame builds on
 * it. The last known offset stands in while no position is attached.
 */
#include "Tallik/Chat/HistoryCore/ChatHistoryScrollController.h"

#include <vector>

namespace Tallik::Chat::History {

ChatHistoryScrollController::ChatHistoryScrollController(HistoryLog log) : m_log(std::move(log)) {}

void ChatHistoryScrollController::jumpTo(double offset)
{
    m_jumpOffset = offset;
    m_lastOffset = offset;
    if (m_position) {
        if (!m_position->hasViewportDimension()) {
            m_log.logPanic("Fail history scroll jump, no dimensions");
        } else {
            m_position->jumpTo(offset);
            // Read back because the position may settle on another value than the one asked for.
            m_lastOffset = m_position->pixels();
        }
    }
    // The failed jump keeps the target as the last offset, so no re-read of the position here.
    callListeners();
}

double ChatHistoryScrollController::offset() const
{
    return m_position ? m_position->pixels() : m_lastOffset;
}

void ChatHistoryScrollController::animateTo(double offset, int durationMs)
{
    if (m_position) m_position->animateTo(offset, durationMs);
}

double ChatHistoryScrollController::fixPosition(double delta)
{
    // At 500 pixels a delta of -80 puts the list at 420 and lowers the activity's sum by 80. The
    // activity is told even when no position is attached.
    if (m_activity) m_activity->addOffsetCorrection(delta);
    if (!m_position) return 0;
    const double pixels = m_position->pixels() + delta;
    m_position->setPixelsSilently(pixels);
    return pixels;
}

double ChatHistoryScrollController::fixPositionTo(double offset)
{
    double delta = 0;
    if (m_position) {
        // The difference must be taken before the position is set, or it would be 0.
        delta = offset - m_position->pixels();
        m_position->setPixelsSilently(offset);
    }
    if (m_activity) m_activity->addOffsetCorrection(delta);
    return offset;
}

void ChatHistoryScrollController::notifyListeners()
{
    if (m_position) m_lastOffset = m_position->pixels();
    callListeners();
}

void ChatHistoryScrollController::callListeners()
{
    // A copy: a listener may add or remove listeners.
    std::vector<std::function<void()>> fns;
    // A listener removed during the round is still called in it; one added waits for the next.
    for (auto& [id, fn] : m_listeners) fns.push_back(fn);
    for (auto& fn : fns) fn();
}

bool ChatHistoryScrollController::hasViewportDimension() const
{
    return m_position && m_position->hasViewportDimension();
}

void ChatHistoryScrollController::detach(ScrollPositionPort* position)
{
    // A late detach of an old position leaves its successor attached.
    if (m_position == position) m_position = nullptr;
}

void ChatHistoryScrollController::_onActivityDisposed(ScrollActivity* activity)
{
    // Likewise, an old fling that ends late does not clear a newer one.
    if (m_activity == activity) m_activity = nullptr;
}

ChatHistoryScrollController::ListenerId ChatHistoryScrollController::addListener(std::function<void()> fn)
{
    const ListenerId id = m_nextListener++;
    m_listeners[id] = std::move(fn);
    return id;
}

void ChatHistoryScrollController::removeListener(ListenerId id)
{
    m_listeners.erase(id);
}

} // namespace Tallik::Chat::History
