/*
 * Checks the audio player row from its parts up: the duration text, the button with its loading
 * ring, the waveform painter, the timeline that seeks, and the row that lays them out. Tests build
 * a TkdAudioPlayerState with stateOf() and pass it to a widget or to AudioPlayer's static
 * functions; row() wires the play and seek callbacks to the fixture's plays and seeks. A later
 * setState() or setTimelineWidth() has to update the row without replacing a timeline that is
 * under a press. Drawing is checked by reading pixels from images rendered on white.
 */
#include "MediaFixture.h"
#include "TKD/TkdAudioPlayer.h"
#include "Tallik/Widgets/Media/AudioPlayButton.h"
#include "Tallik/Widgets/Media/AudioPlayer.h"
#include "Tallik/Widgets/Media/AudioPlayerRow.h"
#include "Tallik/Widgets/Media/AudioTimeline.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Media/WavePainter.h"

#include <QLabel>
#include <QTest>

#include <cmath>
#include <memory>

using namespace Tallik::Widgets;
using TKD::TkdAudioPlayerState;

namespace {

class AudioPlayerTest : public MediaFixture {
protected:
    // Each call makes a new random waveform, so a test that compares two drawings must use one
    // state for both. Loaded and position are fractions from 0 to 1, duration is in seconds.
    static TkdAudioPlayerState stateOf(int status, double loaded = 0, double position = 0, int duration = 0)
    {
        TkdAudioPlayerState s;
        s.waveform = TkdAudioPlayerState::generateRandomWavData();
        s.status = status;
        s.loaded = loaded;
        s.position = position;
        s.duration = duration;
        return s;
    }
    // The width is that of the timeline, not of the whole row; button and time come on top of it.
    // The callbacks capture the fixture, so the row has to be destroyed before it.
    std::unique_ptr<AudioPlayerRow> row(const TkdAudioPlayerState& s, AudioPlayer::Options options = {},
                                        int width = 200)
    {
        auto* w = AudioPlayer::build(
            ctx(), [this] { ++plays; }, [this](double f) { seeks.push_back(f); }, s, width, std::move(options));
        auto r = std::unique_ptr<AudioPlayerRow>(static_cast<AudioPlayerRow*>(w));
        onWhite(*r);
        return r;
    }

    int plays = 0;
    std::vector<double> seeks;
};

// Compares the three colour channels one by one and leaves alpha out. The tolerance absorbs
// antialiasing.
bool near(QRgb a, QRgb b, int tolerance = 24)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

} // namespace

TEST(AudioPlayerText, DurationIsMinutesAndSecondsWithTwoDigitsEach)
{
    // Minutes don't roll over into hours: 6000 s is "100:00". Two digits are the least, not the
    // most.
    const std::pair<int, const char*> cases[] = {{65, "01:05"},
                                                 {0, "00:00"},
                                                 {6000, "100:00"},
                                                 {59, "00:59"},
                                                 {600, "10:00"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(AudioPlayer::durationText(seconds), QString(text)) << seconds;
}

TEST_F(AudioPlayerTest, PlayButtonShowsPauseWhileRequestedOrPlayingAndARingWhileLoading)
{
    // The ring depends on status and loaded share together: status 0 at 0.5 has a ring, status 4
    // at 0.0 has none. Status 1 at 0.0 expects an empty ring, which the optional keeps apart from
    // no ring.
    struct Case {
        int status;
        double loaded;
        bool pause;
        std::optional<double> ring;
    } cases[] = {
        {1, 0.0, true, 0.0},           {0, 0.5, false, 0.5},          {3, 1.0, true, std::nullopt},
        {2, 1.0, false, std::nullopt}, {4, 0.0, false, std::nullopt}, {6, 0.0, false, std::nullopt},
    };
    for (const Case& c : cases) {
        const TkdAudioPlayerState s = stateOf(c.status, c.loaded);
        EXPECT_EQ(AudioPlayer::showsPause(s), c.pause) << c.status;
        EXPECT_EQ(AudioPlayer::ringValue(s), c.ring) << c.status << " " << c.loaded;
    }
    // A half ring: the ring's top is drawn in the accent, its bottom in the grey track.
    AudioPlayButton button(ctx(), stateOf(0, 0.5));
    const QImage half = render(button);
    const double c = AudioPlayer::kButtonSize / 2.0;
    const double r = AudioPlayer::kRingSize / 2.0;
    bool accentOnRing = false, greyOnRing = false;
    // Samples 36 points around the ring's circle, centred on the button. Both colours must turn up
    // somewhere, which holds for a partly filled ring but not for a full or an empty one.
    for (int deg = 0; deg < 360; deg += 10) {
        const double a = deg * M_PI / 180.0;
        const QRgb px = half.pixel(int(c + r * std::cos(a)), int(c + r * std::sin(a)));
        accentOnRing |= near(px, KitColors::accent, 40);
        greyOnRing |= near(px, KitColors::grey, 40);
    }
    EXPECT_TRUE(accentOnRing);
    EXPECT_TRUE(greyOnRing);
}

TEST_F(AudioPlayerTest, PlayedBarsAreThoseBelowPositionTimesCount)
{
    WavePainter wave{std::vector<int>(75, 255), 0.5, QSizeF(300, 16)};
    // 75 bars at 0.5 give a limit of 37.5, so bar 37 is the last one played and bar 38 the first
    // one not played.
    for (int i = 0; i < 75; ++i) EXPECT_EQ(wave.played(i), i <= 37) << i;

    QImage image(300, 16, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The inner scope ends the painter before the image is read and later refilled.
        QPainter p(&image);
        wave.paint(p, QSizeF(1000, 1000)); // drawn in its own size
    }
    // Bar i stands at x = 4i, 2 px wide; it spans the whole height at sample 255.
    EXPECT_TRUE(near(image.pixel(148, 8), KitColors::selectionBlue)) << "bar 37";
    EXPECT_TRUE(near(image.pixel(152, 8), KitColors::grey)) << "bar 38";
    // Bar 37 covers x = 148 and 149, so 150 lies in the gap before bar 38 at 152.
    EXPECT_TRUE(near(image.pixel(150, 8), 0xFFFFFFFF)) << "gap";
    // Row 1 is close to the top edge, so colour here shows that the bar uses the full height.
    EXPECT_TRUE(near(image.pixel(152, 1), KitColors::grey));

    // Sample 128 of 255 on 16 px gives a bar of about 8 px. Row 14 is coloured and row 3 is not,
    // so bars grow from the bottom; a centred one would leave row 14 white.
    WavePainter half{std::vector<int>(75, 128), 0.0, QSizeF(300, 16)};
    image.fill(Qt::white);
    {
        QPainter p(&image);
        half.paint(p);
    }
    EXPECT_TRUE(near(image.pixel(152, 14), KitColors::grey));
    EXPECT_TRUE(near(image.pixel(152, 3), 0xFFFFFFFF)) << "a half-height bar stops halfway";
}

TEST_F(AudioPlayerTest, OneSampleOrNoneDrawsNothing)
{
    // The sample is at its maximum and the position at the end, so a single bar, if drawn, would
    // cross row 8.
    for (size_t n : {size_t(0), size_t(1)}) {
        QImage image(100, 16, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        WavePainter{std::vector<int>(n, 255), 1.0, QSizeF(100, 16)}.paint(p);
        p.end();
        for (int x = 0; x < 100; ++x) ASSERT_EQ(image.pixel(x, 8), 0xFFFFFFFFu) << n;
    }
}

TEST_F(AudioPlayerTest, WaveRepaintsOnANewCountOrPosition)
{
    // Only the number of samples and the position count. The case {9, 9, 9} has other values but
    // the same length and asks for no repaint, so changed samples alone don't trigger one.
    const WavePainter base{{1, 2, 3}, 0.5, QSizeF(10, 16)};
    struct Case {
        WavePainter next;
        bool repaint;
    } cases[] = {
        {{{1, 2, 3}, 0.5, QSizeF(10, 16)}, false},
        {{{9, 9, 9}, 0.5, QSizeF(10, 16)}, false},
        {{{1, 2}, 0.5, QSizeF(10, 16)}, true},
        {{{1, 2, 3}, 0.6, QSizeF(10, 16)}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(c.next.shouldRepaint(base), c.repaint);
}

TEST_F(AudioPlayerTest, TapOnTheTimelineSeeksToTheTappedFraction)
{
    std::vector<double> got;
    std::unique_ptr<QWidget> timeline(AudioPlayer::timeltine([&](double f) { got.push_back(f); }, stateOf(3), 120));
    EXPECT_EQ(timeline->size(), QSize(120, 16));
    EXPECT_EQ(timeline->cursor().shape(), Qt::PointingHandCursor);
    QTest::mousePress(timeline.get(), Qt::LeftButton, {}, QPoint(30, 8));
    // x = 30 of 120 is 0.25. No release has been sent yet, so the seek must come from the press
    // itself.
    EXPECT_EQ(got, std::vector<double>{0.25}) << "on press";

    // With no callback a press and a release must do nothing; calling an empty std::function would
    // throw.
    std::unique_ptr<QWidget> inert(AudioPlayer::timeltine(nullptr, stateOf(3), 120));
    QTest::mousePress(inert.get(), Qt::LeftButton, {}, QPoint(30, 8));
    QTest::mouseRelease(inert.get(), Qt::LeftButton, {}, QPoint(30, 8));
}

TEST_F(AudioPlayerTest, ErrorTextTakesThePlaceOfTimelineAndDuration)
{
    TkdAudioPlayerState failed = stateOf(6);
    failed.errorText = "Media download failed";
    auto r = row(failed);
    ASSERT_TRUE(r->errorLabel());
    EXPECT_EQ(r->errorLabel()->text(), "Media download failed");
    EXPECT_FALSE(r->timeline());
    EXPECT_FALSE(r->timeLabel());
    // The label takes over the timeline's width, so the row keeps its place in a layout when a
    // player fails.
    EXPECT_EQ(r->errorLabel()->width(), 200);

    AudioPlayer::Options given;
    // A message given in the options wins over the errorText of the state.
    given.errorMessage = "Cant load this file";
    auto overridden = row(failed, given);
    EXPECT_EQ(overridden->errorLabel()->text(), "Cant load this file");

    // The player recovers: the timeline comes back.
    r->setState(stateOf(2, 1, 0, 65));
    // The row swaps its children when the state leaves the error, so they are fetched again here
    // and not kept from before.
    EXPECT_FALSE(r->errorLabel());
    ASSERT_TRUE(r->timeline());
    EXPECT_EQ(r->timeLabel()->text(), "01:05");
}

TEST_F(AudioPlayerTest, DurationFollowsTheTimelineInTheRowOrSitsUnderIt)
{
    auto inRow = row(stateOf(2, 1, 0, 65));
    const QRect t = inRow->timeline()->geometry();
    EXPECT_EQ(t.left(), AudioPlayer::kButtonSize + AudioPlayer::kButtonGap);
    // QRect::right() is left + width - 1, hence the + 1 to reach the first pixel after the
    // timeline.
    EXPECT_EQ(inRow->timeLabel()->geometry().left(), t.right() + 1 + AudioPlayer::kTimeGap);
    // Says that the button is centred vertically: twice its top margin plus its size is the row's
    // height. Doubling avoids a division that would round.
    EXPECT_EQ(inRow->button()->geometry().top() * 2 + AudioPlayer::kButtonSize, inRow->height());

    AudioPlayer::Options column;
    column.timeInRow = false;
    auto stacked = row(stateOf(2, 1, 0, 65), column);
    const QRect t2 = stacked->timeline()->geometry();
    EXPECT_EQ(stacked->timeLabel()->geometry().left(), t2.left());
    // In the column form the time starts on the very next pixel row, with no gap.
    EXPECT_EQ(stacked->timeLabel()->geometry().top(), t2.bottom() + 1);
    EXPECT_EQ(stacked->timeLabel()->text(), "01:05");
}

TEST_F(AudioPlayerTest, TapOnTheButtonCallsPlayAndTheRowFollowsItsPlayer)
{
    auto r = row(stateOf(2, 1, 0, 5));
    r->show();
    QTest::mouseClick(r->button(), Qt::LeftButton, {}, QPoint(18, 18));
    EXPECT_EQ(plays, 1);
    QTest::mousePress(r->timeline(), Qt::LeftButton, {}, QPoint(50, 8));
    ASSERT_EQ(seeks.size(), 1u);
    // x = 50 on a timeline of 200 is 0.25.
    EXPECT_DOUBLE_EQ(seeks[0], 0.25);

    // The pointer is compared after the refresh: a replaced widget would lose a press in progress,
    // and players refresh while they play.
    AudioTimeline* before = r->timeline();
    r->setState(stateOf(3, 1, 0.5, 5));
    EXPECT_EQ(r->timeline(), before) << "kept, so a press survives a refresh";
    EXPECT_DOUBLE_EQ(r->timeline()->painter().position, 0.5);
    EXPECT_TRUE(AudioPlayer::showsPause(r->button()->state()));
}

TEST_F(AudioPlayerTest, ANewWidthKeepsTheWaveformBarAndItsPress)
{
    auto r = row(stateOf(2, 1, 0, 5));
    r->show();
    AudioTimeline* before = r->timeline();
    // The press is held on purpose while the width changes; its release follows only after the
    // resize.
    QTest::mousePress(before, Qt::LeftButton, {}, QPoint(50, 8));
    r->setTimelineWidth(120);
    ASSERT_EQ(r->timeline(), before) << "resized in place";
    EXPECT_EQ(before->size(), QSize(120, AudioPlayer::kTimelineHeight));
    // The painter draws in its own size and not in the one it is offered, so it has to be resized
    // along with the widget.
    EXPECT_EQ(before->painter().size, QSizeF(120, AudioPlayer::kTimelineHeight));
    EXPECT_EQ(r->timeLabel()->geometry().left(), before->geometry().right() + 1 + AudioPlayer::kTimeGap);
    QTest::mouseRelease(before, Qt::LeftButton, {}, QPoint(50, 8));
    QTest::mousePress(before, Qt::LeftButton, {}, QPoint(30, 8));
    // One seek comes from the press before the resize and one from the press after it; the release
    // adds none. The second is 30 / 120 = 0.25, where the old width would give 0.15.
    ASSERT_EQ(seeks.size(), 2u);
    EXPECT_DOUBLE_EQ(seeks[1], 0.25) << "seeks over the new width";
}

TEST_F(AudioPlayerTest, PainterFormDrawsWhatTheRowShows)
{
    // One state serves both drawings because its waveform is random.
    const TkdAudioPlayerState s = stateOf(3, 1, 0.4, 65);
    auto r = row(s);
    const QImage widget = render(*r);
    QImage painted(r->size(), QImage::Format_ARGB32);
    painted.fill(Qt::white);
    {
        QPainter p(&painted);
        AudioPlayer::paint(ctx(), p, QPointF(0, 0), s, 200);
    }
    // Button and waveform match pixel for pixel; the text may differ in its antialiasing only.
    const QRect timeline = r->timeline()->geometry();
    // Stops at the timeline's right edge, which leaves the time text out of the comparison.
    for (int y = 0; y < r->height(); ++y)
        for (int x = 0; x <= timeline.right(); ++x)
            ASSERT_TRUE(near(widget.pixel(x, y), painted.pixel(x, y), 8)) << x << "," << y;
}

TEST_F(AudioPlayerTest, GrabsOfThePlayerRow)
{
    struct Shot {
        const char* name;
        TkdAudioPlayerState state;
        bool timeInRow;
    };
    TkdAudioPlayerState failed = stateOf(6);
    failed.errorText = "Media download failed";
    // The column shot uses 3725 s, which reads 62:05, to show a time above one hour.
    const Shot shots[] = {
        {"audio_player_idle", stateOf(0, 0, 0, 0), true},
        {"audio_player_requested", stateOf(1, 0.0, 0, 0), true},
        {"audio_player_downloading", stateOf(0, 0.6, 0, 0), true},
        {"audio_player_playing", stateOf(3, 1, 0.45, 83), true},
        {"audio_player_paused_column", stateOf(4, 1, 0.7, 3725), false},
        {"audio_player_error", failed, true},
    };
    for (const Shot& s : shots) {
        AudioPlayer::Options o;
        o.timeInRow = s.timeInRow;
        auto r = row(s.state, o, 240);
        grab(*r, s.name);
        grab2x(*r, s.name, Qt::white);
    }
}
