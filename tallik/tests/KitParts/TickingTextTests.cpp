/*
 * Checks a text with moving dots and a text rebuilt on an interval by advancing the fixture's
 * clock by hand, so no test waits for real time. Each widget gets its timers from ctx(); after a
 * step the tests read back its text, its size hint or the number of builds. Two tests also compare
 * the count of active timers before and after a widget's scope, since a timer must not outlive its
 * widget. The last one paints to pictures and reads pixels.
 */
#include "KitFixture.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/TimerWidget.h"
#include "Tallik/Widgets/Text/WritingText.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QImage>

using namespace Tallik::Widgets;

namespace {

const TextLook kChatLook{14, QFont::Normal, KitColors::accent};

} // namespace

using TickingText = KitFixture;

TEST_F(TickingText, WritingDotsCountUpAndStartAgain)
{
    // The cycle has four states and starts at two dots: two, three, none, one. Seven entries run
    // into the second round, so the wrap from three dots to none is seen twice.
    WritingText w(ctx(), "Ann is typing", kChatLook, 1, true);
    const char* steps[] = {"..", "...", "", ".", "..", "...", ""};
    for (const char* s : steps) {
        SCOPED_TRACE(s);
        EXPECT_EQ(w.dots().toStdString(), s);
        EXPECT_EQ(w.shownText().toStdString(), std::string("Ann is typing") + s);
        clock().advance(WritingText::kStepMs);
    }
}

TEST_F(TickingText, WritingTextKeepsItsDotsOverANewTextAndItsTimerEndsWithIt)
{
    const size_t timers = clock().active();
    {
        WritingText w(ctx(), "", kChatLook);
        EXPECT_EQ(w.shownText(), "..");
        const int narrow = w.sizeHint().width();
        clock().advance(330);
        EXPECT_EQ(w.shownText(), "...");
        EXPECT_GT(w.sizeHint().width(), narrow) << "the dots alone change the width";
        // Only the words are replaced: the three dots stay, and the next step goes on from them to
        // none instead of back to the starting two.
        w.setText("Bob is typing");
        EXPECT_EQ(w.shownText(), "Bob is typing...");
        clock().advance(330);
        EXPECT_EQ(w.shownText(), "Bob is typing");
    }
    EXPECT_EQ(clock().active(), timers);
}

TEST_F(TickingText, OneLineWithEllipsisNeverWraps)
{
    PlainTextPainter t{"A very long name of someone who is typing right now", kChatLook, 1, true};
    // One letter gives the height of a single line. The long name must keep that height at width
    // 120, and the same text without a line limit must exceed it.
    const QSizeF one = PlainTextPainter{"A", kChatLook, 1, true}.size(120);
    EXPECT_EQ(t.size(120).height(), one.height());
    EXPECT_LE(t.size(120).width(), 120);
    PlainTextPainter wrapped{t.text, kChatLook, std::nullopt, false};
    EXPECT_GT(wrapped.size(120).height(), one.height());
}

TEST_F(TickingText, TimerRebuildsAtItsIntervalAndFromTheMomentOfAChange)
{
    int seconds = 0;
    int builds = 0;
    const size_t timers = clock().active();
    // Captures by reference, so a new value of seconds shows only at the next build. With 65 it
    // gives 65 / 60 = 1 and 65 % 60 = 5, padded to "01:05".
    auto builder = [&] {
        ++builds;
        return QString("%1:%2").arg(seconds / 60, 2, 10, QChar('0')).arg(seconds % 60, 2, 10, QChar('0'));
    };
    {
        TimerWidget w(ctx(), 250, builder, {16, QFont::Normal, KitColors::darkText});
        EXPECT_EQ(w.text(), "00:00");
        EXPECT_EQ(builds, 1);
        seconds = 65;
        // 249 ms and then 1 ms pin the rebuild to the 250 ms mark itself.
        clock().advance(249);
        EXPECT_EQ(w.text(), "00:00");
        clock().advance(1);
        EXPECT_EQ(w.text(), "01:05");
        EXPECT_EQ(builds, 2);

        // 100 ms into the running interval, the old schedule would fire 150 ms from now. The reset
        // builds at once and counts a new 250 ms, so 150 ms later there is nothing and after 100
        // ms more comes the second build.
        clock().advance(100);
        int otherBuilds = 0;
        w.reset(250, [&] {
            ++otherBuilds;
            return QString("x");
        });
        EXPECT_EQ(otherBuilds, 1);
        clock().advance(150);
        EXPECT_EQ(otherBuilds, 1) << "the old schedule is gone";
        clock().advance(100);
        EXPECT_EQ(otherBuilds, 2);
        EXPECT_EQ(builds, 2);
    }
    EXPECT_EQ(clock().active(), timers);
}

// Counts the layout requests a widget gets.
class LayoutRequests : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest) ++count;
        return QObject::eventFilter(watched, event);
    }
};

TEST_F(TickingText, ATimerAsksForLayoutOnlyWhenItsTextChangesSize)
{
    QString shown = "10:00";
    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    auto* timer = new TimerWidget(
        ctx(), 250, [&] { return shown; }, {16, QFont::Normal, KitColors::darkText}, &row);
    layout->addWidget(timer);
    row.show();
    // Delivers the layout requests that came from building and showing the row, so that they are
    // not counted below.
    QCoreApplication::sendPostedEvents();
    const QSize first = timer->sizeHint();
    LayoutRequests requests;
    row.installEventFilter(&requests);

    // The same characters in another order: as wide, drawn again without a layout pass.
    shown = "01:00";
    clock().advance(250);
    // Layout requests are posted events. Without this delivery a count of 0 would prove nothing.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(timer->text(), "01:00");
    EXPECT_EQ(timer->sizeHint(), first);
    EXPECT_EQ(requests.count, 0);

    shown = "Calling 01:00";
    clock().advance(250);
    QCoreApplication::sendPostedEvents();
    EXPECT_GT(timer->sizeHint().width(), first.width());
    EXPECT_EQ(requests.count, 1);
}

TEST_F(TickingText, GrabsOfWritingTextAndTimer)
{
    QWidget page;
    onWhite(page);
    page.resize(260, 72);
    auto* typing = new WritingText(ctx(), "Ann is typing", kChatLook, 1, true, &page);
    typing->setGeometry(8, 8, 160, 20);
    auto* dots = new WritingText(ctx(), "", {14, QFont::Normal, KitColors::darkText}, std::nullopt, false, &page);
    dots->setGeometry(8, 30, 48, 20);
    auto* timer = new TimerWidget(
        ctx(), 250, [] { return QString("03:07"); }, {16, QFont::Normal, KitColors::darkText}, &page);
    timer->setGeometry(8, 50, 80, 20);
    page.show();
    clock().advance(330);
    grab(page, "writing_text_and_timer");
    grab2x(page, "writing_text_and_timer");

    // The painter form paints the same into a given painter.
    QImage img(160, 20, QImage::Format_ARGB32);
    img.fill(Qt::white);
    {
        // The painter must end before the image is read, hence the inner scope.
        QPainter p(&img);
        typing->painter().paint(p, QRectF(0, 0, 160, 20));
    }
    bool accent = false;
    // The match is exact, so blended glyph edges do not count; one pixel of the full colour is
    // enough and ends both loops.
    for (int x = 0; x < 160 && !accent; ++x)
        for (int y = 0; y < 20 && !accent; ++y) accent = img.pixel(x, y) == KitColors::accent;
    EXPECT_TRUE(accent);
}
