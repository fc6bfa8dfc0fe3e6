#pragma once
// Tallik::Chat::History::ChatBallisticScrollActivity: one fling of the history, driven by its
// simulation one frame at a time. While it runs it is the history controller's activity and sums
// the controller's silent corrections in offsetCorrection; each frame puts the list at the
// simulation's position plus that sum, so a rotation during the fling moves nothing on screen.
// Owned by its ChatScrollPosition; the UI thread.
#include "Tallik/Chat/HistoryCore/ChatBouncingScrollSimulation.h"
#include "Tallik/Chat/HistoryCore/ChatHistoryScrollController.h"

#include <memory>
#include <optional>

namespace Tallik::Chat::History {

class ChatScrollPosition;

class ChatBallisticScrollActivity : public ScrollActivity {
public:
    ChatBallisticScrollActivity(ChatHistoryScrollController* historyController, ChatScrollPosition& position,
                                std::unique_ptr<ChatBouncingScrollSimulation> simulation, bool ignorePointer);
    ~ChatBallisticScrollActivity() override;
    ChatBallisticScrollActivity(const ChatBallisticScrollActivity&) = delete;
    ChatBallisticScrollActivity& operator=(const ChatBallisticScrollActivity&) = delete;

    // ScrollActivity.
    void addOffsetCorrection(double delta) override { offsetCorrection += delta; }

    enum class Frame { running, done, refused };
    // Moves the position for the frame at now (seconds, any monotonic origin; the first frame is
    // the fling's time 0). done: the simulation came to rest; refused: the position stopped at an
    // end of the range. The caller ends the fling on either.
    Frame tick(double now);
    // The fling's velocity at its last frame (pixels per second along the offset).
    double velocity() const { return m_velocity; }
    bool shouldIgnorePointer() const { return m_ignorePointer; }
    ChatBouncingScrollSimulation& simulation() { return *m_simulation; }

    // Tells the controller the fling is over; idempotent (the destructor calls it too).
    void dispose();

    double offsetCorrection = 0;
    ChatHistoryScrollController* historyController;

private:
    ChatScrollPosition& m_position;
    std::unique_ptr<ChatBouncingScrollSimulation> m_simulation;
    bool m_ignorePointer;
    std::optional<double> m_start;
    double m_velocity;
};

} // namespace Tallik::Chat::History
