/*
 * Covers the time picker from its numbers to its pixels: the list of half-hour slots, the hour,
 * minute and AM/PM wheels, and the pop-up opened from the schedule form. Each wheel has a
 * controller holding value and offset and a widget that draws it and passes on input; the picker
 * listens to the controllers and reports an hour and minute of the day. Tests set the clock format
 * first, then build a picker. Animations and pop-ups advance by the fixture's clock, so tests step
 * it by hand, and replaced widgets go once the deferred deletions have run.
 */
#include "UiSupport/UiFixture.h"
#include "Tallik/Meetings/AMPMWheelController.h"
#include "Tallik/Meetings/CreateMeetingForm.h"
#include "Tallik/Meetings/MeetingTimePickerWidget.h"
#include "Tallik/Meetings/NumbersWheelController.h"
#include "Tallik/Meetings/AMPMWheelWidget.h"
#include "Tallik/Meetings/NumbersWheelWidget.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Overlay/OverlayRoot.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "TallikUtils/DateTimeUtils.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QLabel>
#include <QTest>
#include <QWheelEvent>

#include <cstdlib>
#include <optional>
#include <utility>

using namespace Tallik::Meetings;
using TallikUtils::DateTimeUtils;

namespace {

// Gives each test a picker whose reports land in a list, and control over the 12- or 24-hour
// clock.
class MeetingTimePickerTest : public UiSupport::UiFixture {
protected:
    void TearDown() override
    {
        // The provider is static and outlives the test, so it is put back to default settings;
        // otherwise the next test would inherit this one's clock.
        DateTimeUtils::setSettingsProvider([] { return TallikUtils::SystemClockSettings{}; });
        UiFixture::TearDown();
    }
    // Call it before building a picker, which chooses its wheels by the clock format.
    static void clockOf(bool is24h)
    {
        DateTimeUtils::setSettingsProvider([is24h] {
            TallikUtils::SystemClockSettings s;
            s.is24Hour = is24h;
            return s;
        });
    }
    // The callback holds this fixture, so the picker must not outlive the test.
    std::unique_ptr<MeetingTimePickerWidget> picker(int hour, int minute)
    {
        return std::make_unique<MeetingTimePickerWidget>(ctx(), hour, minute,
                                                         [this](int h, int m) { reports.emplace_back(h, m); });
    }
    // Hour of the day and minute, oldest first, whichever clock the wheels show.
    std::vector<std::pair<int, int>> reports;
};

} // namespace

TEST_F(MeetingTimePickerTest, OpensOnTheListAtItsSlotsScrolledToThemElseOnTheWheels)
{
    clockOf(true);
    struct Case {
        int hour, minute;
        // True means the wheels. 18:30 and 7:30 lie outside the list and 9:15 between two slots,
        // so none of them can be shown as a row.
        bool advanced;
        // 17:00 and 18:00 share one offset, although they are two rows apart.
        int scroll;
    } cases[] = {{8, 0, false, 0},  {17, 0, false, 14 * 36}, {18, 0, false, 14 * 36},
                 {18, 30, true, 0}, {7, 30, true, 0},        {9, 15, true, 0}};
    for (const Case& c : cases) {
        auto p = picker(c.hour, c.minute);
        EXPECT_EQ(p->advanced(), c.advanced) << c.hour << ":" << c.minute;
        EXPECT_EQ(p->listScroll(), c.scroll) << c.hour << ":" << c.minute;
    }
    auto p = picker(10, 0);
    p->resize(220, MeetingTimePickerWidget::kHeight);
    onWhite(*p);
    grab(*p, "meeting-time-list");
    // Each time text is padded by 4 inside its highlight and 4 around it: 36 a row.
    for (auto* row : p->findChildren<QWidget*>("meetingTimeSlotRow")) {
        auto* label = row->findChild<QLabel*>("meetingTimeSlot");
        ASSERT_TRUE(label);
        EXPECT_EQ(label->contentsMargins(), QMargins(4, 4, 4, 4));
        EXPECT_EQ(row->layout()->contentsMargins(), QMargins(4, 4, 4, 4));
        // The two paddings take 16 of the 36 px and leave 20 for the text.
        EXPECT_EQ(row->sizeHint().height(), 36);
    }
    p->chooseSlot(4); // 10:00 is the chosen one: inert
    EXPECT_TRUE(reports.empty());
    // Slot 19 is 19 half hours after 8:00, which is 17:30.
    p->chooseSlot(19);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], std::make_pair(17, 30));
}

TEST_F(MeetingTimePickerTest, TwelveHourWheelsReportTheHourOfTheDay)
{
    clockOf(false);
    auto p = picker(14, 30);
    EXPECT_FALSE(p->advanced()); // a slot of the list
    p->setAdvanced(true);
    // 14:30 is split over three wheels as 2, 30 and PM.
    EXPECT_EQ(p->hourWheel().value(), 2);
    EXPECT_EQ(p->minuteWheel().value(), 30);
    EXPECT_EQ(p->ampmWheel().value(), AMPMWheelController::kPM);
    p->resize(220, MeetingTimePickerWidget::kHeight);
    onWhite(*p);
    grab(*p, "meeting-time-wheels");
    // Each turn that changes something reports the whole time: 30 + 15 gives 14:45, then 2 + 10
    // gives 12 PM, which is hour 12.
    p->minuteWheel().incVal(15);
    p->hourWheel().incVal(10); // 12
    p->ampmWheel().incVal(1);  // already PM: nothing
    // 12 with AM is midnight, so the report has hour 0. Four turns therefore give three reports,
    // as the AM/PM wheel does not wrap.
    p->ampmWheel().incVal(-1);
    const std::vector<std::pair<int, int>> expected{{14, 45}, {12, 45}, {0, 45}};
    EXPECT_EQ(reports, expected);
}

TEST_F(MeetingTimePickerTest, TheMouseWheelWrapsAndAnimationEasesTheOffsetToRest)
{
    clockOf(true);
    auto p = picker(23, 59);
    NumbersWheelController& minute = p->minuteWheel();
    // A second widget on the picker's own controller: events sent to it reach the picker just the
    // same.
    NumbersWheelWidget wheel(&minute, nullptr, false);
    // Scrolling down (the wheel turned towards the user) steps up the values, as the rows move up.
    QWheelEvent down(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(&wheel, &down);
    // 59 wraps to 0 and the hour stays 23; the minute wheel carries nothing over.
    EXPECT_EQ(minute.value(), 0);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], std::make_pair(23, 0));
    // The value changes at once and the rows catch up: they start 21.6 px away, nine tenths of a
    // 24 px row, and ease to 0.
    EXPECT_DOUBLE_EQ(minute.offset(), 21.6);
    EXPECT_TRUE(minute.animating());
    // Limited to 20 ticks, so an animation that never settles fails the check below instead of
    // hanging the test.
    for (int i = 0; i < 20 && minute.animating(); ++i) clock().advance(WheelController::kTickMs);
    EXPECT_FALSE(minute.animating());
    EXPECT_EQ(minute.offset(), 0);
    p->hourWheel().incVal(1); // 23 -> 00
    EXPECT_EQ(reports.back(), std::make_pair(0, 0));
    // Scrolling up steps back: 00 -> 59.
    QWheelEvent up(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(&wheel, &up);
    EXPECT_EQ(minute.value(), 59);
    // Same distance as before with the sign turned, because the rows now come from the other side.
    EXPECT_DOUBLE_EQ(minute.offset(), -21.6);
}

// A touchpad's scroll drags the wheel: the rows follow the fingers and settle on the nearest row
// at the end (down by 60 px: three rows back); the AM/PM wheel's drag stays within one row.
TEST_F(MeetingTimePickerTest, ATouchpadScrollDragsTheWheelAndSettlesOnARow)
{
    clockOf(false);
    auto p = picker(14, 30);
    // The angle delta is made four times the pixel delta, so a wheel that followed the angle would
    // show a different offset.
    const auto scroll = [](QWidget& w, Qt::ScrollPhase phase, int dy) {
        QWheelEvent e(QPointF(10, 10), QPointF(10, 10), QPoint(0, dy), QPoint(0, dy * 4), Qt::NoButton, Qt::NoModifier,
                      phase, false);
        QApplication::sendEvent(&w, &e);
    };
    NumbersWheelController& minute = p->minuteWheel();
    NumbersWheelWidget wheel(&minute, nullptr, false);
    scroll(wheel, Qt::ScrollBegin, 0);
    EXPECT_TRUE(minute.dragging());
    scroll(wheel, Qt::ScrollUpdate, 30);
    scroll(wheel, Qt::ScrollUpdate, 30);
    // The offset is the sum of the pixel deltas, 30 + 30.
    EXPECT_DOUBLE_EQ(minute.offset(), 60);
    EXPECT_EQ(minute.value(), 30) << "the value changes when the drag ends";
    scroll(wheel, Qt::ScrollEnd, 0);
    EXPECT_FALSE(minute.dragging());
    // 60 px is 2.5 rows of 24, which rounds to 3, and dragging down goes back: 30 - 3 = 27.
    EXPECT_EQ(minute.value(), 27);
    // Three rows are 72 px, so the rows rest 60 - 72 = -12 px from their place and ease from there
    // without a jump.
    EXPECT_DOUBLE_EQ(minute.offset(), -12);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), std::make_pair(14, 27));
    scroll(wheel, Qt::ScrollMomentum, 40);
    EXPECT_EQ(minute.value(), 27) << "momentum after the end turns nothing";

    AMPMWheelController& ampm = p->ampmWheel();
    AMPMWheelWidget halves(&ampm, nullptr);
    scroll(halves, Qt::ScrollBegin, 0);
    scroll(halves, Qt::ScrollUpdate, 40);
    // Of the 40 px, 24 are taken: there is just one row above PM.
    EXPECT_DOUBLE_EQ(ampm.offset(), 24) << "PM drags down at most one row";
    scroll(halves, Qt::ScrollEnd, 0);
    EXPECT_EQ(ampm.value(), AMPMWheelController::kAM);
    // Back to AM turns 14 into 2, and the minute keeps the 27 from the drag before.
    EXPECT_EQ(reports.back(), std::make_pair(2, 27));
}

TEST_F(MeetingTimePickerTest, AClickBelowTheBandPicksItsRowAndALongPressIsADrag)
{
    clockOf(true);
    struct Case {
        double below; // px under the band, negative: inside it
        // 2500 ms is no longer a click. That press did not move either, so it ends as a drag of
        // zero rows and the value stays 30, though 30 px below the band would otherwise pick a
        // row.
        int64_t heldMs;
        int value;
    } cases[] = {{-10, 100, 30}, {4.7, 100, 30}, {4.9, 100, 31}, {28.7, 100, 31}, {28.9, 100, 32}, {30, 2500, 30}};
    for (const Case& c : cases) {
        // A new wheel for each case, so one case's value cannot carry into the next.
        NumbersWheelController wheel(ctx(), 30, 0, 59);
        // No widget draws this controller, so the band that clicks are measured against is set by
        // hand.
        wheel.bandTop = 100;
        wheel.bandBottom = 124;
        wheel.onDragStart(124 + c.below, 1000);
        wheel.onRelease(124 + c.below, 1000 + c.heldMs);
        EXPECT_EQ(wheel.value(), c.value) << c.below << " " << c.heldMs;
        EXPECT_FALSE(wheel.dragging());
    }
    NumbersWheelController dragged(ctx(), 30, 0, 59);
    dragged.onDragStart(50, 0);
    dragged.onDragMove(50 + 40); // down 40 px: rounds to 2 rows
    // Short enough for a click, but 40 px is past the 16 px limit, so it counts as a drag: 40 / 24
    // rounds to 2 and 30 - 2 = 28.
    dragged.onRelease(90, 100);
    EXPECT_EQ(dragged.value(), 28);
    // Two rows are 48 px, which leaves the rows 8 px short of their place.
    EXPECT_DOUBLE_EQ(dragged.offset(), 40 - 48);
}

TEST_F(MeetingTimePickerTest, TheScheduleFormsTimeOpensThePickerAndTakesEveryTurn)
{
    clockOf(true);
    auto* root = new QWidget;
    root->resize(800, 700);
    // The pop-up opens inside this root, so it must be set before the form is clicked.
    Tallik::Widgets::OverlayRoot::set(ctx(), root);
    root->show();
    CreateMeetingForm form(ctx(), nullptr, root);
    form.resize(600, 560);
    form.show();
    form.repeat().enabled = true; // every week
    form.setStart(QDateTime(QDate(2026, 5, 29), QTime(9, 15)));
    // Lets widgets replaced by setStart go, so the lookup does not find an old one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* time = form.findChild<QWidget*>("meetingTime");
    ASSERT_TRUE(time);
    QTest::mouseClick(time, Qt::LeftButton);
    // The pop-up is looked up after a step of the clock and a round of events, which let it finish
    // opening.
    clock().advance(1);
    QCoreApplication::processEvents();
    auto* picker = Tallik::Widgets::childOf<MeetingTimePickerWidget>(root, "meetingTimePicker");
    ASSERT_TRUE(picker);
    EXPECT_TRUE(picker->advanced()); // 09:15 is no slot
    picker->minuteWheel().incVal(15);
    // The form takes 9:15 + 15 minutes at once, while the picker is still open.
    EXPECT_EQ(form.start().time(), QTime(9, 30));
    auto* text = form.findChild<QLabel*>("meetingTimeText");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), TallikUtils::DateTimeUtils::formatTime(form.start())) << "in the system's time format";
    // The weekly rule's line follows each turn while the pop-up stays open.
    QLabel* occurs = nullptr;
    // More than one label may carry this name, so the one shown in the form is picked.
    for (auto* l : form.findChildren<QLabel*>("meetingOccurs"))
        if (l->isVisibleTo(&form)) occurs = l;
    ASSERT_TRUE(occurs);
    EXPECT_EQ(occurs->text(), "Occurs every Fri at " + TallikUtils::DateTimeUtils::formatTime(form.start()));
    EXPECT_TRUE(Tallik::Widgets::childOf<MeetingTimePickerWidget>(root, "meetingTimePicker"));
    Tallik::Widgets::OverlayLayer::removeTopItem(ctx());
    clock().advance(1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(Tallik::Widgets::childOf<MeetingTimePickerWidget>(root, "meetingTimePicker"));
    // Closing the pop-up neither confirms nor takes back anything; the time set by the turn stays.
    EXPECT_EQ(form.start().time(), QTime(9, 30));
    // The form lives on the stack. As a child of root it would be deleted by the next line and
    // then destroyed again at the end of the test.
    form.setParent(nullptr);
    delete root;
}

TEST_F(MeetingTimePickerTest, TheWheelsTakePointerEventsAndOnlyTheOneUnderThePointerIsHovered)
{
    clockOf(false);
    auto p = picker(9, 15); // opens on the wheels
    p->resize(220, MeetingTimePickerWidget::kHeight);
    p->show();
    QCoreApplication::processEvents();
    QList<WheelWidget*> wheels;
    for (auto* w : p->findChildren<QWidget*>()) // no meta-object of its own: by its dynamic type
        if (auto* wheel = dynamic_cast<WheelWidget*>(w); wheel && wheel->isVisibleTo(p.get())) wheels.push_back(wheel);
    ASSERT_EQ(wheels.size(), 3); // hours, minutes, AM/PM on a 12-hour clock
    WheelWidget* minutes = nullptr;
    // The AM/PM wheel also stands further right, so the object name is needed to tell the minutes
    // from it.
    for (auto* w : wheels)
        if (w->x() > wheels[0]->x() && w->objectName() == "numbersWheel") minutes = w;
    ASSERT_TRUE(minutes);
    EXPECT_EQ(minutes->width(), WheelWidget::kWidth);
    // The wheels stand side by side; the hour wheel's colon starts one pixel left of its right
    // edge, at the band's top.
    WheelWidget* hours = wheels[0];
    for (auto* w : wheels)
        if (w->x() < hours->x()) hours = w;
    EXPECT_EQ(minutes->x(), hours->x() + WheelWidget::kWidth);
    auto* colon = hours->parentWidget()->findChild<QWidget*>("wheelColon");
    ASSERT_TRUE(colon);
    EXPECT_EQ(colon->x(), hours->x() + WheelWidget::kWidth - 1);
    // The band is 24 px high and centred, so its top is half of the remaining height.
    EXPECT_EQ(colon->y(), hours->y() + int((hours->height() - 24) / 2));
    EXPECT_TRUE(colon->isVisibleTo(p.get()));
    // Clicks are measured against bandTop and bandBottom, which are read below, so a paint has to
    // come first.
    minutes->repaint(); // the painter places the band

    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(minutes, &enter);
    // The enter event went to the minute wheel alone, and the other two controllers must not take
    // it for theirs.
    EXPECT_TRUE(p->minuteWheel().hovered());
    EXPECT_FALSE(p->hourWheel().hovered());
    EXPECT_FALSE(p->ampmWheel().hovered());

    // A click one row under the band picks the next minute.
    const int below = int(p->minuteWheel().bandBottom) + 12;
    QTest::mouseClick(minutes, Qt::LeftButton, {}, QPoint(20, below));
    // 12 px under the band is within the first row, so 15 becomes 16.
    EXPECT_EQ(p->minuteWheel().value(), 16);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), std::make_pair(9, 16));
    // Dragging 48 px down turns two rows back; nothing is reported while the finger moves.
    for (int i = 0; i < 20 && p->minuteWheel().animating(); ++i) clock().advance(WheelController::kTickMs);
    // Read once the click's animation has come to rest, so the drag starts from offset 0 and the
    // 48 px below are its own.
    const int top = int(p->minuteWheel().bandTop);
    QTest::mousePress(minutes, Qt::LeftButton, {}, QPoint(20, top));
    // The move names the left button as held, which makes it part of the drag begun by the press.
    QMouseEvent move(QEvent::MouseMove, QPointF(20, top + 48), minutes->mapToGlobal(QPointF(20, top + 48)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(minutes, &move);
    // Taken just before the release, so the check below shows that the release adds exactly one
    // report.
    const size_t heard = reports.size();
    EXPECT_DOUBLE_EQ(p->minuteWheel().offset(), 48);
    QTest::mouseRelease(minutes, Qt::LeftButton, {}, QPoint(20, top + 48));
    // 48 px are two rows of 24, so 16 goes back to 14.
    EXPECT_EQ(p->minuteWheel().value(), 14);
    ASSERT_EQ(reports.size(), heard + 1);
    EXPECT_EQ(reports.back(), std::make_pair(9, 14));
}

TEST_F(MeetingTimePickerTest, AClickOnAListRowReportsItsTimeAndClosesThePopUp)
{
    clockOf(true);
    auto* root = new QWidget;
    root->resize(600, 500);
    Tallik::Widgets::OverlayRoot::set(ctx(), root);
    root->show();
    auto* anchorTarget = new QWidget(root);
    anchorTarget->setGeometry(20, 20, 220, 40);
    // Set by the closing callback, so the test can tell a chosen row that closes the pop-up from
    // one that leaves it open.
    bool gone = false;
    MeetingTimePickerWidget::showUnder(
        ctx(), 10, Tallik::Widgets::OverlayAnchor(anchorTarget), 0,
        [this](int h, int m) { reports.emplace_back(h, m); }, [&gone] { gone = true; });
    clock().advance(1);
    QCoreApplication::processEvents();
    auto* picker = Tallik::Widgets::childOf<MeetingTimePickerWidget>(root, "meetingTimePicker");
    ASSERT_TRUE(picker);
    auto rows = picker->findChildren<QWidget*>("meetingTimeSlotRow");
    // The rows are reached by index below, so a wrong count has to stop the test here.
    ASSERT_EQ(rows.size(), MeetingTimePickerWidget::kSlots);
    EXPECT_EQ(rows[0]->sizeHint().height(), MeetingTimePickerWidget::kSlotHeight);
    QTest::mouseClick(rows[4], Qt::LeftButton); // 10:00, the chosen one: inert
    EXPECT_TRUE(reports.empty());
    // Clicking the time already chosen must not close the pop-up either.
    EXPECT_FALSE(gone);
    QTest::mouseClick(rows[1], Qt::LeftButton);
    ASSERT_EQ(reports.size(), 1u);
    // Row 1 is one half hour after 8:00.
    EXPECT_EQ(reports[0], std::make_pair(8, 30));
    // The report comes with the click, but closing takes a step of the clock and the deferred
    // deletions.
    clock().advance(1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone);
    EXPECT_FALSE(Tallik::Widgets::childOf<MeetingTimePickerWidget>(root, "meetingTimePicker"));
    delete root;
}

TEST_F(MeetingTimePickerTest, ANumbersLineStartsOnePixelBelowItsRowAndAmPmAtItsRow)
{
    // The topmost inked line inside the band (which the band lines above and below leave free)
    // of a picture on white.
    const auto inkTop = [](const QImage& img, double bandTop) {
        // Starts one px inside the band and ends before its lower edge, so the band lines are not
        // taken for text. Columns start at 13, where the reference text is drawn too.
        for (int y = int(bandTop) + 1; y < int(bandTop) + 24; ++y)
            for (int x = 13; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                // Adds up how far the three channels are from white, at most 765. Paler pixels,
                // such as the soft edge of a glyph, do not count as ink.
                if (3 * 255 - c.red() - c.green() - c.blue() > 192) return y;
            }
        return -1;
    };
    const auto drawn = [](QWidget& w) {
        QImage img(w.size(), QImage::Format_ARGB32_Premultiplied);
        // Starts from white, so whatever the widget leaves unpainted does not count as ink.
        img.fill(Qt::white);
        w.render(&img);
        return img;
    };
    // The same text alone, its line box's top at top: its baseline an ascent lower.
    const auto alone = [](const QSize& size, const QString& text, double top) {
        QImage img(size, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::white);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        const QFont font = Tallik::Widgets::KitFont::regular(16);
        p.setFont(font);
        p.setPen(QColor::fromRgba(Tallik::Widgets::KitColors::darkText));
        // drawText takes the baseline and not the top of the line, hence the added ascent.
        p.drawText(QPointF(13, top + QFontMetricsF(font).ascent()), text);
        return img;
    };
    NumbersWheelController minutes(ctx(), 5, 0, 59);
    NumbersWheelWidget numbers(&minutes, nullptr, false);
    numbers.resize(WheelWidget::kWidth, MeetingTimePickerWidget::kHeight);
    AMPMWheelController ampm(ctx(), AMPMWheelController::kAM);
    AMPMWheelWidget amPm(&ampm, nullptr);
    amPm.resize(WheelWidget::kWidth, MeetingTimePickerWidget::kHeight);
    const double bandTop = (MeetingTimePickerWidget::kHeight - 24) / 2.0;
    // Comparing with the same text drawn alone keeps the check free of the font's own measures:
    // the two top lines agree only if the wheel puts its text at this height. The number's line
    // starts at bandTop + 1, the AM line at bandTop.
    EXPECT_EQ(inkTop(drawn(numbers), bandTop), inkTop(alone(numbers.size(), "05", bandTop + 1), bandTop));
    EXPECT_EQ(inkTop(drawn(amPm), bandTop), inkTop(alone(amPm.size(), "AM", bandTop), bandTop));
    grab(numbers, "meeting-time-wheel-row");
}

TEST_F(MeetingTimePickerTest, WheelsOfAFacePutAwayStopListeningToTheirControllers)
{
    clockOf(false);
    auto p = picker(9, 15); // opens on the wheels
    ASSERT_TRUE(p->advanced());
    // The picker itself and the one wheel shown listen to each controller.
    EXPECT_EQ(p->hourWheel().listenerCount(), 2u);
    EXPECT_EQ(p->ampmWheel().listenerCount(), 2u);
    // Goes back and forth several times, so a wheel that stayed attached after its face was put
    // away would push the counts above 2.
    for (int i = 0; i < 3; ++i) {
        p->setAdvanced(false);
        p->setAdvanced(true);
    }
    // Puts the pending deletions behind us, so the counts are those of the wheels that remain.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(p->hourWheel().listenerCount(), 2u);
    EXPECT_EQ(p->minuteWheel().listenerCount(), 2u);
    EXPECT_EQ(p->ampmWheel().listenerCount(), 2u);
    // Turning and hovering a wheel after the switches reaches only the wheels on screen.
    p->hourWheel().incVal(1);
    p->minuteWheel().setHovered(true);
    for (int i = 0; i < 20 && p->hourWheel().animating(); ++i) clock().advance(WheelController::kTickMs);
    // The turn still reaches the picker: 9 becomes 10 and the minute keeps its 15.
    EXPECT_EQ(reports.back(), std::make_pair(10, 15));
    // A picker going with a face put away but not yet deleted lets go of its wheels first.
    p->setAdvanced(false);
    // No events run between the switch and this line, so the old face may still await deletion
    // while the picker and its controllers are destroyed.
    p.reset();
}

TEST_F(MeetingTimePickerTest, SwitchingFacesKeepsTheLinkAndTheListWhereItWasScrolled)
{
    clockOf(true);
    auto p = picker(10, 0);
    p->resize(220, MeetingTimePickerWidget::kHeight);
    p->show();
    // The scroll position and the clicks need a laid-out window on screen, so the test waits for
    // it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p.get()));
    auto* list = p->findChild<QScrollArea*>("meetingTimeSlots");
    ASSERT_TRUE(list);
    // 10:00 is slot 4, which opens at scroll 0; three rows further down is a place the list would
    // not return to by itself.
    list->verticalScrollBar()->setValue(3 * 36);
    QWidget* link = p->findChild<QWidget*>("meetingTimeFace");
    ASSERT_TRUE(link);
    // "more", then "less", each tapped on the link under the pointer.
    for (const char* text : {"less", "more"}) {
        // The first click leads to the wheels, where the link reads "less"; the second leads back
        // to the list and "more".
        QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Compared by address, because a link rebuilt during the switch would vanish under the
        // pointer.
        EXPECT_EQ(p->findChild<QWidget*>("meetingTimeFace"), link) << text;
        auto* label = link->findChild<QLabel*>();
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text(), text);
    }
    EXPECT_FALSE(p->advanced());
    // The same list object comes back, which is how its scroll position survives the two switches.
    EXPECT_EQ(p->findChild<QScrollArea*>("meetingTimeSlots"), list);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(p->listScroll(), 3 * 36);
    grab(*p, "meeting-time-list-after-switch");
}
