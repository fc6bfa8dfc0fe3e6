#pragma once
// Tallik::Widgets::ScaleAnimationButton: content that shrinks to 90 % over 300 ms when tapped and
// grows back 300 ms after the tap. Without a tap callback the content takes no clicks.
#include "Tallik/Widgets/Theme/KitAnimation.h"
#include "Tallik/Widgets/Controls/TappableWidget.h"

#include "TKD/Scheduler.h"

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {

class ScaleEffect;

class ScaleAnimationButton : public TappableWidget {
public:
    static constexpr int kDurationMs = 300;
    static constexpr double kShrink = 0.1;

    ScaleAnimationButton(TKD::UiContext& ctx, QWidget* child, std::function<void()> onTap, QWidget* parent = nullptr);
    ~ScaleAnimationButton() override;

    // 1 at rest, down to 0.9.
    double scale() const { return 1 - m_animation.value(); }
    QWidget* child() const { return m_child; }

private:
    void tapped();

    TKD::Scheduler& m_scheduler;
    QWidget* m_child;
    ScaleEffect* m_effect;
    std::function<void()> m_onTap;
    KitAnimation m_animation;
    TKD::Scheduler::Id m_reverse = 0;
};

} // namespace Tallik::Widgets
