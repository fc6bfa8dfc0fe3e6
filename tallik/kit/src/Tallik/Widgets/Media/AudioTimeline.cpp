/*
 * Shows a waveform through a WavePainter that holds the samples, the position and the size. State
 * changes replace that painter, width changes edit its size, and both lead to a repaint only when
 * needed. A left press is turned into a fraction of the same stored width.
 */
#include "Tallik/Widgets/Media/AudioTimeline.h"

#include "TKD/TkdAudioPlayerState.h"
#include "Tallik/Widgets/Media/AudioPlayer.h"

#include <QMouseEvent>
#include <QPainter>

namespace Tallik::Widgets {

AudioTimeline::AudioTimeline(std::function<void(double)> onSeek, const TKD::TkdAudioPlayerState& state, int width,
                             QWidget* parent)
    : QWidget(parent), m_onSeek(std::move(onSeek))
{
    setFixedSize(width, AudioPlayer::kTimelineHeight);
    setCursor(Qt::PointingHandCursor);
    m_painter = {state.waveform, state.position, QSizeF(width, AudioPlayer::kTimelineHeight)};
}

void AudioTimeline::setState(const TKD::TkdAudioPlayerState& state)
{
    WavePainter next{state.waveform, state.position, m_painter.size};
    // The old painter is still needed for this comparison, so it comes before the move.
    const bool repaint = next.shouldRepaint(m_painter);
    m_painter = std::move(next);
    if (repaint) update();
}

void AudioTimeline::setWidth(int width)
{
    if (width == int(m_painter.size.width())) return;
    setFixedSize(width, AudioPlayer::kTimelineHeight);
    m_painter.size = QSizeF(width, AudioPlayer::kTimelineHeight);
    update();
}

void AudioTimeline::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    m_painter.paint(p);
}

void AudioTimeline::mousePressEvent(QMouseEvent* event)
{
    // The base class ignores the press, which lets it travel on to the parent widget.
    if (event->button() != Qt::LeftButton || !m_onSeek) return QWidget::mousePressEvent(event);
    event->accept();
    m_onSeek(AudioPlayer::seekFraction(event->position().x(), m_painter.size.width()));
}

} // namespace Tallik::Widgets
