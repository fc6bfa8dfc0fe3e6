/*
 * Turns the call's integer level into a fraction of kLevelMax and lets an animation carry the
 * drawn value there. A state change sets the target, each animation frame asks for a repaint, and
 * painting reads the animated value. Every registration with a state is paired with a removal from
 * that same state, both on a change of source and on destruction.
 */
#include "Tallik/Widgets/Media/ASLevelWidget.h"

#include "Tallik/Widgets/Media/VoiceLevelPainter.h"
#include "TKD/UiContext.h"

#include <QHideEvent>
#include <QPainter>


namespace Tallik::Widgets {

ASLevelWidget::ASLevelWidget(TKD::UiContext& ctx, int64_t callId, AudioActivityState& state, QWidget* parent)
    : QWidget(parent),
      m_callId(callId),
      m_state(&state),
      m_animation(ctx.scheduler(), kFullTravelMs, 1.0, [this] { _update(); })
{
    setFixedSize(kSize, kSize);
    _intWidget();
}

ASLevelWidget::~ASLevelWidget()
{
    m_animation.stop();
    _deinitWidget();
}

void ASLevelWidget::setSource(int64_t callId, AudioActivityState& state)
{
    // Has to come before m_state changes, since the listener id belongs to the old state.
    _deinitWidget();
    m_callId = callId;
    m_state = &state;
    _intWidget();
}

double ASLevelWidget::shownLevel() const
{
    const double v = m_animation.value();
    // Exact silence stays 0, while level 1 of 15 (about 0.067) is raised to 0.15 and level 3 (0.2)
    // is drawn as it is.
    return v != 0 && v <= kMinShown ? kMinShown : v;
}

void ASLevelWidget::_update()
{
    // A frame of the animation: drawn while shown.
    if (isVisible()) update();
}

void ASLevelWidget::_intWidget()
{
    m_listener = m_state->createListener([this] { _onASChanged(); });
    m_target = double(m_state->levelForCall(m_callId)) / AudioActivityState::kLevelMax;
    m_animation.setValue(m_target);
    update();
}

void ASLevelWidget::_deinitWidget()
{
    if (m_listener) m_state->removeListener(m_listener);
    m_listener = 0;
}

void ASLevelWidget::_onASChanged()
{
    const double level = double(m_state->levelForCall(m_callId)) / AudioActivityState::kLevelMax;
    // The state also reports refreshes that leave this call's level as it was.
    if (level == m_target) return;
    m_target = level;
    // Hidden (a parent too, or the window minimised): nobody sees the travel, so no frames.
    if (isVisible() && !window()->isMinimized())
        m_animation.animateTo(level);
    else
        m_animation.setValue(level);
}

void ASLevelWidget::hideEvent(QHideEvent*)
{
    if (m_animation.isAnimating()) m_animation.setValue(m_target);
}

void ASLevelWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    VoiceLevelPainter{shownLevel()}.paint(p, size());
}

} // namespace Tallik::Widgets
