/*
 * Checks which button a meeting tile offers and how its time line counts down. Each test gives the
 * widget a secondsToStart callback that reads a local variable, sets that variable, and then
 * advances the fixture's clock so that the tile's timer fires and reads it. The variable has to
 * change before the clock moves, because the text is compared straight after the advance.
 */
#include "Tallik/Meetings/MeetingWidget.h"
#include "UiSupport/UiFixture.h"
#include "TallikUtils/DateTimeUtils.h"
#include "TestSupport/TestPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QTest>

using namespace Tallik::Meetings;

namespace {
class MeetingWidgetTest : public UiSupport::UiFixture {};
} // namespace

TEST_F(MeetingWidgetTest, TheButtonFitsTheRoleAndTheCountdownRefreshesItself)
{
    using B = MeetingWidget::Buttons;
    // The rows pin the precedence: a pending invitation gives answer although canCall is also
    // true, and a host who cannot call now gets none.
    struct Case {
        bool pending, canCall, live, host;
        B buttons;
    } cases[] = {
        {true, true, false, false, B::answer}, {false, true, true, false, B::open},
        {false, true, false, true, B::host},   {false, true, false, false, B::join},
        {false, false, false, true, B::none},
    };
    for (const Case& c : cases) {
        MeetingWidget::Values v;
        v.invitePending = c.pending;
        v.canCallNow = c.canCall;
        v.live = c.live;
        v.isHost = c.host;
        EXPECT_EQ(MeetingWidget::buttons(v), c.buttons);
    }

    // The callback captures s by reference; s is declared before the tile, so it is still there
    // while the tile is destroyed.
    int64_t s = 62;
    MeetingWidget::Values v;
    v.title = "Weekly sync";
    v.canCallNow = true;
    v.isHost = true;
    v.start = QDateTime(QDate(2026, 5, 14), QTime(10, 0));
    v.secondsToStart = [&] { return s; };
    MeetingWidget tile(ctx(), v);
    tile.show();
    EXPECT_EQ(tile.timeText(), "in 2 minutes");
    // 60 is where the unit changes: 62 seconds round up to 2 minutes, while 60 already reads in
    // seconds.
    s = 60;
    clock().advance(1000);
    EXPECT_EQ(tile.timeText(), "in 60 seconds");
    s = 0;
    clock().advance(1000);
    EXPECT_EQ(tile.timeText(), "Meeting is ongoing");
    // More than an hour ahead, or past: the start's date and time in the user's formats.
    for (int64_t later : {int64_t(3601), int64_t(-1)}) {
        s = later;
        clock().advance(60000);
        EXPECT_EQ(tile.timeText(), TallikUtils::DateTimeUtils::formatDateAndTime(v.start)) << later;
    }
    QCoreApplication::processEvents();
    QDir().mkpath(QString(TK_BINARY_DIR) + "/grabs");
    EXPECT_TRUE(tile.grab().save(QString(TK_BINARY_DIR) + "/grabs/meeting-tile.png"));
    EXPECT_TRUE(tile.findChild<QWidget*>("meetingTile.Host"));
}

TEST_F(MeetingWidgetTest, TheMinuteTimerOnlyReArmsAndTheSecondTimerShowsTheChange)
{
    int64_t s = 4000;
    MeetingWidget::Values v;
    v.title = "Planning";
    v.start = QDateTime(QDate(2026, 5, 14), QTime(11, 0));
    v.secondsToStart = [&] { return s; };
    MeetingWidget tile(ctx(), v);
    tile.show();
    const QString date = TallikUtils::DateTimeUtils::formatDateAndTime(v.start);
    EXPECT_EQ(tile.timeText(), date);
    // 3600 is the largest value that counts down; 3601 in the test above still shows the date.
    s = 3600;
    clock().advance(60000); // the minute timer: re-armed for a second, the text unchanged
    EXPECT_EQ(tile.timeText(), date);
    clock().advance(1000);
    EXPECT_EQ(tile.timeText(), "in 1 hour");
}

// The countdown's ticks change the time line only: a button pressed while it ticks is the same
// button when it is released.
TEST_F(MeetingWidgetTest, ATickKeepsTheButtonThatIsHeldAndChangesTheTimeLineInPlace)
{
    int64_t s = 62;
    MeetingWidget::Values v;
    v.title = "Weekly sync";
    v.canCallNow = true;
    v.start = QDateTime(QDate(2026, 5, 14), QTime(10, 0));
    v.secondsToStart = [&] { return s; };
    MeetingWidget tile(ctx(), v);
    tile.show();
    // A QPointer turns null when its widget is deleted, so a button rebuilt by a tick fails the
    // assertions in the loop instead of leaving a dangling pointer.
    QPointer<QWidget> join = tile.findChild<QWidget*>("meetingTile.Join");
    QPointer<QLabel> time = tile.findChild<QLabel*>("meetingTileTime");
    ASSERT_TRUE(join && time);
    QTest::mousePress(join, Qt::LeftButton, {}, join->rect().center());
    for (int64_t next : {int64_t(61), int64_t(60), int64_t(59)}) {
        s = next;
        clock().advance(1000);
        // Widgets released with deleteLater go only when this event is delivered. Without it a
        // replaced button would still exist and the checks below would pass.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(join) << "the same button at " << next;
        ASSERT_TRUE(time) << "the same time line at " << next;
        EXPECT_EQ(time->text(), tile.timeText());
        EXPECT_TRUE(join->isVisible());
    }
    EXPECT_EQ(time->text(), "in 59 seconds");
    // A second match would mean that a tick had added a button beside the held one.
    EXPECT_EQ(tile.findChildren<QWidget*>("meetingTile.Join").size(), 1);
    QTest::mouseRelease(join, Qt::LeftButton, {}, join->rect().center());
    QCoreApplication::processEvents();
    QDir().mkpath(QString(TK_BINARY_DIR) + "/grabs");
    EXPECT_TRUE(tile.grab().save(QString(TK_BINARY_DIR) + "/grabs/meeting-tile-ticked.png"));
}
