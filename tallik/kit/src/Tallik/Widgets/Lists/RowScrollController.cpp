/*
 * Moves the attached area's horizontal scroll bar, at once or in steps from a repeating scheduler
 * timer. Attaching, jumping and animating each cancel the running timer first, so at most one
 * animation runs. An offset taken from a replaced area waits in m_kept until the new range can
 * hold it.
 */
#include "Tallik/Widgets/Lists/RowScrollController.h"

#include "TKD/UiContext.h"

#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Tallik::Widgets {

RowScrollController::~RowScrollController()
{
    // The timer's callback captures this, so it must not outlive the controller.
    stop();
}

void RowScrollController::attach(QScrollArea* area)
{
    stop();
    if (m_area && area && area != m_area) {
        const int offset = m_area->horizontalScrollBar()->value();
        m_kept = offset > 0 ? std::optional<int>(offset) : std::nullopt;
    } else if (!area) {
        m_kept.reset();
    }
    m_area = area;
    restoreKept();
}

void RowScrollController::restoreKept()
{
    if (!m_kept || !m_area) return;
    QScrollBar* bar = m_area->horizontalScrollBar();
    // With 300 kept and a maximum of 120 the bar goes to 120 and the 300 stays for a later call.
    bar->setValue(std::min(*m_kept, bar->maximum()));
    if (bar->value() == *m_kept) m_kept.reset();
}

int RowScrollController::offset() const
{
    return m_area ? m_area->horizontalScrollBar()->value() : 0;
}

int RowScrollController::maxScrollExtent() const
{
    return m_area ? m_area->horizontalScrollBar()->maximum() : 0;
}

void RowScrollController::jumpTo(double offset)
{
    stop();
    m_kept.reset();
    m_to = offset;
    if (m_area) m_area->horizontalScrollBar()->setValue(int(std::lround(offset)));
}

void RowScrollController::animateTo(double offset, int durationMs, QEasingCurve curve)
{
    stop();
    m_kept.reset();
    m_curve = std::move(curve);
    m_from = this->offset();
    m_to = offset;
    m_elapsed = 0;
    m_duration = std::max(durationMs, 1);
    m_timer = m_ctx.scheduler().every(kStepMs, [this] { step(); });
}

void RowScrollController::step()
{
    if (!m_area) return stop();
    // Capped so that the last step lands on t = 1: a 40 ms run has steps at 16, 32 and 40 ms, t
    // being 0.4, 0.8 and 1.
    m_elapsed = std::min(m_elapsed + kStepMs, m_duration);
    const double t = double(m_elapsed) / m_duration;
    const double eased = m_curve.valueForProgress(t);
    m_area->horizontalScrollBar()->setValue(int(std::lround(m_from + (m_to - m_from) * eased)));
    if (m_elapsed >= m_duration) stop();
}

void RowScrollController::stop()
{
    if (m_timer) m_ctx.scheduler().cancel(m_timer);
    m_timer = 0;
}

} // namespace Tallik::Widgets
