#pragma once
// Tallik::Chat::History::ScrollTarget: what the history models need of the list's scroll
// controller. Offsets are bottom-up: 0 puts the window's newest item at the viewport's bottom.
// ChatHistoryScrollController implements it. Thread: the UI thread.

namespace Tallik::Chat::History {

class ScrollTarget {
public:
    virtual ~ScrollTarget() = default;

    virtual void jumpTo(double offset) = 0;
    // The attached position's pixels, else the last known offset.
    virtual double offset() const = 0;
    // Animates to offset over durationMs with an ease-out curve.
    virtual void animateTo(double offset, int durationMs) = 0;
    // Shifts the position by delta without notifying; the new offset (0 without a position).
    virtual double fixPosition(double delta) = 0;
    // Sets the position to offset without notifying; returns offset.
    virtual double fixPositionTo(double offset) = 0;
    virtual void notifyListeners() = 0;
    virtual bool hasPosition() const = 0;
    // Whether the attached position's viewport has a size.
    virtual bool hasViewportDimension() const = 0;
    // Whether the attached position runs an animation or a fling.
    virtual bool isAnimating() const = 0;
};

} // namespace Tallik::Chat::History
