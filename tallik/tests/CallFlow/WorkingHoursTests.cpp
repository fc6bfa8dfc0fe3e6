// The working-hours rules: the days shown, the schedule rebuilt from them, the time field's input
// rule and correction, and the 12-hour forms.
#include "CallFlow/CallFlowFixture.h"
#include "Tallik/CallFlow/FlowMenuChooseOptionType.h"
#include "Tallik/CallFlow/FlowMenuChooseWorkingHours.h"
#include "Tallik/CallFlow/FlowMenuHoursElement.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/CallFlow/FlowMenuOption.h"
#include "Tallik/CallFlow/FlowMenuUtils.h"
#include "Tallik/CallFlow/FlowWorkingHours.h"
#include "Tallik/CallFlow/TimeTextInputFormatter.h"
#include "Tallik/Widgets/Controls/KnobControl.h"
#include "TallikUtils/DateTimeUtils.h"
#include "Tallik/Widgets/Controls/Toggle.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVariantAnimation>
#include <QTest>

#include <optional>
#include <stdexcept>

using Tallik::CallFlow::FlowWorkingHours;
using Tallik::CallFlow::TimeTextInputFormatter;
using TKL::Ivr::IvrDirectionsExtension;
using TKL::Ivr::IvrExtension;

class WorkingHoursTests : public CallFlowSupport::CallFlowFixture {
protected:
    // The hours page of an option with no schedule yet, opened and switched on.
    std::shared_ptr<Tallik::CallFlow::FlowMenuChooseWorkingHours> openEmptyHours()
    {
        auto hours = std::make_shared<Tallik::CallFlow::FlowMenuChooseWorkingHours>(
            ctx(), [](const IvrDirectionsExtension&) {}, true, IvrDirectionsExtension{});
        openAbove(hours);
        hours->setEnabled(true);
        settle();
        finishSlides();
        return hours;
    }
    // The knobs' slides run to their ends (they run on the real clock).
    void finishSlides()
    {
        for (auto* slide : window->findChildren<QVariantAnimation*>()) slide->setCurrentTime(slide->duration());
    }
};

TEST_F(WorkingHoursTests, DaysAndTheRebuiltSchedule)
{
    IvrDirectionsExtension d;
    auto days = FlowWorkingHours::daysOf(d);
    ASSERT_EQ(days.size(), 7u);
    EXPECT_EQ(days[0].day, "Sunday");
    EXPECT_FALSE(days[0].enabled);
    EXPECT_TRUE(days[1].enabled);
    EXPECT_EQ(days[5].from, "10:00");
    EXPECT_EQ(days[5].to, "16:00");
    FlowWorkingHours::apply(d, days);
    // Monday to Friday, in week order.
    ASSERT_EQ(d.workingSchedule.size(), 5u);
    EXPECT_EQ(d.workingSchedule[0].dayOfWeek, "Monday");
    EXPECT_EQ(d.workingSchedule[4].dayOfWeek, "Friday");
    EXPECT_EQ(d.workingSchedule[4].intervals[0].startTime, "10:00");

    // A stored schedule turns on only its own days, with their first intervals.
    IvrDirectionsExtension stored;
    stored.workingSchedule = {{"Saturday", {{"8:30", "12:00"}, {"13:00", "15:00"}}}, {"Holiday", {{"1:00", "2:00"}}}};
    days = FlowWorkingHours::daysOf(stored);
    int on = 0;
    for (const auto& day : days) on += day.enabled;
    EXPECT_EQ(on, 1);
    EXPECT_TRUE(days[6].enabled);
    EXPECT_EQ(days[6].from, "8:30");
    FlowWorkingHours::apply(stored, days);
    ASSERT_EQ(stored.workingSchedule.size(), 1u);
    EXPECT_EQ(stored.workingSchedule[0].intervals.size(), 1u);
}

TEST_F(WorkingHoursTests, TimeFieldInputRule)
{
    struct Case {
        const char* old;
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {"09:00", "09:001", "90:01"}, // a digit at the end pushes the others left
        {"90:01", "90:012", "00:12"},
        {"09:30", "09:3", "09:00"}, // deleting clears the rightmost digit that is not zero
        {"09:00", "09:0", "00:00"},
        {"09:00", "09:0a", "09:00"}, // refused
        {"09:00", "", "09:00"},
        {"12:34", "12:345", "23:45"},
        {"00:00", "00:001", "00:01"}, // 1, 7, 3, 0 typed into 00:00
        {"00:01", "00:017", "00:17"},
        {"00:17", "00:173", "01:73"},
        {"01:73", "01:730", "17:30"},
        {"09:35", "09:3", "09:30"},
        {"00:00", "00:0", "00:00"}, // nothing left to clear
    };
    for (const Case& c : cases) EXPECT_EQ(TimeTextInputFormatter::formatEditUpdate(c.old, c.typed), c.shown) << c.typed;
    EXPECT_EQ(FlowWorkingHours::fixTime("27:75", true), "23:59");
    EXPECT_EQ(FlowWorkingHours::fixTime("13:30", false), "12:30");
    EXPECT_EQ(FlowWorkingHours::fixTime("09:15", false), "09:15");
}

TEST_F(WorkingHoursTests, TwelveHourForms)
{
    // The page's conversion of a 12-hour text: none for anything but a clock time.
    const auto to24H = [](const QString& text, bool am) -> std::optional<QString> {
        try {
            return TallikUtils::DateTimeUtils::convertTo24HFormat(text, am);
        } catch (const std::invalid_argument&) {
            return std::nullopt;
        }
    };
    const std::tuple<const char*, bool, const char*> to24[] = {{"12:00", true, "0:00"},
                                                               {"12:30", false, "12:30"},
                                                               {"01:15", false, "13:15"},
                                                               {"09:05", true, "9:05"}};
    for (auto [text, am, out] : to24) EXPECT_EQ(to24H(text, am), QString(out)) << text;
    EXPECT_FALSE(to24H("25:00", true));
    // The whole text is the clock time: a line break after it is no time either.
    EXPECT_FALSE(to24H("10:00\n", true));
    EXPECT_EQ(FlowWorkingHours::displayTime("0:15", false), "12:15");
    EXPECT_EQ(FlowWorkingHours::displayTime("13:05", false), "01:05");
    EXPECT_EQ(FlowWorkingHours::displayTime("9:05", true), "09:05");
    EXPECT_TRUE(FlowWorkingHours::isAm("11:59"));
    EXPECT_FALSE(FlowWorkingHours::isAm("12:00"));
    // The option editor's summary of such a schedule.
    IvrDirectionsExtension d;
    FlowWorkingHours::apply(d, FlowWorkingHours::daysOf(d));
    EXPECT_EQ(d.workingScheduleDescription().left(22), "Mon: 9:00am - 6:00pm \n");
}

TEST_F(WorkingHoursTests, TheHoursPageFeedsTheDirectionsOptionMondayToFriday)
{
    TKD_FAKE_ON(tkd_is24HourFormat, [] { return 1; });
    addFlow(7);
    auto flow = *store().flowForId(7);
    IvrExtension directions = Tallik::CallFlow::FlowMenuUtils::directions({});
    directions.directionsAndShedule.street1 = "1 Main St, Springfield";
    directions.directionsAndShedule.timezone = "America/Chicago";
    directions.name = "Directions and hours";
    auto editor = std::make_shared<Tallik::CallFlow::FlowMenuOption>(
        ctx(), Tallik::CallFlow::FlowMenuOption::OptionEntry{2, directions}, flow,
        Tallik::CallFlow::FlowMenuOption::MenuEntry{"main", *flow.config.mainIvrConfig()},
        Tallik::CallFlow::FlowMenuOptionMode::add, Tallik::CallFlow::FlowPanelNavigator{});
    showPage(editor);
    window->show();
    settle();
    Tallik::CallFlow::FlowPanelNavigator navigator{editor, {}};
    // The hours page on the editor's record, as its card opens it.
    std::optional<IvrDirectionsExtension> got;
    auto hours = std::make_shared<Tallik::CallFlow::FlowMenuChooseWorkingHours>(
        ctx(), [&](const IvrDirectionsExtension& d) { got = d; }, false, directions.directionsAndShedule);
    area->pushPage(hours);
    settle();
    EXPECT_FALSE(hours->canNext());
    hours->setEnabled(true);
    settle();
    ASSERT_TRUE(hours->canNext());
    grab(window.get(), "callflow-working-hours");
    // A typed closing time is corrected after its pause, on the window's clock.
    auto* close = find<QLineEdit>("flow.hours.Monday.to");
    ASSERT_TRUE(close);
    close->setFocus();
    QTest::keyClick(close, Qt::Key_9);
    EXPECT_EQ(close->text(), "80:09");
    clock().advance(Tallik::CallFlow::FlowMenuChooseWorkingHours::kFixDelayMs);
    settle();
    EXPECT_EQ(hours->directions().workingSchedule[0].intervals[0].endTime, "23:09");
    hours->next();
    ASSERT_TRUE(got);
    area->popPage();
    settle();
    IvrExtension withHours = editor->option();
    withHours.directionsAndShedule = *got;
    editor->setOption(withHours, false);
    settle();
    ASSERT_TRUE(editor->canSave());
    editor->save();
    ASSERT_EQ(sent.size(), 1u);
    const auto json = sent[0].json();
    const auto& saved = json["ivrs"]["main"]["extensions"]["3"];
    EXPECT_EQ(saved["type"], "directions");
    EXPECT_EQ(saved["working_hours"].size(), 5u) << saved.dump();
    EXPECT_EQ(saved["working_hours"][0]["day_of_week"], "Monday");
}

// The option editor's hours card: title and summary in the secondary colour; it opens the hours
// page on the option's record, whose result comes back popped with its time zone.
TEST_F(WorkingHoursTests, TheHoursCardSummarisesAndOpensTheHoursPage)
{
    TKD_FAKE_ON(tkd_is24HourFormat, [] { return 1; });
    addFlow(7);
    auto flow = *store().flowForId(7);
    IvrExtension directions = Tallik::CallFlow::FlowMenuUtils::directions({});
    directions.directionsAndShedule.street1 = "1 Main St, Springfield";
    directions.directionsAndShedule.workingHoursEnabled = true;
    directions.directionsAndShedule.workingSchedule = {{"Monday", {{"9:00", "17:00"}}}};
    // The option editor's stand-in below the hours page.
    auto root =
        std::make_shared<Tallik::CallFlow::FlowMenuChooseOptionType>(ctx(),
                                                                     [](Tallik::CallFlow::FlowMenuOptionType) {});
    showPage(root);
    window->show();
    settle();
    Tallik::CallFlow::FlowPanelNavigator navigator{root, {}};
    std::optional<IvrExtension> got;
    QWidget* card = Tallik::CallFlow::FlowMenuHoursElement::build(ctx(), directions, navigator,
                                                                  [&](const IvrExtension& o) { got = o; });
    card->setParent(window.get());
    card->setFixedWidth(450);
    card->adjustSize();
    grab(card, "callflow-hours-card");
    QStringList texts;
    for (auto* l : card->findChildren<QLabel*>()) {
        texts << l->text();
        EXPECT_EQ(l->palette().color(QPalette::WindowText), QColor::fromRgba(Tallik::Widgets::KitColors::grey))
            << l->text().toStdString();
    }
    EXPECT_TRUE(texts.contains("Working hours"));
    EXPECT_TRUE(texts.contains(directions.directionsAndShedule.workingScheduleDescription()));
    EXPECT_FALSE(texts.contains("Configure your working hours"));
    directions.directionsAndShedule.workingHoursEnabled = false;
    EXPECT_EQ(Tallik::CallFlow::FlowMenuHoursElement::summary(directions), "Configure your working hours");

    Tallik::CallFlow::FlowMenuHoursElement::_chooseHours(ctx(), directions, navigator,
                                                         [&](const IvrExtension& o) { got = o; });
    settle();
    ASSERT_EQ(area->pages().size(), 2u);
    auto hours = std::dynamic_pointer_cast<Tallik::CallFlow::FlowMenuChooseWorkingHours>(area->currentPage());
    ASSERT_TRUE(hours);
    hours->setEnabled(true);
    hours->next();
    settle();
    EXPECT_EQ(area->pages().size(), 1u);
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->directionsAndShedule.workingHoursEnabled);
    EXPECT_EQ(got->directionsAndShedule.street1, "1 Main St, Springfield");
}

TEST_F(WorkingHoursTests, TimesTypedIntoTwoFieldsWithinTheirPausesAreBothKept)
{
    TKD_FAKE_ON(tkd_is24HourFormat, [] { return 1; });
    auto hours = openEmptyHours();
    auto type = [this](const QString& name, Qt::Key key) {
        auto* field = find<QLineEdit>(name);
        ASSERT_TRUE(field) << name.toStdString();
        field->setFocus();
        QTest::keyClick(field, key);
    };
    type("flow.hours.Monday.to", Qt::Key_7); // 18:00 becomes 80:07
    clock().advance(Tallik::CallFlow::FlowMenuChooseWorkingHours::kFixDelayMs / 2);
    type("flow.hours.Tuesday.from", Qt::Key_5); // 09:00 becomes 90:05
    clock().advance(Tallik::CallFlow::FlowMenuChooseWorkingHours::kFixDelayMs / 2);
    settle();
    const auto& schedule = hours->directions().workingSchedule;
    ASSERT_GE(schedule.size(), 2u);
    EXPECT_EQ(schedule[0].intervals[0].endTime, "23:07") << "Monday's own pause ended";
    EXPECT_EQ(schedule[1].intervals[0].startTime, "09:00") << "Tuesday's pause still runs";
    auto* tuesday = find<QLineEdit>("flow.hours.Tuesday.from");
    ASSERT_TRUE(tuesday);
    EXPECT_EQ(tuesday->text(), "90:05") << "a redraw keeps the text still to correct";
    clock().advance(Tallik::CallFlow::FlowMenuChooseWorkingHours::kFixDelayMs / 2);
    settle();
    EXPECT_EQ(hours->directions().workingSchedule[1].intervals[0].startTime, "23:05");
    EXPECT_EQ(hours->directions().workingSchedule[0].intervals[0].endTime, "23:07");
}

// The page is not built again while its times change: a field typed into keeps its focus and
// cursor when another field's correction lands, and a corrected field keeps its place.
TEST_F(WorkingHoursTests, ACorrectionElsewhereLeavesTheFieldBeingTypedIntoAsItIs)
{
    TKD_FAKE_ON(tkd_is24HourFormat, [] { return 1; });
    auto hours = openEmptyHours();
    QPointer<QLineEdit> monday = find<QLineEdit>("flow.hours.Monday.to");
    ASSERT_TRUE(monday);
    monday->setFocus();
    QTest::keyClick(monday, Qt::Key_7); // 18:00 becomes 80:07
    clock().advance(Tallik::CallFlow::FlowMenuChooseWorkingHours::kFixDelayMs / 2);
    QPointer<QLineEdit> tuesday = find<QLineEdit>("flow.hours.Tuesday.from");
    ASSERT_TRUE(tuesday);
    tuesday->setFocus();
    QTest::keyClick(tuesday, Qt::Key_5); // 09:00 becomes 90:05
    tuesday->setCursorPosition(2);
    clock().advance(Tallik::CallFlow::FlowMenuChooseWorkingHours::kFixDelayMs / 2);
    settle();
    ASSERT_EQ(hours->directions().workingSchedule[0].intervals[0].endTime, "23:07") << "Monday was corrected";
    ASSERT_TRUE(monday) << "the corrected field is the one typed into";
    EXPECT_EQ(monday->text(), "23:07");
    EXPECT_EQ(monday->cursorPosition(), 5) << "the cursor at the corrected time's end";
    ASSERT_TRUE(tuesday) << "the field being typed into was not made again";
    EXPECT_EQ(window->focusWidget(), tuesday.data()) << "and it keeps the focus";
    EXPECT_EQ(tuesday->text(), "90:05");
    EXPECT_EQ(tuesday->cursorPosition(), 2);
    auto* enable = dynamic_cast<Tallik::Widgets::KnobControl*>(find<QWidget>("switch"));
    ASSERT_TRUE(enable);
    EXPECT_TRUE(enable->value()) << "the switch slid to on in place";
    finishSlides();
    grab(window.get(), "callflow-working-hours-focus-kept");

    // A day switched off and on again keeps its fields too.
    QPointer<QLineEdit> friday = find<QLineEdit>("flow.hours.Friday.from");
    ASSERT_TRUE(friday);
    hours->setWorkingDay("Friday", false);
    settle();
    EXPECT_FALSE(friday->isVisibleTo(window.get()));
    hours->setWorkingDay("Friday", true);
    settle();
    ASSERT_TRUE(friday);
    EXPECT_TRUE(friday->isVisibleTo(window.get()));
    EXPECT_EQ(friday->text(), "10:00");
}

// A refused key (a letter) is no edit: the correction still comes 2 s after the last digit.
TEST_F(WorkingHoursTests, ARefusedKeyDoesNotPutOffTheCorrection)
{
    TKD_FAKE_ON(tkd_is24HourFormat, [] { return 1; });
    auto hours = openEmptyHours();
    auto type = [this](Qt::Key key) {
        auto* field = find<QLineEdit>("flow.hours.Monday.to");
        ASSERT_TRUE(field);
        field->setFocus();
        QTest::keyClick(field, key);
    };
    type(Qt::Key_7); // 18:00 becomes 80:07
    clock().advance(Tallik::CallFlow::FlowMenuChooseWorkingHours::kFixDelayMs * 3 / 4);
    type(Qt::Key_A);
    auto* field = find<QLineEdit>("flow.hours.Monday.to");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), "80:07") << "the letter is refused";
    EXPECT_EQ(field->cursorPosition(), TimeTextInputFormatter::kCursor);
    clock().advance(Tallik::CallFlow::FlowMenuChooseWorkingHours::kFixDelayMs / 4);
    settle();
    ASSERT_FALSE(hours->directions().workingSchedule.empty());
    EXPECT_EQ(hours->directions().workingSchedule[0].intervals[0].endTime, "23:07");
    grab(window.get(), "callflow-working-hours-refused-key");
}

TEST_F(WorkingHoursTests, OnlyAnAnswerOfOneMeansTheTwentyFourHourClock)
{
    TKD_FAKE_ON(tkd_is24HourFormat, [] { return 2; });
    openEmptyHours();
    EXPECT_TRUE(find<QWidget>("flow.hours.Monday.toPeriod")) << "an answer other than 1 is the 12-hour clock";
}

TEST_F(WorkingHoursTests, OnTheTwelveHourClockEachTimeHasAnAmPmSwitchWhoseTapFlipsItsHalf)
{
    TKD_FAKE_ON(tkd_is24HourFormat, [] { return 0; });
    auto hours = openEmptyHours();
    auto* period = find<QWidget>("flow.hours.Monday.toPeriod");
    ASSERT_TRUE(period);
    EXPECT_EQ(period->size(), QSize(90, 40));
    Tallik::Widgets::Toggle* toggle = nullptr; // the kit's widgets carry no meta-object of their own
    for (QWidget* w : period->findChildren<QWidget*>())
        if (auto* t = dynamic_cast<Tallik::Widgets::Toggle*>(w)) toggle = t;
    ASSERT_TRUE(toggle) << "the kit's AM/PM toggle";
    EXPECT_TRUE(toggle->value()) << "18:00 is in the afternoon";
    grab(window.get(), "callflow-working-hours-12h");
    QTest::mouseClick(toggle, Qt::LeftButton, {}, toggle->rect().center());
    settle();
    EXPECT_EQ(hours->directions().workingSchedule[0].intervals[0].endTime, "6:00") << "18:00 turned to the morning";
}

// An AM/PM tap over a time that is no clock time yet changes nothing and logs why.
TEST_F(WorkingHoursTests, AnAmPmTapOverAnUncorrectedTimeChangesNothingAndLogsTheReason)
{
    TKD_FAKE_ON(tkd_is24HourFormat, [] { return 0; });
    IvrDirectionsExtension stored;
    stored.workingHoursEnabled = true;
    stored.workingSchedule.push_back({"Saturday", {{"10:00", "14:00"}}});
    stored.workingSchedule.push_back({"Friday", {{"10:00", "16:00"}}});
    auto hours = std::make_shared<Tallik::CallFlow::FlowMenuChooseWorkingHours>(
        ctx(), [](const IvrDirectionsExtension&) {}, false, stored);
    openAbove(hours);
    hours->_setDayTime("Friday", QString("07:75"), std::nullopt, true);
    settle();
    // The stored order (Saturday before Friday) stands: nothing was rebuilt.
    ASSERT_EQ(hours->directions().workingSchedule.size(), 2u);
    EXPECT_EQ(hours->directions().workingSchedule[0].dayOfWeek, "Saturday");
    EXPECT_NE(allLogs().find("Invalid time string passed to convertTo24HFormat. 12-hour 10:01 format supported only. "
                             "You passed: 07:75"),
              std::string::npos);
}

// A corrected time stays in its field as typed: 00:30 on the 12-hour clock is stored as 0:30 but the
// field keeps 00:30 (a redraw from the stored time would show 12:30).
TEST_F(WorkingHoursTests, ACorrectedTimeStaysInItsFieldAsTyped)
{
    TKD_FAKE_ON(tkd_is24HourFormat, [] { return 0; });
    auto hours = openEmptyHours();
    for (Qt::Key key : {Qt::Key_0, Qt::Key_0, Qt::Key_3, Qt::Key_0}) {
        auto* field = find<QLineEdit>("flow.hours.Monday.from");
        ASSERT_TRUE(field);
        field->setFocus();
        QTest::keyClick(field, key);
    }
    clock().advance(Tallik::CallFlow::FlowMenuChooseWorkingHours::kFixDelayMs);
    settle();
    EXPECT_EQ(hours->directions().workingSchedule[0].intervals[0].startTime, "0:30") << "09:00 was in the morning";
    auto* field = find<QLineEdit>("flow.hours.Monday.from");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), "00:30");
}
