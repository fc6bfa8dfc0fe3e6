#include "Tallik/Widgets/ASLevelWidget.h"

#include "Tallik/Widgets/VoiceLevelPainter.h"
#include "TKD/UiContext.h"

#include <QPainter>

#include <cmath>

namespace Tallik::Widgets {

ASLevelWidget::ASLevelWidget(TKD::UiContext& ctx, int64_t callId, AudioActivityState& state, QWidget* parent)
    : QWidget(parent), m_callId(callId), m_state(&state),
      m_ticker(ctx.scheduler(), [this](int64_t elapsed) { onTick(elapsed); })
{
    setFixedSize(kSize, kSize);
    init();
}

ASLevelWidget::~ASLevelWidget()
{
    m_ticker.stop();
    deinit();
}

void ASLevelWidget::setSource(int64_t callId, AudioActivityState& state)
{
    deinit();
    m_callId = callId;
    m_state = &state;
    init();
}

double ASLevelWidget::shownLevel() const
{
    return m_value != 0 && m_value <= kMinShown ? kMinShown : m_value;
}

void ASLevelWidget::init()
{
    m_listener = m_state->createListener([this] { onChanged(); });
    m_target = double(m_state->levelForCall(m_callId)) / AudioActivityState::kLevelMax;
    m_ticker.stop();
    m_value = m_target;
    update();
}

void ASLevelWidget::deinit()
{
    if (m_listener) m_state->removeListener(m_listener);
    m_listener = 0;
}

void ASLevelWidget::onChanged()
{
    const double level = double(m_state->levelForCall(m_callId)) / AudioActivityState::kLevelMax;
    if (level == m_target) return;
    m_target = level;
    m_ticker.stop();
    if (m_value == level) return;
    m_from = m_value;
    m_travelMs = std::max<int64_t>(1, std::llround(std::abs(level - m_value) * kFullTravelMs));
    m_ticker.start();
}

void ASLevelWidget::onTick(int64_t elapsedMs)
{
    if (elapsedMs >= m_travelMs) {
        m_value = m_target;
        m_ticker.stop();
    } else {
        m_value = m_from + (m_target - m_from) * double(elapsedMs) / double(m_travelMs);
    }
    if (isVisible()) update();
}

void ASLevelWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    VoiceLevelPainter{shownLevel()}.paint(p, size());
}

} // namespace Tallik::Widgets
