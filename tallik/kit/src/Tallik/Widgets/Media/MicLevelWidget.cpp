#include "Tallik/Widgets/Media/MicLevelWidget.h"

#include "Tallik/Widgets/Media/MicLevelPainter.h"
#include "TKD/UiContext.h"

#include <QHideEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QShowEvent>

namespace Tallik::Widgets {

MicLevelWidget::MicLevelWidget(TKD::UiContext& ctx, AudioActivityState& state, QSize size, QWidget* parent)
    : QWidget(parent), m_scheduler(ctx.scheduler()), m_state(state), m_drawingSize(size)
{
    setFixedSize(size.width(), size.height() + 2 * capRoom());
}

void MicLevelWidget::setDrawingSize(QSize size)
{
    if (size == m_drawingSize) return;
    m_drawingSize = size;
    setFixedSize(size.width(), size.height() + 2 * capRoom());
    update();
}

MicLevelWidget::~MicLevelWidget()
{
    stopPolling();
}

void MicLevelWidget::poll()
{
    const double level = m_state.micLevel();
    if (level == m_level) return;
    m_level = level;
    update();
}

void MicLevelWidget::stopPolling()
{
    if (m_timer) m_scheduler.cancel(m_timer);
    m_timer = 0;
}

void MicLevelWidget::showEvent(QShowEvent*)
{
    // Shown (again): the level as it is now, then every period.
    poll();
    if (!m_timer) m_timer = m_scheduler.every(kPollMs, [this] { poll(); });
}

void MicLevelWidget::hideEvent(QHideEvent*)
{
    // Hidden, with a parent, or as the window is minimised (a spontaneous hide): nobody sees the bar.
    stopPolling();
}

void MicLevelWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.translate(0, capRoom());
    MicLevelPainter{m_level}.paint(p, m_drawingSize);
}

} // namespace Tallik::Widgets
