/*
 * Holds a play button together with either a waveform and its duration label or an error label. A
 * new state or width is stored first, then place() measures the row, moves the button and creates
 * or deletes the other children to match. A state that changes neither the error nor the duration
 * skips place() and goes straight to the button and the timeline.
 */
#include "Tallik/Widgets/Media/AudioPlayerRow.h"

#include "Tallik/Widgets/Media/AudioPlayButton.h"
#include "Tallik/Widgets/Media/AudioTimeline.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Controls/Link.h"

#include <QLabel>

#include <utility>

namespace Tallik::Widgets {

AudioPlayerRow::AudioPlayerRow(TKD::UiContext& ctx, std::function<void()> onPlay, AudioPlayer::OnSeek onSeek,
                               const TKD::TkdAudioPlayerState& state, int timelineWidth, AudioPlayer::Options options,
                               QWidget* parent)
    : QWidget(parent),
      m_ctx(ctx),
      m_onSeek(std::move(onSeek)),
      m_timelineWidth(timelineWidth),
      m_options(std::move(options)),
      m_state(state)
{
    m_button = new AudioPlayButton(ctx, state, this);
    Link::Options link;
    link.onTap = std::move(onPlay);
    // The options parameter has been moved from by now, so the member is read.
    if (m_options.pointerState)
        Link::attach(ctx, m_button, std::move(link), m_options.pointerState);
    else
        Link::attach(m_button, std::move(link));
    place();
}

void AudioPlayerRow::setState(const TKD::TkdAudioPlayerState& state)
{
    // Both comparisons need the old state, so they run before m_state is overwritten. A position
    // moving from 0.2 to 0.3 is no reason to lay out again.
    const bool relayout = AudioPlayer::errorOf(state, m_options) != AudioPlayer::errorOf(m_state, m_options) ||
                          state.duration != m_state.duration;
    m_state = state;
    m_button->setState(state);
    if (relayout)
        place();
    else if (m_timeline)
        m_timeline->setState(state);
}

void AudioPlayerRow::setTimelineWidth(int width)
{
    if (width == m_timelineWidth) return;
    m_timelineWidth = width;
    // place() gives the width only to a timeline it creates and merely moves an existing one, so
    // the resize is done here.
    if (m_timeline) m_timeline->setWidth(width);
    place();
}

void AudioPlayerRow::place()
{
    const AudioPlayer::Layout at = AudioPlayer::layout(m_state, m_timelineWidth, m_options);
    setFixedSize(at.size.toSize());
    m_button->move(at.button.topLeft().toPoint());
    const auto error = AudioPlayer::errorOf(m_state, m_options);
    const QFont font = KitFont::regular(AudioPlayer::kTextPx);
    if (error) {
        // The members become null along with the deletion, so the next place() without an error
        // builds both widgets anew.
        delete std::exchange(m_timeline, nullptr);
        delete std::exchange(m_time, nullptr);
        if (!m_error) {
            m_error = KitLabel::make({}, font, QColor::fromRgba(KitColors::darkText), this);
            m_error->setWordWrap(true);
            m_error->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            // Qt keeps a child hidden when it is added to a parent already on screen, hence the
            // explicit show().
            m_error->show();
        }
        m_error->setText(*error);
        m_error->setGeometry(at.error.toAlignedRect());
        return;
    }
    delete std::exchange(m_error, nullptr);
    if (!m_timeline) {
        // m_onSeek is copied, not moved, because a timeline may be made again after each error.
        m_timeline = new AudioTimeline(m_onSeek, m_state, m_timelineWidth, this);
        m_timeline->show();
    } else {
        m_timeline->setState(m_state);
    }
    m_timeline->move(at.timeline.topLeft().toPoint());
    if (!m_time) {
        m_time = KitLabel::make({}, font, QColor::fromRgba(KitColors::grey), this);
        m_time->show();
    }
    m_time->setText(AudioPlayer::durationText(m_state.duration));
    m_time->setGeometry(at.time.toAlignedRect());
}

} // namespace Tallik::Widgets
