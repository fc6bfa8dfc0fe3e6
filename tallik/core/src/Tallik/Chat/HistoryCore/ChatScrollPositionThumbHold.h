#pragma once
// Tallik::Chat::History::ChatScrollPositionThumbHold: what the history's scrollbar does while its
// thumb is held. The history corrects its offset silently when its window rotates, so the list
// can drift from where the thumb put it; every 360 ms the hold animates the list back (180 ms,
// ease-out): to the dragged offset in the lower half of the range, else to the same distance
// from the range's end. Owned by the scrollbar; timers on the window's scheduler; the UI thread.
#include "Tallik/Chat/HistoryCore/ChatScrollPosition.h"
#include "TKD/Scheduler.h"

#include <optional>

namespace Tallik::Chat::History {

class ChatScrollPositionThumbHold {
public:
    static constexpr int kPeriodMs = 360;
    static constexpr int kAnimationMs = 180;

    ChatScrollPositionThumbHold(TKD::Scheduler& scheduler, ChatScrollPosition& position);
    ~ChatScrollPositionThumbHold();
    ChatScrollPositionThumbHold(const ChatScrollPositionThumbHold&) = delete;
    ChatScrollPositionThumbHold& operator=(const ChatScrollPositionThumbHold&) = delete;

    // After the thumb drag moved the list: remembers where it is and the range's end then, and
    // starts the periodic check.
    void pressUpdate();
    // The thumb is let go: the check stops.
    void pressEnd();
    // One check (the timer's tick).
    void onTick();

    std::optional<double> dragTarget() const { return m_dragTarget; }
    std::optional<double> dragExtent() const { return m_dragExtent; }
    bool timerActive() const { return m_timer.has_value(); }

private:
    void cancelTimer();

    TKD::Scheduler& m_scheduler;
    ChatScrollPosition& m_position;
    std::optional<TKD::Scheduler::Id> m_timer;
    std::optional<double> m_dragTarget;
    std::optional<double> m_dragExtent;
};

} // namespace Tallik::Chat::History
