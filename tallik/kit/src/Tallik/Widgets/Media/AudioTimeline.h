#pragma once
// Tallik::Widgets::AudioTimeline: the audio player's waveform bar (a WavePainter at its size) with
// the click cursor; a press seeks to the pressed x over the width when a seek callback is given.
#include "Tallik/Widgets/Media/WavePainter.h"

#include <QWidget>

#include <functional>

namespace TKD {
struct TkdAudioPlayerState;
}

namespace Tallik::Widgets {

class AudioTimeline : public QWidget {
public:
    AudioTimeline(std::function<void(double)> onSeek, const TKD::TkdAudioPlayerState& state, int width,
                  QWidget* parent = nullptr);

    void setState(const TKD::TkdAudioPlayerState& state);
    // A new width: the bar stays (a press on it goes on) and paints at the new size.
    void setWidth(int width);
    const WavePainter& painter() const { return m_painter; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    std::function<void(double)> m_onSeek;
    WavePainter m_painter;
};

} // namespace Tallik::Widgets
