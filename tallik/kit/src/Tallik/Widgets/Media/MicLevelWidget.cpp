#include "Tallik/Widgets/Media/MicLevelWidget.h"

#include "Tallik/Widgets/Media/MicLevelPainter.h"
#include "TKD/UiContext.h"

#include <QPainter>

namespace Tallik::Widgets {

MicLevelWidget::MicLevelWidget(TKD::UiContext& ctx, AudioActivityState& state, QSize size, QWidget* parent)
    : QWidget(parent), m_scheduler(ctx.scheduler()), m_state(state)
{
    setFixedSize(size);
    m_timer = m_scheduler.every(kPollMs, [this] {
        const double level = m_state.micLevel();
        if (level == m_level) return;
        m_level = level;
        if (isVisible()) update();
    });
}

MicLevelWidget::~MicLevelWidget()
{
    m_scheduler.cancel(m_timer);
}

void MicLevelWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    MicLevelPainter{m_level}.paint(p, size());
}

} // namespace Tallik::Widgets
