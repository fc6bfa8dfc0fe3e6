#pragma once
// Tallik::Chat::History::ChatHistoryScrollController: the history list's scroll controller. It
// remembers the last jump target (a position attached later starts there) and the last seen
// offset, corrects the position silently for the model's rotations, and hands corrections to the
// running fling. The view attaches its position through ScrollPositionPort and calls
// notifyListeners on every change of it. Thread: the UI thread.
#include "Tallik/Chat/HistoryCore/HistoryLog.h"
#include "Tallik/Chat/HistoryCore/ScrollTarget.h"

#include <cstdint>
#include <functional>
#include <map>

namespace Tallik::Chat::History {

// The view's scroll position as the controller drives it.
class ScrollPositionPort {
public:
    virtual ~ScrollPositionPort() = default;
    virtual double pixels() const = 0;
    // Sets the pixels directly: no notification, no boundary check.
    virtual void setPixelsSilently(double pixels) = 0;
    // The position's own jump (may notify).
    virtual void jumpTo(double pixels) = 0;
    // Ease-out animation over durationMs.
    virtual void animateTo(double pixels, int durationMs) = 0;
    virtual bool hasViewportDimension() const = 0;
    // Whether an animation or a fling moves it.
    virtual bool isAnimating() const { return false; }
};

// The running fling, which takes corrections of the offset while it runs.
class ScrollActivity {
public:
    virtual ~ScrollActivity() = default;
    virtual void addOffsetCorrection(double delta) = 0;
};

class ChatHistoryScrollController : public ScrollTarget {
public:
    using ListenerId = uint64_t;

    explicit ChatHistoryScrollController(HistoryLog log = {});

    // ScrollTarget.
    void jumpTo(double offset) override;
    double offset() const override;
    void animateTo(double offset, int durationMs) override;
    double fixPosition(double delta) override;
    double fixPositionTo(double offset) override;
    void notifyListeners() override;
    bool hasPosition() const override { return m_position != nullptr; }
    bool hasViewportDimension() const override;
    bool isAnimating() const override { return m_position && m_position->isAnimating(); }

    // The position of the view; a new one should start at initialPixels().
    void attach(ScrollPositionPort* position) { m_position = position; }
    void detach(ScrollPositionPort* position);
    ScrollPositionPort* position() const { return m_position; }
    double initialPixels() const { return m_jumpOffset; }

    void setActivity(ScrollActivity* activity) { m_activity = activity; }
    ScrollActivity* activity() const { return m_activity; }
    // A fling ended: forgotten when it is the running one.
    void _onActivityDisposed(ScrollActivity* activity);

    ListenerId addListener(std::function<void()> fn);
    void removeListener(ListenerId id);

    double jumpOffset() const { return m_jumpOffset; }
    double lastOffset() const { return m_lastOffset; }

private:
    void callListeners();

    HistoryLog m_log;
    ScrollPositionPort* m_position = nullptr;
    ScrollActivity* m_activity = nullptr;
    double m_jumpOffset = 0;
    double m_lastOffset = 0;
    ListenerId m_nextListener = 1;
    std::map<ListenerId, std::function<void()>> m_listeners;
};

} // namespace Tallik::Chat::History
