/*
 * Keeps its own copy of the player state and paints the button from it.
 */
#include "Tallik/Widgets/Media/AudioPlayButton.h"

#include "Tallik/Widgets/Media/AudioPlayer.h"

#include <QPainter>

namespace Tallik::Widgets {

AudioPlayButton::AudioPlayButton(TKD::UiContext& ctx, const TKD::TkdAudioPlayerState& state, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_state(state)
{
    setFixedSize(AudioPlayer::kButtonSize, AudioPlayer::kButtonSize);
}

void AudioPlayButton::setState(const TKD::TkdAudioPlayerState& state)
{
    // Compares just what the picture depends on: a new position alone causes no repaint, while
    // loaded going from 0.4 to 0.5 moves the ring and does. The new state is stored either way.
    const bool changed = AudioPlayer::showsPause(state) != AudioPlayer::showsPause(m_state) ||
                         AudioPlayer::ringValue(state) != AudioPlayer::ringValue(m_state);
    m_state = state;
    if (changed) update();
}

void AudioPlayButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    AudioPlayer::paintPlayButton(m_ctx, p, QRectF(rect()), m_state);
}

} // namespace Tallik::Widgets
