#pragma once
// Tallik::Chat::History::ChatScrollPosition: the history list's scroll position. It holds the
// pixels (bottom-up offset), the scroll range and the viewport's extent, takes wheel steps, drags,
// jumps and animations, and flings with ChatBouncingScrollSimulation whatever the input. The
// range keeps clamping physics: user moves stop at the ends, a fling ends when a frame is refused
// there, and a position left outside springs back. The history's controller corrects it silently
// through ScrollPositionPort. The view owns it, feeds it frames (tick) while isAnimating() and
// hears every change through onChanged. Thread: the UI thread.
#include "Tallik/Chat/HistoryCore/ChatBallisticScrollActivity.h"
#include "Tallik/Chat/HistoryCore/ChatHistoryScrollController.h"
#include "Tallik/Chat/HistoryCore/PhysicsCurve.h"
#include "Tallik/Chat/HistoryCore/PhysicsSpringDescription.h"
#include "Tallik/Chat/HistoryCore/PhysicsTolerance.h"

#include <functional>
#include <memory>
#include <optional>

namespace Tallik::Chat::History {

class ChatScrollPosition : public ScrollPositionPort {
public:
    // A drag released slower than this does not fling; faster ones are capped.
    static constexpr double kMinFlingVelocity = 50;
    static constexpr double kMaxFlingVelocity = 8000;

    // Attaches itself to historyController (when given), starting at its jump offset.
    ChatScrollPosition(ChatHistoryScrollController* historyController, std::function<void()> onChanged,
                       double devicePixelRatio = 1.0);
    ~ChatScrollPosition() override;
    ChatScrollPosition(const ChatScrollPosition&) = delete;
    ChatScrollPosition& operator=(const ChatScrollPosition&) = delete;

    // ScrollPositionPort.
    double pixels() const override { return m_pixels; }
    void setPixelsSilently(double pixels) override { m_pixels = pixels; }
    // Stops any activity, moves there without a boundary check, notifies, then springs back when
    // outside the range.
    void jumpTo(double pixels) override;
    // Ease-out over durationMs.
    void animateTo(double pixels, int durationMs) override;
    bool hasViewportDimension() const override { return m_viewport.has_value(); }

    void animateTo(double pixels, int durationMs, PhysicsCurve curve);

    // Dimensions from the view's layout. A change of the range while flinging starts a new fling
    // from here with the current velocity; while idle a position that was inside the old range is
    // kept inside the new one.
    void applyViewportDimension(double extent);
    void applyContentDimensions(double minScrollExtent, double maxScrollExtent);
    std::optional<double> minScrollExtent() const { return m_min; }
    std::optional<double> maxScrollExtent() const { return m_max; }
    std::optional<double> viewportDimension() const { return m_viewport; }
    bool outOfRange() const;

    // Moves to value within the range, notifying; returns the part refused at an end.
    double setPixels(double value);

    // A wheel step of delta pixels along the offset (positive: toward older messages).
    void pointerScroll(double delta);
    // A drag by finger or touchpad: updates move the list by delta, the end flings with velocity
    // (pixels per second along the offset).
    void dragStart();
    void dragUpdate(double delta);
    void dragEnd(double velocity);

    void goBallistic(double velocity);
    void goIdle();

    // Frames: the view ticks while isAnimating(), with a monotonic time in seconds.
    bool isAnimating() const override { return m_ballistic || m_drive; }
    // A drag, fling or animation moves the list (the scrollbar fades once none does).
    bool isScrolling() const { return isAnimating() || m_dragging; }
    bool isDragging() const { return m_dragging; }
    void tick(double now);
    // The velocity of what moves the list now (0 when idle or dragged).
    double activityVelocity() const;
    bool shouldIgnorePointer() const { return m_ballistic && m_ballistic->shouldIgnorePointer(); }
    ChatBallisticScrollActivity* activity() const { return m_ballistic.get(); }

    // Cuts the position from its controller and stops every activity; idempotent.
    void dispose();

    ChatHistoryScrollController* historyController;
    // Called once a fling or an animation has begun (the view starts its frames).
    std::function<void()> onActivityStarted;
    PhysicsSpringDescription spring = PhysicsSpringDescription::forScroll();
    PhysicsTolerance tolerance;

private:
    struct Drive {
        double from;
        double to;
        double durationSec;
        PhysicsCurve curve;
        std::optional<double> start;
        double lastTime = 0;
        double velocity = 0;
    };
    std::unique_ptr<ChatBouncingScrollSimulation> _createBalistic(double velocity) const;
    double applyBoundaryConditions(double value) const;
    void beginBallistic(std::unique_ptr<ChatBouncingScrollSimulation> simulation);
    void endActivities();
    void notify();

    std::function<void()> m_onChanged;
    double m_pixels = 0;
    std::optional<double> m_min;
    std::optional<double> m_max;
    std::optional<double> m_viewport;
    // The pixels the last change of dimensions left; a new viewport extent awaits the next range.
    std::optional<double> m_lastPixels;
    bool m_viewportChanged = false;
    std::unique_ptr<ChatBallisticScrollActivity> m_ballistic;
    std::optional<Drive> m_drive;
    bool m_dragging = false;
};

} // namespace Tallik::Chat::History
