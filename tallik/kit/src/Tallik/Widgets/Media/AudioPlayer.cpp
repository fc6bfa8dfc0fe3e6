/*
 * Measures and draws the player row with static functions that share no state. layout() turns the
 * state, the timeline width and the options into rectangles, and paint() draws the button and then
 * either the error text or the waveform and duration into them. Both ask errorOf(), so they agree
 * on which of the two forms the row takes. The factory functions just create the matching widgets,
 * without a parent.
 */
#include "Tallik/Widgets/Media/AudioPlayer.h"

#include "Tallik/Widgets/Media/AudioPlayButton.h"
#include "Tallik/Widgets/Media/AudioPlayerRow.h"
#include "Tallik/Widgets/Media/AudioTimeline.h"
#include "Tallik/Widgets/Progress/CircularProgressPainter.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Controls/TintedIcon.h"
#include "Tallik/Widgets/Media/WavePainter.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace Tallik::Widgets {

namespace {

constexpr double kPicture = 32;
constexpr double kRingStroke = 2;

} // namespace

QWidget* AudioPlayer::build(TKD::UiContext& ctx, std::function<void()> onPlay, OnSeek onSeek,
                            const TKD::TkdAudioPlayerState& state, int timelineWidth, Options options)
{
    return new AudioPlayerRow(ctx, std::move(onPlay), std::move(onSeek), state, timelineWidth, std::move(options));
}

QWidget* AudioPlayer::playButton(TKD::UiContext& ctx, const TKD::TkdAudioPlayerState& state)
{
    return new AudioPlayButton(ctx, state);
}

QWidget* AudioPlayer::timeltine(OnSeek onSeek, const TKD::TkdAudioPlayerState& state, int width)
{
    return new AudioTimeline(std::move(onSeek), state, width);
}

QString AudioPlayer::durationText(int seconds)
{
    // A negative duration reads as 00:00. Minutes are not split into hours.
    const int s = std::max(seconds, 0);
    return QStringLiteral("%1:%2").arg(s / 60, 2, 10, QLatin1Char('0')).arg(s % 60, 2, 10, QLatin1Char('0'));
}

std::optional<QString> AudioPlayer::errorOf(const TKD::TkdAudioPlayerState& state, const Options& options)
{
    // Presence decides, not content: an errorMessage that is set but empty still wins and puts the
    // row in its error form.
    return options.errorMessage ? options.errorMessage : state.errorText;
}

bool AudioPlayer::showsPause(const TKD::TkdAudioPlayerState& state)
{
    // A requested play already shows pause, before the sound starts.
    return state.status == TKD::TkdAudioPlayerState::playRequested || state.status == TKD::TkdAudioPlayerState::playing;
}

std::optional<double> AudioPlayer::ringValue(const TKD::TkdAudioPlayerState& state)
{
    // A requested play has a ring even at loaded 0; otherwise only a partial load has one, so 0.4
    // gives 0.4 while 0 and 1 give none. The clamp matters for a requested play, where loaded has
    // not been range-checked.
    if (state.status == TKD::TkdAudioPlayerState::playRequested || (state.loaded > 0 && state.loaded < 1))
        return std::clamp(state.loaded, 0.0, 1.0);
    return std::nullopt;
}

AudioPlayer::Layout AudioPlayer::layout(const TKD::TkdAudioPlayerState& state, int timelineWidth,
                                        const Options& options)
{
    const QFontMetricsF fm(KitFont::regular(kTextPx));
    const double w = timelineWidth;
    const double x0 = kButtonSize + kButtonGap;
    Layout at;
    QSizeF content;
    const auto error = errorOf(state, options);
    double timeWidth = 0;
    if (error) {
        // The huge height leaves the text free to wrap at the timeline's width, and its measured
        // height then decides the row's.
        const QRectF text = fm.boundingRect(QRectF(0, 0, w, 1e6), Qt::TextWordWrap, *error);
        content = {w, std::ceil(text.height())};
    } else {
        timeWidth = std::ceil(fm.horizontalAdvance(durationText(state.duration)));
        content = options.timeInRow ? QSizeF(w + kTimeGap + timeWidth, std::max<double>(kTimelineHeight, fm.height()))
                                    : QSizeF(std::max(w, timeWidth), kTimelineHeight + fm.height());
    }
    // The row is never lower than the button, and the lower of the two is centred: a 50 px error
    // text gives h = 50 and puts the button at y = 7. Rounding down keeps the positions on whole
    // units.
    const double h = std::ceil(std::max<double>(kButtonSize, content.height()));
    at.size = {x0 + content.width(), h};
    at.button = {0, std::floor((h - kButtonSize) / 2), double(kButtonSize), double(kButtonSize)};
    const double cy = std::floor((h - content.height()) / 2);
    if (error) {
        at.error = {x0, cy, w, content.height()};
    } else if (options.timeInRow) {
        at.timeline = {x0, cy + std::floor((content.height() - kTimelineHeight) / 2), w, double(kTimelineHeight)};
        // With a width of 100 the timeline starts at 36 + 8 = 44 and the time at 44 + 100 + 5 =
        // 149.
        at.time = {x0 + w + kTimeGap, cy + std::floor((content.height() - fm.height()) / 2), timeWidth, fm.height()};
    } else {
        at.timeline = {x0, cy, w, double(kTimelineHeight)};
        at.time = {x0, cy + kTimelineHeight, timeWidth, fm.height()};
    }
    return at;
}

void AudioPlayer::paintPlayButton(TKD::UiContext& ctx, QPainter& p, const QRectF& rect,
                                  const TKD::TkdAudioPlayerState& state)
{
    const QPointF c = rect.center();
    const QRectF picture(c.x() - kPicture / 2, c.y() - kPicture / 2, kPicture, kPicture);
    TintedIcon::paint(ctx, p, picture, showsPause(state) ? "assets/img/pause_vm.svg" : "assets/img/play_vm.svg",
                      std::nullopt);
    // Drawn after the picture, so the ring lies over its edge.
    if (const auto value = ringValue(state)) {
        CircularProgressPainter ring =
            CircularProgressPainter::at(0, *value, QColor::fromRgba(KitColors::accent), kRingStroke);
        ring.backgroundColor = QColor::fromRgba(KitColors::grey);
        const double r = kRingSize / 2.0;
        ring.paint(p, QRectF(c.x() - r, c.y() - r, kRingSize, kRingSize));
    }
}

void AudioPlayer::paintTimeline(QPainter& p, const QRectF& rect, const TKD::TkdAudioPlayerState& state)
{
    p.save();
    // The clip comes before the translation because rect is in the caller's coordinates;
    // intersecting keeps any clip the caller has set.
    p.setClipRect(rect, Qt::IntersectClip);
    p.translate(rect.topLeft());
    WavePainter{state.waveform, state.position, rect.size()}.paint(p);
    p.restore();
}

void AudioPlayer::paint(TKD::UiContext& ctx, QPainter& p, QPointF topLeft, const TKD::TkdAudioPlayerState& state,
                        int timelineWidth, const Options& options)
{
    const Layout at = layout(state, timelineWidth, options);
    p.save();
    // layout() measures from the row's own corner, so the painter is moved there; save and restore
    // give the caller back its origin, font and pen.
    p.translate(topLeft);
    paintPlayButton(ctx, p, at.button, state);
    p.setFont(KitFont::regular(kTextPx));
    if (const auto error = errorOf(state, options)) {
        p.setPen(QColor::fromRgba(KitColors::darkText));
        // Font, width and word wrap match those layout() measured with; otherwise the text could
        // outgrow its rectangle.
        p.drawText(at.error, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, *error);
    } else {
        paintTimeline(p, at.timeline, state);
        p.setPen(QColor::fromRgba(KitColors::grey));
        p.drawText(at.time, Qt::AlignLeft | Qt::AlignVCenter, durationText(state.duration));
    }
    p.restore();
}

} // namespace Tallik::Widgets
