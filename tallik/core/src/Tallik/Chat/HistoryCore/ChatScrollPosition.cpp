#include "Tallik/Chat/HistoryCore/ChatScrollPosition.h"

#include <algorithm>
#include <cmath>

namespace Tallik::Chat::History {

ChatScrollPosition::ChatScrollPosition(ChatHistoryScrollController* historyController, std::function<void()> onChanged,
                                       double devicePixelRatio)
    : historyController(historyController),
      tolerance(PhysicsTolerance::forScroll(devicePixelRatio)),
      m_onChanged(std::move(onChanged))
{
    if (historyController) {
        m_pixels = historyController->initialPixels();
        historyController->attach(this);
    }
}

ChatScrollPosition::~ChatScrollPosition()
{
    dispose();
}

void ChatScrollPosition::dispose()
{
    if (historyController) historyController->detach(this);
    historyController = nullptr;
    endActivities();
}

void ChatScrollPosition::notify()
{
    if (historyController) historyController->notifyListeners();
    if (m_onChanged) m_onChanged();
}

bool ChatScrollPosition::outOfRange() const
{
    return m_min && m_max && (m_pixels < *m_min || m_pixels > *m_max);
}

double ChatScrollPosition::applyBoundaryConditions(double value) const
{
    if (!m_min || !m_max) return 0;
    const double min = *m_min;
    const double max = *m_max;
    if (value < m_pixels && m_pixels <= min) return value - m_pixels; // further below the start
    if (max <= m_pixels && m_pixels < value) return value - m_pixels; // further past the end
    if (value < min && min < m_pixels) return value - min;            // reaches the start
    if (m_pixels < max && max < value) return value - max;            // reaches the end
    return 0;
}

double ChatScrollPosition::setPixels(double value)
{
    if (value == m_pixels) return 0;
    const double overscroll = applyBoundaryConditions(value);
    const double old = m_pixels;
    m_pixels = value - overscroll;
    if (m_pixels != old) notify();
    return overscroll;
}

void ChatScrollPosition::jumpTo(double pixels)
{
    goIdle();
    if (m_pixels != pixels) {
        m_pixels = pixels;
        notify();
    }
    goBallistic(0);
}

void ChatScrollPosition::animateTo(double pixels, int durationMs)
{
    animateTo(pixels, durationMs, PhysicsCurve::easeOut());
}

void ChatScrollPosition::animateTo(double pixels, int durationMs, PhysicsCurve curve)
{
    if (std::abs(pixels - m_pixels) < tolerance.distance || durationMs <= 0) {
        jumpTo(pixels);
        return;
    }
    endActivities();
    m_drive = Drive{.from = m_pixels, .to = pixels, .durationSec = durationMs / 1000.0, .curve = curve, .start = {}};
    if (onActivityStarted) onActivityStarted();
}

void ChatScrollPosition::applyViewportDimension(double extent)
{
    if (m_viewport && *m_viewport == extent) return;
    m_viewport = extent;
    m_viewportChanged = true;
}

void ChatScrollPosition::applyContentDimensions(double minScrollExtent, double maxScrollExtent)
{
    const bool rangeChanged = !m_min || !m_max || *m_min != minScrollExtent || *m_max != maxScrollExtent;
    if (!rangeChanged && !m_viewportChanged) return;
    m_viewportChanged = false;
    // A resting position that was inside the old range stays inside the new one. An overscroll
    // is not carried over: the spring below takes the position back.
    const bool wasInRange = m_min && m_max && m_lastPixels && *m_lastPixels >= *m_min && *m_lastPixels <= *m_max;
    const bool resting = activityVelocity() == 0;
    m_min = minScrollExtent;
    m_max = std::max(minScrollExtent, maxScrollExtent);
    if (rangeChanged && wasInRange && resting) {
        const double clamped = std::clamp(m_pixels, *m_min, *m_max);
        if (clamped != m_pixels) {
            m_pixels = clamped;
            notify();
        }
    }
    m_lastPixels = m_pixels;
    if (m_ballistic)
        goBallistic(m_ballistic->velocity());
    else if (!m_drive && !m_dragging)
        goBallistic(0);
}

void ChatScrollPosition::pointerScroll(double delta)
{
    if (delta == 0 || !m_min || !m_max) return;
    const double target = std::clamp(m_pixels + delta, *m_min, *m_max);
    if (target == m_pixels) return;
    goIdle();
    m_pixels = target;
    notify();
    goBallistic(0);
}

void ChatScrollPosition::dragStart()
{
    goIdle();
    m_dragging = true;
}

void ChatScrollPosition::dragUpdate(double delta)
{
    if (!m_dragging) dragStart();
    setPixels(m_pixels + delta);
}

void ChatScrollPosition::dragEnd(double velocity)
{
    // Still dragging until the fling (or rest) replaces the drag.
    if (std::abs(velocity) < kMinFlingVelocity) velocity = 0;
    goBallistic(std::clamp(velocity, -kMaxFlingVelocity, kMaxFlingVelocity));
}

std::unique_ptr<ChatBouncingScrollSimulation> ChatScrollPosition::_createBalistic(double velocity) const
{
    if (!m_min || !m_max) return nullptr;
    if (std::abs(velocity) < tolerance.velocity && !outOfRange()) return nullptr;
    return std::make_unique<ChatBouncingScrollSimulation>(*m_min, m_pixels, spring, tolerance, *m_max, velocity);
}

void ChatScrollPosition::goBallistic(double velocity)
{
    auto simulation = _createBalistic(velocity);
    if (!simulation) {
        goIdle();
        return;
    }
    beginBallistic(std::move(simulation));
}

void ChatScrollPosition::beginBallistic(std::unique_ptr<ChatBouncingScrollSimulation> simulation)
{
    // Flings inherit whether the list ignores the pointer: a drag and an animation do, rest does not.
    const bool ignorePointer = m_ballistic ? m_ballistic->shouldIgnorePointer() : (m_drive || m_dragging);
    ChatBouncingScrollSimulation* sim = simulation.get();
    auto activity =
        std::make_unique<ChatBallisticScrollActivity>(historyController, *this, std::move(simulation), ignorePointer);
    sim->activity = activity.get();
    if (historyController) historyController->setActivity(activity.get());
    // The previous activity ends after the controller knows the new one.
    m_drive.reset();
    m_dragging = false;
    std::unique_ptr<ChatBallisticScrollActivity> previous = std::move(m_ballistic);
    m_ballistic = std::move(activity);
    previous.reset();
    if (onActivityStarted) onActivityStarted();
}

void ChatScrollPosition::goIdle()
{
    endActivities();
}

void ChatScrollPosition::endActivities()
{
    m_drive.reset();
    m_dragging = false;
    m_ballistic.reset();
}

double ChatScrollPosition::activityVelocity() const
{
    if (m_ballistic) return m_ballistic->velocity();
    if (m_drive) return m_drive->velocity;
    return 0;
}

void ChatScrollPosition::tick(double now)
{
    if (ChatBallisticScrollActivity* fling = m_ballistic.get()) {
        const auto frame = fling->tick(now);
        if (m_ballistic.get() != fling) return; // a listener replaced the fling
        if (frame == ChatBallisticScrollActivity::Frame::done)
            goBallistic(0);
        else if (frame == ChatBallisticScrollActivity::Frame::refused)
            goIdle();
        return;
    }
    if (!m_drive) return;
    Drive& d = *m_drive;
    if (!d.start) {
        d.start = now;
        d.lastTime = now;
    }
    const double t = std::min(1.0, (now - *d.start) / d.durationSec);
    const double value = d.from + (d.to - d.from) * d.curve.transform(t);
    const double before = m_pixels;
    if (now > d.lastTime) d.velocity = (value - before) / (now - d.lastTime);
    d.lastTime = now;
    const bool finished = t >= 1;
    const double refused = setPixels(value);
    if (!m_drive) return; // a listener ended the animation
    if (refused != 0) {
        goIdle();
        return;
    }
    if (finished) {
        m_drive.reset();
        goBallistic(0);
    }
}

} // namespace Tallik::Chat::History
