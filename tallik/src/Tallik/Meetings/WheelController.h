#pragma once
// Tallik::Meetings::WheelController: the state of one wheel of the meeting time picker: the value
// in the middle row, the drawing's offset (positive moves the rows down) that eases back to 0
// every 30 ms (x 0.75 a tick), hover, and the press / drag / release of the pointer: a release
// within 16 px and before 2500 ms is a click on a row, anything else the end of a drag. The
// painter writes the middle band's top and bottom. Listeners hear every change. Thread: UI thread.
#include <cstdint>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace TKD {
class UiContext;
}

namespace Tallik::Meetings {

class WheelController {
public:
    static constexpr int kTickMs = 30;

    WheelController(TKD::UiContext& ctx, int value);
    virtual ~WheelController();
    WheelController(const WheelController&) = delete;
    WheelController& operator=(const WheelController&) = delete;

    int value() const { return m_value; }
    double offset() const { return m_offset; }
    bool hovered() const { return m_hovered; }
    bool dragging() const { return m_dragging; }
    bool animating() const { return m_timer != 0; }
    double bandTop = 0;
    double bandBottom = 0;

    using ListenerId = uint64_t;
    ListenerId addListener(std::function<void()> listener);
    void removeListener(ListenerId id);
    size_t listenerCount() const { return m_listeners.size(); }
    void setHovered(bool hovered);
    // Press at y (ms: the event's time).
    void onDragStart(double y, int64_t ms);
    // The pointer at y while pressed.
    void onDragMove(double y);
    // Release at y (ms: the event's time): a click or the end of the drag.
    void onRelease(double y, int64_t ms);
    void onClicked(double y);

    virtual void incVal(int steps) = 0;
    virtual void onDragProgress(double offset) = 0;
    virtual void onDragFinished() = 0;

protected:
    void setValue(int value) { m_value = value; }
    void setOffset(double offset) { m_offset = offset; }
    void endDrag() { m_dragging = false; }
    void startAnimation();
    void notify();

private:
    void tick();
    void stopAnimation();

    TKD::UiContext& m_ctx;
    int m_value;
    double m_offset = 0;
    bool m_hovered = false;
    bool m_dragging = false;
    double m_dragOrigin = 0;
    int64_t m_dragStartMs = 0;
    uint64_t m_timer = 0;
    ListenerId m_nextListener = 1;
    std::vector<std::pair<ListenerId, std::function<void()>>> m_listeners;
};

} // namespace Tallik::Meetings
