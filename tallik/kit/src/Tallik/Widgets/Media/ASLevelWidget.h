#pragma once
// Tallik::Widgets::ASLevelWidget: how loudly one call id of a session speaks, as three bars in a
// 20 x 20 box. It listens to the session's audio-activity state from construction to destruction
// and animates between levels (250 ms for the whole range, proportionally less for less) while it
// is shown; hidden, it takes a new level at once.
#include "Tallik/Widgets/Media/AudioActivityState.h"
#include "Tallik/Widgets/Theme/KitAnimation.h"

#include <QWidget>

class QHideEvent;
class QPaintEvent;

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {

class ASLevelWidget : public QWidget {
public:
    static constexpr int kSize = 20;
    static constexpr int kFullTravelMs = 250;
    // Any sound below this shows at this level.
    static constexpr double kMinShown = 0.15;

    ASLevelWidget(TKD::UiContext& ctx, int64_t callId, AudioActivityState& state, QWidget* parent = nullptr);
    ~ASLevelWidget() override;

    // Follows another call id or state: jumps to its level without animating.
    void setSource(int64_t callId, AudioActivityState& state);

    double target() const { return m_target; }
    // The animated level (0..1) and the level drawn.
    double value() const { return m_animation.value(); }
    double shownLevel() const;
    bool isAnimating() const { return m_animation.isAnimating(); }

protected:
    void paintEvent(QPaintEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    void _update();
    void _intWidget();
    void _deinitWidget();
    void _onASChanged();

    int64_t m_callId;
    AudioActivityState* m_state;
    AudioActivityState::ListenerId m_listener = 0;
    KitAnimation m_animation;
    double m_target = 0;
};

} // namespace Tallik::Widgets
