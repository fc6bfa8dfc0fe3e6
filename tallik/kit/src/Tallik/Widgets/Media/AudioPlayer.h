#pragma once
// Tallik::Widgets::AudioPlayer: the kit's audio player row over a TkdAudioPlayerState: the play /
// pause button (with a download ring), the waveform that doubles as the position bar, and the
// duration (or an error text in their place). It hands play and seek back to the caller, which
// drives its own player. The row, the button and the waveform also paint into a given painter
// at a rectangle (history rows); the widgets paint through the same code. Static members only.
#include "TKD/TkdAudioPlayerState.h"

#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QPainter;
class QWidget;

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {

struct PointerState;

// The row's named options: an error text in place of the state's, the button's pointer state,
// and the duration beside (true) or under the waveform.
struct AudioPlayerOptions {
    std::optional<QString> errorMessage;
    std::shared_ptr<PointerState> pointerState;
    bool timeInRow = true;
};

class AudioPlayer {
public:
    static constexpr int kButtonSize = 36; // 32 px picture, 2 px padding
    static constexpr int kRingSize = 33;
    static constexpr int kButtonGap = 8;
    static constexpr int kTimelineHeight = 16;
    static constexpr int kTimeGap = 5;
    static constexpr int kTextPx = 14;

    using OnSeek = std::function<void(double fraction)>;

    using Options = AudioPlayerOptions;

    // Where the row's parts sit, from its top-left corner.
    struct Layout {
        QRectF button;
        QRectF timeline; // empty with an error
        QRectF time;     // the duration text, empty with an error
        QRectF error;    // empty without an error
        QSizeF size;
    };

    static QWidget* build(TKD::UiContext& ctx, std::function<void()> onPlay, OnSeek onSeek,
                          const TKD::TkdAudioPlayerState& state, int timelineWidth, Options options = {});
    static QWidget* playButton(TKD::UiContext& ctx, const TKD::TkdAudioPlayerState& state);
    static QWidget* timeltine(OnSeek onSeek, const TKD::TkdAudioPlayerState& state, int width);

    // "mm:ss", each at least two digits: 65 -> "01:05", 6000 -> "100:00".
    static QString durationText(int seconds);
    // errorMessage when given, else the state's error text.
    static std::optional<QString> errorOf(const TKD::TkdAudioPlayerState& state, const Options& options);
    static bool showsPause(const TKD::TkdAudioPlayerState& state);
    // The download ring's fill, or none when no ring shows.
    static std::optional<double> ringValue(const TKD::TkdAudioPlayerState& state);

    static Layout layout(const TKD::TkdAudioPlayerState& state, int timelineWidth, const Options& options);
    // Painter forms.
    static void paint(TKD::UiContext& ctx, QPainter& p, QPointF topLeft, const TKD::TkdAudioPlayerState& state,
                      int timelineWidth, const Options& options = {});
    static void paintPlayButton(TKD::UiContext& ctx, QPainter& p, const QRectF& rect,
                                const TKD::TkdAudioPlayerState& state);
    static void paintTimeline(QPainter& p, const QRectF& rect, const TKD::TkdAudioPlayerState& state);
    // The fraction a tap at x seeks to on a timeline of width.
    static double seekFraction(double x, double width) { return width > 0 ? x / width : 0.0; }
};

} // namespace Tallik::Widgets
