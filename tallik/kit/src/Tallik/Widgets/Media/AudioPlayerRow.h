#pragma once
// Tallik::Widgets::AudioPlayerRow: the widget form of AudioPlayer's row: its parts placed by
// AudioPlayer::layout, the button a link (with the caller's pointer state when given). setState()
// follows the player without rebuilding the row, so a press survives a refresh.
#include "TKD/TkdAudioPlayerState.h"
#include "Tallik/Widgets/Media/AudioPlayer.h"

#include <QWidget>

class QLabel;

namespace Tallik::Widgets {

class AudioPlayButton;
class AudioTimeline;

class AudioPlayerRow : public QWidget {
public:
    AudioPlayerRow(TKD::UiContext& ctx, std::function<void()> onPlay, AudioPlayer::OnSeek onSeek,
                   const TKD::TkdAudioPlayerState& state, int timelineWidth, AudioPlayer::Options options,
                   QWidget* parent = nullptr);

    void setState(const TKD::TkdAudioPlayerState& state);
    // The waveform's width (the error text's too); the row takes the new size at once.
    void setTimelineWidth(int width);
    int timelineWidth() const { return m_timelineWidth; }
    const TKD::TkdAudioPlayerState& state() const { return m_state; }

    AudioPlayButton* button() const { return m_button; }
    // None while an error text shows.
    AudioTimeline* timeline() const { return m_timeline; }
    QLabel* timeLabel() const { return m_time; }
    QLabel* errorLabel() const { return m_error; }

private:
    void place();

    TKD::UiContext& m_ctx;
    AudioPlayer::OnSeek m_onSeek;
    int m_timelineWidth;
    AudioPlayer::Options m_options;
    TKD::TkdAudioPlayerState m_state;
    AudioPlayButton* m_button = nullptr;
    AudioTimeline* m_timeline = nullptr;
    QLabel* m_time = nullptr;
    QLabel* m_error = nullptr;
};

} // namespace Tallik::Widgets
