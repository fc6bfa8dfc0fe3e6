/*
 * A tap runs the caller's callback first, then animates the shrink amount to 0.1 and schedules the
 * way back to 0. The animation's callback passes scale() to the graphics effect on the child.
 */
#include "Tallik/Widgets/Controls/ScaleAnimationButton.h"

#include "Tallik/Widgets/Theme/ScaleEffect.h"
#include "TKD/UiContext.h"

#include <QPointer>
#include <QVBoxLayout>

namespace Tallik::Widgets {

// The base is initialised before onTap is moved into m_onTap, so an empty callback is still seen
// there and keeps the button untappable.
ScaleAnimationButton::ScaleAnimationButton(TKD::UiContext& ctx, QWidget* child, std::function<void()> onTap,
                                           QWidget* parent)
    : TappableWidget(onTap ? std::function<void()>([this] { tapped(); }) : std::function<void()>(), parent),
      m_scheduler(ctx.scheduler()),
      m_child(child),
      m_effect(new ScaleEffect(this)),
      m_onTap(std::move(onTap)),
      m_animation(ctx.scheduler(), kDurationMs, kShrink, [this] { m_effect->setScale(scale()); })
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    child->setGraphicsEffect(m_effect);
}

ScaleAnimationButton::~ScaleAnimationButton()
{
    // The pending timer captures this and must not outlive it.
    m_scheduler.cancel(m_reverse);
}

void ScaleAnimationButton::tapped()
{
    const QPointer<ScaleAnimationButton> self(this);
    auto onTap = m_onTap;
    onTap();
    if (!self) return; // the tap closed the screen
    // A second tap within 300 ms replaces the pending growth, which then counts from the latest
    // tap.
    m_scheduler.cancel(m_reverse);
    m_reverse = m_scheduler.after(kDurationMs, [this] {
        m_reverse = 0;
        m_animation.animateTo(0); // also while hidden, so that it is whole when shown again
    });
    m_animation.animateTo(kShrink);
}

} // namespace Tallik::Widgets
