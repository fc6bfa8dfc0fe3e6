/*
 * Drives the level meters and progress rings with a fake audio source and the fixture's clock,
 * then checks their numbers and painted pixels. A speaking level reaches its widget through a
 * listener when refresh() is called, while the microphone widget polls, so a test sets a level
 * first and then refreshes or advances the clock. Being shown decides whether these two widgets
 * animate or poll, and counts of active timers reveal a ticker left behind. Painters also run
 * straight onto small white images, where a few chosen pixels stand for the whole shape.
 */
#include "KitFixture.h"
#include "Tallik/Widgets/Media/ASLevelWidget.h"
#include "Tallik/Widgets/Progress/CircularProgressPainter.h"
#include "Tallik/Widgets/Progress/GrowingCircularProgressIndicator.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Media/MicLevelPainter.h"
#include "Tallik/Widgets/Media/MicLevelWidget.h"
#include "Tallik/Widgets/Media/VoiceLevelPainter.h"

#include <QImage>
#include <QWidget>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

using namespace Tallik::Widgets;

namespace {

constexpr double kPi = std::numbers::pi;

// The image starts white, so a pixel that the painter leaves alone can be told from the grey of a
// silent dot.
QImage paintVoice(double level)
{
    QImage img(20, 20, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    VoiceLevelPainter{level}.paint(p, QSizeF(20, 20));
    return img;
}

// Alpha is left out of the comparison. The match is otherwise exact, so an edge pixel blended with
// the white ground counts as neither colour.
bool isColour(QRgb px, QRgb want)
{
    return qRed(px) == qRed(want) && qGreen(px) == qGreen(want) && qBlue(px) == qBlue(want);
}

} // namespace

using LevelMeter = KitFixture;

TEST_F(LevelMeter, SpeakingLevelsAreShownWithAFloorForAnySound)
{
    // Levels run from 0 to 15 and are shown as level / 15, but a sound never shows below 0.15.
    // Level 2 gives 0.133 and is raised to 0.15, level 3 gives 0.2 and passes unchanged, and 0
    // stays 0 because silence gets no floor.
    FakeAudioActivity as;
    const struct {
        int level;
        double shown;
    } cases[] = {{0, 0.0}, {1, 0.15}, {2, 0.15}, {3, 0.2}, {15, 1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        as.levels[7] = c.level;
        // The level is set before the widget is built, so the widget has to start at it instead of
        // travelling up from zero.
        ASLevelWidget w(ctx(), 7, as);
        EXPECT_NEAR(w.shownLevel(), c.shown, 1e-9);
        EXPECT_FALSE(w.isAnimating()) << "no animation at start";
    }
}

TEST_F(LevelMeter, LevelChangesAnimateProportionallyAndEqualSamplesDoNothing)
{
    FakeAudioActivity as;
    as.levels[1] = 15;
    ASLevelWidget w(ctx(), 1, as);
    // The widget must be shown before the levels change: a hidden one jumps to its target, and the
    // checks on travel below would fail.
    w.show();
    EXPECT_EQ(as.listeners(), 1u);

    as.refresh();
    EXPECT_FALSE(w.isAnimating()) << "an equal sample starts nothing";

    // Falling from 1 to 0.6: backward, 0.4 x 250 = 100 ms.
    as.levels[1] = 9;
    as.refresh();
    EXPECT_TRUE(w.isAnimating());
    // 48 of the 100 ms have passed, so the value is 1 - 0.4 x 0.48 = 0.808, still above the
    // target.
    clock().advance(48);
    EXPECT_NEAR(w.value(), 1.0 - 0.4 * 48 / 100, 1e-9);
    EXPECT_GT(w.value(), 0.6);
    // 48 + 64 = 112 ms is past the end of the travel. The value must stop at the target exactly
    // and not run on below it.
    clock().advance(64);
    EXPECT_DOUBLE_EQ(w.value(), 0.6);
    EXPECT_FALSE(w.isAnimating());

    // Rising over the full range takes 250 ms.
    as.levels[1] = 0;
    // Falling from 0.6 to 0 takes 150 ms, so the 160 ms that follow bring the bar to rest at 0
    // before the rise begins.
    as.refresh();
    clock().advance(160);
    as.levels[1] = 15;
    as.refresh();
    // Read after the refresh but before the clock moves, this is the point from which the rise
    // starts.
    const double from = w.value();
    clock().advance(16);
    EXPECT_GT(w.value(), from);
    // The rest is timed from the start value: from 0 it is 250 ms, which with the 16 ms already
    // gone passes the end of the rise.
    clock().advance(std::llround((1 - from) * 250));
    EXPECT_DOUBLE_EQ(w.value(), 1.0);
}

TEST_F(LevelMeter, AnotherCallIdJumpsWithoutAnimatingAndListenersEndWithTheControl)
{
    FakeAudioActivity as;
    as.levels[1] = 3;
    as.levels[2] = 12;
    // Counted before the widget exists, so that the same number afterwards proves its ticker is
    // gone.
    const size_t timers = clock().active();
    {
        ASLevelWidget w(ctx(), 1, as);
        w.show();
        // Changing the call id has to drop the old listener as it adds the new one, which is why
        // the count stays at 1.
        w.setSource(2, as);
        EXPECT_EQ(as.listeners(), 1u);
        EXPECT_DOUBLE_EQ(w.value(), 12.0 / 15);
        EXPECT_FALSE(w.isAnimating());
        // This starts an animation on purpose, so that the widget is destroyed in mid-travel while
        // its ticker still runs.
        as.levels[2] = 0;
        as.refresh();
        EXPECT_TRUE(w.isAnimating());
    }
    EXPECT_EQ(as.listeners(), 0u);
    EXPECT_EQ(clock().active(), timers) << "no ticker outlives the control";
}

TEST_F(LevelMeter, VoiceBarsStandAtFiveTenFifteenAndAreGreyDotsAtZero)
{
    // The outer bars cover about y = 6 to 14 and the middle one 3 to 17. Rows 13, 16 and 7
    // therefore lie inside their bars, while row 17 is below the outer ones.
    const QImage loud = paintVoice(1.0);
    // Bars of half-length 4, 7, 4 around y = 10.
    EXPECT_TRUE(isColour(loud.pixel(5, 13), KitColors::green));
    EXPECT_TRUE(isColour(loud.pixel(10, 16), KitColors::green));
    EXPECT_TRUE(isColour(loud.pixel(15, 7), KitColors::green));
    EXPECT_TRUE(isColour(loud.pixel(5, 17), 0xFFFFFFFF)) << "the outer bars are shorter";

    const QImage quiet = paintVoice(0.0);
    EXPECT_TRUE(isColour(quiet.pixel(5, 10), KitColors::lineGrey));
    EXPECT_TRUE(isColour(quiet.pixel(10, 10), KitColors::lineGrey));
    // Three rows below the centre is already white, which tells a dot from a short bar.
    EXPECT_TRUE(isColour(quiet.pixel(10, 13), 0xFFFFFFFF));
}

TEST_F(LevelMeter, MicrophoneBarIsPolledAndDrawnFromTheBottom)
{
    FakeAudioActivity as;
    const size_t timers = clock().active();
    {
        MicLevelWidget w(ctx(), as, QSize(8, 14));
        w.show();
        as.mic = 0.5;
        // Showing the widget has already read the level once, before 0.5 was set, so the new level
        // has to wait for the next poll.
        EXPECT_EQ(w.level(), 0.0);
        clock().advance(40);
        EXPECT_EQ(w.level(), 0.5);
    }
    EXPECT_EQ(clock().active(), timers) << "the poll ends with the control";

    // Rows count from the top, so a smaller row means a taller bar. At level 0 no green may appear
    // at all, not even a round cap.
    const struct {
        double level;
        int topGreenRow; // -1: nothing drawn
    } cases[] = {{0.0, -1}, {1.0, 0}, {0.5, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        QImage img(8, 14, QImage::Format_ARGB32);
        img.fill(Qt::white);
        {
            QPainter p(&img);
            MicLevelPainter{c.level}.paint(p, QSizeF(8, 14));
        }
        int top = -1;
        // Scans down the middle column of the 8 px width and stops at the first fully green row.
        for (int y = 0; y < 14 && top < 0; ++y)
            if (isColour(img.pixel(4, y), KitColors::green)) top = y;
        EXPECT_EQ(top, c.topGreenRow);
    }
}

TEST_F(LevelMeter, MicrophoneBarShowsItsRoundCapsPastBothEnds)
{
    // The fake source is declared before the page and so is destroyed after it. The widgets, which
    // the page deletes, can still reach the source while they go.
    FakeAudioActivity as;
    as.mic = 1.0;
    QWidget page;
    onWhite(page);
    page.resize(40, 40);
    auto* mic = new MicLevelWidget(ctx(), as, QSize(8, 14), &page);
    mic->place(QPoint(10, 10));
    // place() takes the corner of the 8 x 14 drawing, not of the widget. The widget reaches 4 px
    // further at both ends for the caps: y = 10 - 4 = 6 and height = 14 + 2 x 4 = 22.
    EXPECT_EQ(mic->geometry(), QRect(10, 6, 8, 22));
    page.show();
    clock().advance(MicLevelWidget::kPollMs);
    const QImage img = page.grab().toImage();
    // The caps: green at the middle column above and below the 14 px drawing, not at its corners.
    EXPECT_TRUE(isColour(img.pixel(14, 8), KitColors::green));
    EXPECT_TRUE(isColour(img.pixel(14, 26), KitColors::green));
    EXPECT_TRUE(isColour(img.pixel(10, 6), 0xFFFFFFFF));
    EXPECT_TRUE(isColour(img.pixel(10, 27), 0xFFFFFFFF));
}

TEST_F(LevelMeter, MicrophoneBarPollsOnlyWhileShown)
{
    FakeAudioActivity as;
    const size_t timers = clock().active();
    QWidget window;
    window.resize(40, 40);
    auto* holder = new QWidget(&window);
    auto* bar = new MicLevelWidget(ctx(), as, QSize(8, 14), holder);
    as.mic = 0.5;
    // Three whole poll periods pass, so a timer running before the first show would have picked up
    // 0.5.
    clock().advance(3 * MicLevelWidget::kPollMs);
    EXPECT_EQ(bar->level(), 0.0) << "not yet shown: no poll";
    EXPECT_EQ(clock().active(), timers);
    window.show();
    EXPECT_EQ(bar->level(), 0.5) << "read as it is shown";
    as.mic = 0.25;
    clock().advance(MicLevelWidget::kPollMs);
    EXPECT_EQ(bar->level(), 0.25) << "polled while shown";

    // Three ways to be out of sight. Qt still reports the widgets of a minimised window as
    // visible, so hide events alone don't cover the last case.
    const struct {
        const char* what;
        std::function<void()> hide, show;
    } cases[] = {
        {"the bar hidden", [&] { bar->hide(); }, [&] { bar->show(); }},
        {"its parent hidden", [&] { holder->hide(); }, [&] { holder->show(); }},
        {"its window minimised", [&] { window.setWindowState(Qt::WindowMinimized); },
         [&] { window.setWindowState(Qt::WindowNoState); }},
    };
    double level = 0.25;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.hide();
        EXPECT_FALSE(bar->isPolling());
        EXPECT_EQ(clock().active(), timers);
        // The level flips between 0.25 and 0.75, so each round sets one that the bar does not hold
        // yet. Without the flip, the check that the bar kept its old level would mean nothing.
        as.mic = level = level == 0.25 ? 0.75 : 0.25;
        clock().advance(3 * MicLevelWidget::kPollMs);
        EXPECT_NE(bar->level(), level) << "no poll while nobody sees the bar";
        c.show();
        EXPECT_TRUE(bar->isPolling());
        EXPECT_EQ(bar->level(), level) << "the level of now as soon as it is shown again";
    }
}

// The clock is never advanced in this test, so a value that reaches its target can only have
// jumped there.
TEST_F(LevelMeter, SpeakingLevelsJumpWithoutFramesWhileHidden)
{
    FakeAudioActivity as;
    as.levels[1] = 15;
    QWidget window;
    auto* w = new ASLevelWidget(ctx(), 1, as, &window);
    const size_t timers = clock().active();
    as.levels[1] = 6;
    as.refresh();
    EXPECT_FALSE(w->isAnimating()) << "not yet shown";
    EXPECT_DOUBLE_EQ(w->value(), 6.0 / 15);
    EXPECT_EQ(clock().active(), timers) << "no frame ticker";

    window.show();
    as.levels[1] = 12;
    as.refresh();
    EXPECT_TRUE(w->isAnimating()) << "shown: it travels";
    window.setWindowState(Qt::WindowMinimized);
    EXPECT_FALSE(w->isAnimating()) << "minimised mid-travel: at the target";
    EXPECT_DOUBLE_EQ(w->value(), 12.0 / 15);
    as.levels[1] = 3;
    as.refresh();
    EXPECT_FALSE(w->isAnimating());
    EXPECT_DOUBLE_EQ(w->value(), 3.0 / 15);
    // Equal to the count from before the first show, so the ticker of the interrupted travel has
    // stopped too.
    EXPECT_EQ(clock().active(), timers);
    window.setWindowState(Qt::WindowNoState);
    as.levels[1] = 9;
    as.refresh();
    EXPECT_TRUE(w->isAnimating()) << "restored: it travels again";
}

TEST(ProgressRing, ValuesGiveTheirArcs)
{
    // A whole ring is drawn 0.001 radians short of a full turn. Values are clamped to 0..1 and
    // mapped to 0.05 + 0.95 x value of it: 0.5 gives 0.05 + 0.475 = 0.525. NaN counts as a full
    // ring.
    const double full = 2 * kPi - 0.001;
    const struct {
        std::optional<double> value;
        double sweep;
    } cases[] = {
        {0.0, 0.05 * full}, {0.5, 0.525 * full}, {1.0, full},
        {1.7, full},        {-0.5, 0.05 * full}, {std::numeric_limits<double>::quiet_NaN(), full},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? *c.value : -99);
        const auto p = GrowingCircularProgressIndicator::painterAt(0.25, 16, c.value, Qt::black);
        EXPECT_NEAR(p.arcSweep(), c.sweep, 1e-9);
        EXPECT_DOUBLE_EQ(p.strokeWidth, 1.0);
    }
}

TEST(ProgressRing, AZeroValueDrawsFivePercentFromTheTop)
{
    QImage img(20, 20, QImage::Format_ARGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        GrowingCircularProgressIndicator::paintAt(p, QRectF(0, 0, 20, 20), 0, 0.0, Qt::black);
    }
    // 5 % of the ring clockwise from twelve o'clock: a short arc at the top, slightly right.
    EXPECT_LT(qRed(img.pixel(11, 0)), 128);
    EXPECT_EQ(img.pixel(19, 10), 0xFFFFFFFFu);
    EXPECT_EQ(img.pixel(10, 19), 0xFFFFFFFFu);
    EXPECT_EQ(img.pixel(0, 10), 0xFFFFFFFFu);
}

TEST(ProgressRing, IndeterminateTweensFollowTheSawtooth)
{
    // Start of a cycle: head and tail at 0, the arc the minimum.
    auto p = CircularProgressPainter::at(0, std::nullopt, Qt::black, 1);
    EXPECT_DOUBLE_EQ(p.head, 0);
    // Head and tail coincide here, yet the sweep keeps a tiny positive minimum.
    EXPECT_DOUBLE_EQ(p.arcSweep(), 0.001);
    EXPECT_NEAR(p.arcStart(), -kPi / 2, 1e-12);

    // Half way through one 1333 ms tooth: the head done, the tail not yet moving.
    p = CircularProgressPainter::at(CircularProgressPainter::positionAt(1333 / 2), std::nullopt, Qt::black, 1);
    // The integer division gives 666 ms, or 0.4996 of a tooth, hence the loose tolerances. The
    // rotation has its own period of 2222 ms and is checked against 666 exactly.
    EXPECT_NEAR(p.head, 1.0, 1e-3);
    EXPECT_NEAR(p.tail, 0.0, 1e-3);
    EXPECT_NEAR(p.offset, 0.5, 1e-3);
    EXPECT_NEAR(p.rotation, 666.0 / 2222, 1e-9);
    EXPECT_NEAR(p.arcSweep(), 1.5 * kPi, 1e-2);

    // One whole turn after 2222 ms.
    p = CircularProgressPainter::at(CircularProgressPainter::positionAt(2222), std::nullopt, Qt::black, 1);
    EXPECT_NEAR(p.rotation, 0.0, 1e-6);

    // The tolerance admits anything from 0 to 1 at the middle of the curve. Only the ends are
    // pinned.
    EXPECT_NEAR(CircularProgressPainter::ease(0.5), 0.5, 0.5);
    EXPECT_DOUBLE_EQ(CircularProgressPainter::ease(0), 0);
    EXPECT_DOUBLE_EQ(CircularProgressPainter::ease(1), 1);
}

TEST_F(LevelMeter, ProgressRingStopsAtOneAndTurnsAgainBelowIt)
{
    // A ring with a known value turns as well, as long as that value is below 1.
    GrowingCircularProgressIndicator ring(ctx(), 20, 0.3, QColor::fromRgba(KitColors::darkText));
    EXPECT_TRUE(ring.isRunning());
    // Rotation starts over after 2222 ms. The running time here stays far below that, so a later
    // angle compares as greater.
    clock().advance(320);
    const double turned = ring.currentPainter().rotation;
    EXPECT_GT(turned, 0);

    ring.setValue(1.0);
    EXPECT_FALSE(ring.isRunning());
    clock().advance(500);
    EXPECT_DOUBLE_EQ(ring.currentPainter().rotation, turned);

    ring.setValue(0.8);
    EXPECT_TRUE(ring.isRunning());
    clock().advance(16);
    EXPECT_GT(ring.currentPainter().rotation, turned) << "the turn goes on from where it stood";

    GrowingCircularProgressIndicator done(ctx(), 28, 1.0, Qt::white);
    EXPECT_FALSE(done.isRunning());
}

TEST_F(LevelMeter, GrabsOfTheMetersAndRings)
{
    // Id 3 gets no level and is expected to look silent, while id 2 shows the floor for a faint
    // sound.
    FakeAudioActivity as;
    as.levels[1] = 15;
    as.levels[2] = 1;
    as.mic = 0.6;
    QWidget page;
    onWhite(page);
    page.resize(220, 40);
    new ASLevelWidget(ctx(), 1, as, &page);
    auto* faint = new ASLevelWidget(ctx(), 2, as, &page);
    auto* silent = new ASLevelWidget(ctx(), 3, as, &page);
    faint->move(24, 0);
    silent->move(48, 0);
    auto* mic = new MicLevelWidget(ctx(), as, QSize(8, 14), &page);
    mic->place(QPoint(76, 3));
    auto* spinner =
        new GrowingCircularProgressIndicator(ctx(), 20, std::nullopt, QColor::fromRgba(KitColors::darkText), &page);
    spinner->move(96, 0);
    auto* half = new GrowingCircularProgressIndicator(ctx(), 20, 0.5, QColor::fromRgba(KitColors::darkText), &page);
    half->move(124, 0);
    auto* full = new GrowingCircularProgressIndicator(ctx(), 16, 1.0, QColor::fromRgba(KitColors::darkText), &page);
    full->move(152, 2);
    page.show();
    // A fixed advance puts the spinner at a repeatable angle for the grabs.
    clock().advance(400);
    grab(page, "level_meters");
    grab2x(page, "level_meters");
    const QImage img = page.grab().toImage();
    EXPECT_TRUE(isColour(img.pixel(10, 16), KitColors::green));
    EXPECT_TRUE(isColour(img.pixel(52, 10), KitColors::lineGrey));
    // Column 80 is the middle of the bar placed at x = 76, and row 15 is close to its bottom at y
    // = 17, where a level of 0.6 has surely filled it.
    EXPECT_TRUE(isColour(img.pixel(80, 15), KitColors::green));

    QWidget dark;
    // White rings need a coloured ground to be seen, and a plain widget fills itself with its
    // Window colour when this is set.
    dark.setAutoFillBackground(true);
    QPalette pal = dark.palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(KitColors::accent));
    dark.setPalette(pal);
    dark.resize(100, 36);
    auto* white = new GrowingCircularProgressIndicator(ctx(), 28, 0.25, Qt::white, &dark);
    white->move(4, 4);
    auto* whiteSpin = new GrowingCircularProgressIndicator(ctx(), 28, std::nullopt, Qt::white, &dark);
    whiteSpin->move(40, 4);
    dark.show();
    clock().advance(600);
    grab(dark, "progress_ring_white");
    grab2x(dark, "progress_ring_white");
}
