#pragma once
// Tallik::Widgets::AudioPlayButton: the audio player's 36 x 36 play / pause picture with its
// download ring, drawn by AudioPlayer's painter form; it follows setState().
#include "TKD/TkdAudioPlayerState.h"

#include <QWidget>

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {

class AudioPlayButton : public QWidget {
public:
    AudioPlayButton(TKD::UiContext& ctx, const TKD::TkdAudioPlayerState& state, QWidget* parent = nullptr);

    void setState(const TKD::TkdAudioPlayerState& state);
    const TKD::TkdAudioPlayerState& state() const { return m_state; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    TKD::UiContext& m_ctx;
    TKD::TkdAudioPlayerState m_state;
};

} // namespace Tallik::Widgets
