// The schedule: its texts, the status at a local time, the day row's toggle, the first switch-on,
// the start/end coupling and the typed and AM/PM times (tables, no widgets); then the schedule page
// on a copy that only apply hands back, and the panel on the privacy page.
#include "Profile/ProfileFixture.h"
#include "Tallik/Privacy/AccessControlPage.h"
#include "Tallik/Privacy/ScheduleRules.h"
#include "Tallik/Privacy/SchedulePage.h"
#include "TallikUtils/DateTimeUtils.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Controls/TallikSwitch.h"
#include "Tallik/Widgets/Controls/Toggle.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVariantAnimation>

#include <QLabel>

using Tallik::Privacy::SchedulePage;
using Tallik::Privacy::ScheduleRules;
using TKL::Utils::Schedule;

namespace {

// Monday to Friday, 09:00 to 17:00, with times as seconds since midnight: 9 * 3600 = 32400 and 17
// * 3600 = 61200. The rules test also compares it with what the first switch-on fills in, so
// changing a value here changes that expectation as well.
Schedule workweek()
{
    Schedule s;
    s.enabled = true;
    s.startTime = 32400;
    s.endTime = 61200;
    s.weekdays = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday"};
    return s;
}

} // namespace

TEST(ScheduleRulesTest, TextsAndStatus)
{
    EXPECT_EQ(ScheduleRules::scheduleString(workweek(), true).toStdString(), "Mon, Tue, Wed, Thu, Fri   09:00 - 17:00");
    EXPECT_EQ(ScheduleRules::daysText({}).toStdString(), "No workdays selected");
    EXPECT_EQ(ScheduleRules::daysText(ScheduleRules::week()).toStdString(), "Every day");
    // The text follows the order of the list it is given; putting days in week order is the work
    // of toggleDay, not of daysText.
    EXPECT_EQ(ScheduleRules::daysText({"Friday", "Monday"}).toStdString(), "Fri, Mon");
    // 63000 is 17.5 hours, so 05:30pm. Both noon and midnight show the hour as 12: 0 gives
    // 12:00am, and 45000, half past noon, gives 12:30pm.
    const std::pair<int64_t, const char*> times12[] = {{63000, "05:30pm"}, {0, "12:00am"}, {45000, "12:30pm"}};
    for (auto [s, text] : times12) EXPECT_EQ(ScheduleRules::timeText(s, false).toStdString(), text);
    // The end of the day is a time of its own and does not wrap to 00:00.
    EXPECT_EQ(ScheduleRules::timeText(86400, true).toStdString(), "24:00");
    Schedule odd;
    odd.weekdays = {"Sunday", "monday", "Monday"};
    // Three entries give two numbers, in the order of the list: Sunday is 7 and Monday 1, as QDate
    // numbers the days.
    EXPECT_EQ(odd.weekdaysInDateTimeFormat(), (QList<int>{7, 1}));

    // Monday 2026-12-28: on at 09:01, off at exactly 09:00 and at 17:00, off all Sunday.
    const QDate monday(2026, 12, 28), sunday(2026, 12, 27);
    // The status goes by whole minutes and leaves out both ends. At 09:00:59 the minute is still
    // 09:00, so the schedule is off although the start has passed by 59 seconds; 16:59 is the last
    // minute that is on.
    const struct {
        QDate day;
        QTime time;
        bool active;
    } cases[] = {{monday, QTime(9, 0, 59), false},
                 {monday, QTime(9, 1), true},
                 {monday, QTime(16, 59), true},
                 {monday, QTime(17, 0), false},
                 {sunday, QTime(12, 0), false}};
    for (const auto& c : cases)
        EXPECT_EQ(ScheduleRules::isActive(workweek(), QDateTime(c.day, c.time)), c.active)
            << c.time.toString().toStdString();
}

TEST(ScheduleRulesTest, DaysSwitchOnCouplingAndTypedTimes)
{
    // A day added to an unordered list brings the whole result into week order. The next case
    // shows that the rebuilding also drops a name that is no weekday, here "Odd", along with the
    // day being taken out.
    EXPECT_EQ(ScheduleRules::toggleDay({"Friday", "Monday"}, "Tuesday"), (QStringList{"Monday", "Tuesday", "Friday"}));
    EXPECT_EQ(ScheduleRules::toggleDay({"Friday", "Odd", "Monday"}, "Friday"), (QStringList{"Monday"}));

    Schedule empty;
    ScheduleRules::setEnabled(empty, true);
    // Switching on an untouched schedule fills in the working week. Comparing the JSON checks the
    // days, the times and the enabled flag in one go.
    EXPECT_EQ(empty.toJson(), workweek().toJson());
    Schedule kept;
    // A start that is already set keeps the defaults out altogether: the end stays 0 and the days
    // stay empty instead of being filled in around it.
    kept.startTime = 3600;
    ScheduleRules::setEnabled(kept, true);
    EXPECT_EQ(kept.startTime, 3600);
    EXPECT_EQ(kept.endTime, 0);
    EXPECT_TRUE(kept.weekdays.isEmpty());

    // setStart chooses which setter gets the value in to. The start is held at 86280 (23:58) at
    // the latest and the end at 60 (00:01) at the earliest; if the two would meet or cross, the
    // one not being set moves to a minute away. An end of 30000 with a start of 32400, for
    // example, pulls the start to 29940, while a start of 3600 leaves an end of 61200 alone.
    struct Case {
        int64_t start, end;
        bool setStart;
        int64_t to, startAfter, endAfter;
    } cases[] = {
        {32400, 86280, true, 86340, 86280, 86340}, // 23:59 → 23:58, the end follows to 23:59
        {32400, 61200, true, 61200, 61200, 61260}, // start at the end: the end moves a minute on
        {60, 61200, false, 0, 0, 60},              // 00:00 → 00:01, the start moves to 00:00
        {32400, 61200, false, 30000, 29940, 30000},
        {32400, 61200, true, 3600, 3600, 61200},
        // A start from the service past 23:58, pulled back by a new end: the start's own rule
        // runs as well and holds it at 23:58.
        {86400, 86400, false, 86400, 86280, 86400},
    };
    for (const Case& c : cases) {
        Schedule s;
        // The fields are written directly, past the setters, so that a case can begin in a state
        // the setters would not leave behind, such as both times at 86400.
        s.startTime = c.start;
        s.endTime = c.end;
        if (c.setStart)
            ScheduleRules::setStart(s, c.to);
        else
            ScheduleRules::setEnd(s, c.to);
        EXPECT_EQ(s.startTime, c.startAfter) << c.to;
        EXPECT_EQ(s.endTime, c.endAfter) << c.to;
        // Whatever the starting state and the value given, the start ends up strictly before the
        // end.
        EXPECT_LT(s.startTime, s.endTime);
    }

    // On the 12-hour clock the text is read in the period the time had before: 12:15 is 44100 in
    // the afternoon but 900 after midnight. Out-of-range input is held, not refused: 25:10 becomes
    // 23:59 (86340), and in 09:75 only the minutes are cut, giving 09:59 (35940).
    const struct {
        const char* text;
        bool is24h, wasPm;
        int64_t seconds;
    } typed[] = {{"12:15", false, true, 44100},
                 {"12:15", false, false, 900},
                 {"25:10", true, false, 86340},
                 {"09:75", true, false, 35940},
                 {"05:30", false, true, 63000}};
    for (const auto& t : typed) EXPECT_EQ(ScheduleRules::typedTime(t.text, t.is24h, t.wasPm), t.seconds) << t.text;
    // The period chosen decides, with 12 as the first hour of each half: 12:30 PM is 12.5 hours,
    // 45000, and 12:30 AM is half an hour, 1800.
    EXPECT_EQ(ScheduleRules::periodTime("12:30", true), 45000);
    EXPECT_EQ(ScheduleRules::periodTime("12:30", false), 1800);
}

namespace {

class SchedulePageTests : public ProfileSupport::ProfileFixture {
protected:
    // An empty schedule's page, opened on the 12-hour clock (the test sets the clock back).
    std::shared_ptr<SchedulePage> openOnTwelveHourClock()
    {
        // The provider is global, so a test that opens its page this way has to set it back to
        // nullptr as its last step, or later tests would run on this clock. It is set before the
        // page is made, so the page comes up with 12-hour fields.
        TallikUtils::DateTimeUtils::setSettingsProvider([] {
            TallikUtils::SystemClockSettings s;
            s.is24Hour = false;
            return s;
        });
        auto page = std::make_shared<SchedulePage>(
            ctx(), [](const Schedule&) {}, Schedule());
        openAbove(page);
        return page;
    }
};

} // namespace

TEST_F(SchedulePageTests, ApplyHandsTheEditedCopyBackAndBackDropsIt)
{
    std::vector<Schedule> handed;
    auto page = std::make_shared<SchedulePage>(
        ctx(), [&](const Schedule& s) { handed.push_back(s); }, Schedule());
    openAbove(page);
    EXPECT_FALSE(find("privacy.schedule.from"));
    page->setEnabled(true);
    settle();
    ASSERT_TRUE(find("privacy.schedule.from"));
    ASSERT_TRUE(find("privacy.schedule.day.Monday"));
    ASSERT_TRUE(find("privacy.schedule.apply"));
    // The sixth day beside the default Monday to Friday; the count of the handed schedule is
    // checked against it below.
    page->toggleDay("Saturday");
    // 23:59 is held at 23:58, and the end, until now 17:00, is pushed to 23:59.
    page->setStart(86340);
    EXPECT_EQ(page->schedule().startTime, 86280);
    EXPECT_EQ(page->schedule().endTime, 86340);
    for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
    grab(window.get(), "privacy-schedule");

    // A typed time takes effect two seconds after the last key, through the same coupling.
    auto* to = find<QLineEdit>("privacy.schedule.to");
    ASSERT_TRUE(to);
    // This test sets no settings provider, so it takes the clock as it finds it and expects the
    // result that belongs to it.
    const bool is24h = TallikUtils::DateTimeUtils::is24H();
    to->selectAll();
    // Only digits are typed; the field puts in the colon itself.
    QTest::keyClicks(to, "0000");
    // One millisecond short of the pause nothing may have changed; the next millisecond takes the
    // time. The test clock is moved by hand, so no real waiting is involved.
    clock().advance(SchedulePage::kPauseMs - 1);
    EXPECT_EQ(page->schedule().endTime, 86340);
    clock().advance(1);
    settle();
    EXPECT_EQ(page->schedule().endTime, is24h ? 60 : 43200); // 00:00 is never an end; 12:00 shown as PM
    // The start stood at 23:58, later than the new end, and so had to be pulled back with it: to 0
    // for an end of 60, or to 43140 for an end of 43200.
    EXPECT_LT(page->schedule().startTime, page->schedule().endTime);

    page->apply();
    settle();
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_TRUE(handed[0].enabled);
    EXPECT_EQ(handed[0].weekdays.size(), 6);
    EXPECT_EQ(area->pages().size(), 1u);

    // A page on a schedule that is already on has nothing to store until it is edited, hence no
    // apply at first. The day toggled next is an edit, but Back does not call the callback, so the
    // count of handed schedules stays at 1.
    auto second = std::make_shared<SchedulePage>(
        ctx(), [&](const Schedule& s) { handed.push_back(s); }, workweek());
    area->pushPage(second);
    settle();
    EXPECT_FALSE(find("privacy.schedule.apply"));
    second->toggleDay("Monday");
    second->onBack();
    settle();
    EXPECT_EQ(handed.size(), 1u);
}

TEST_F(SchedulePageTests, ThePrivacyPageShowsThePanelOnlyWhileTheScheduleIsOnAndTakesTheAppliedSchedule)
{
    useTestApi();
    auto page = std::make_shared<Tallik::Privacy::AccessControlPage>(ctx(), 42);
    openAbove(page);
    // The load is the latest request once the page is open. The days arrive out of week order on
    // purpose: the panel's line must show them as the service sent them.
    http().sent.back()->answer(200, R"({"retcode":0,"access_control_lists":[],"summary":{},)"
                                    R"("schedule":{"enabled":true,"start_time":32400,"end_time":61200,)"
                                    R"("timezone":"","weekdays":["Friday","Monday"]},"join_policy":"auto"})");
    settle();
    ASSERT_TRUE(find("privacy.schedule"));
    auto* line = find<QLabel>("privacy.schedule.line");
    ASSERT_TRUE(line);
    // Only the days and the gap after them are compared, because the times that follow are written
    // differently on the two clocks.
    EXPECT_TRUE(line->text().startsWith("Fri, Mon   ")) << line->text().toStdString();
    for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
    grab(window.get(), "privacy-access-schedule");
    page->openRow("Schedule");
    // A plain pointer to a page that the area owns. Applying closes that page, so the pointer is
    // not to be used after apply().
    auto* schedule = dynamic_cast<SchedulePage*>(area->currentPage().get());
    ASSERT_TRUE(schedule);
    schedule->setEnabled(false);
    schedule->apply();
    settle();
    EXPECT_FALSE(find("privacy.schedule"));
    // Applying on the schedule page only changes the privacy page's config; that page now has a
    // change of its own to store.
    EXPECT_TRUE(page->changed());
    EXPECT_FALSE(page->config()->schedule.enabled);
}

// The schedule page edits the privacy page's schedule: Back keeps what was changed there, and a
// day selected and deselected again is a change (its list of days was replaced).
TEST_F(SchedulePageTests, BackKeepsTheEditsInThePrivacyPagesScheduleAndAReplacedDayListIsAChange)
{
    useTestApi();
    auto page = std::make_shared<Tallik::Privacy::AccessControlPage>(ctx(), 42);
    openAbove(page);
    http().sent.back()->answer(200, R"({"retcode":0,"access_control_lists":[],"summary":{},)"
                                    R"("schedule":{"enabled":true,"start_time":32400,"end_time":61200,)"
                                    R"("timezone":"","weekdays":["Friday","Monday"]},"join_policy":"auto"})");
    settle();
    ASSERT_TRUE(find("privacy.schedule"));
    EXPECT_FALSE(page->changed());

    page->openRow("Schedule");
    auto* schedule = dynamic_cast<SchedulePage*>(area->currentPage().get());
    ASSERT_TRUE(schedule);
    EXPECT_FALSE(find("privacy.schedule.apply"));
    schedule->toggleDay("Tuesday");
    // The first tap makes Monday, Tuesday, Friday and the second takes Tuesday out again. The same
    // two days remain as at the start, but in week order instead of Friday, Monday.
    schedule->toggleDay("Tuesday");
    settle();
    EXPECT_EQ(schedule->schedule().weekdays.list(), (QStringList{"Monday", "Friday"}));
    EXPECT_TRUE(schedule->changed());
    EXPECT_TRUE(find("privacy.schedule.apply"));
    schedule->setEnabled(false);
    // Leaves without apply. The switched-off state and the new day list must reach the privacy
    // page all the same, which then offers its own apply.
    schedule->onBack();
    settle();
    ASSERT_EQ(area->currentPage(), page);
    EXPECT_TRUE(page->changed());
    EXPECT_FALSE(page->config()->schedule.enabled);
    EXPECT_EQ(page->config()->schedule.weekdays.list(), (QStringList{"Monday", "Friday"}));
    EXPECT_FALSE(find("privacy.schedule")) << "the panel goes with the schedule switched off";
    EXPECT_TRUE(find("privacy.apply"));
}

TEST_F(SchedulePageTests, TimesTypedIntoBothFieldsWithinTheirPausesAreBothTaken)
{
    for (const bool is24h : {true, false}) {
        SCOPED_TRACE(is24h ? "24-hour clock" : "12-hour clock");
        // Each round sets its own clock before the page is made, so the same keys are tried with
        // and without the AM/PM toggles.
        TallikUtils::DateTimeUtils::setSettingsProvider([is24h] {
            TallikUtils::SystemClockSettings s;
            s.is24Hour = is24h;
            return s;
        });
        auto page = std::make_shared<SchedulePage>(
            ctx(), [](const Schedule&) {}, Schedule());
        openAbove(page);
        page->setEnabled(true); // 09:00 to 17:00
        settle();
        // On the 12-hour clock each time has the kit's AM/PM toggle beside it, on for the afternoon.
        for (const auto& [name, pm] : {std::pair<const char*, bool>{"privacy.schedule.from", false},
                                       std::pair<const char*, bool>{"privacy.schedule.to", true}}) {
            QWidget* field = find(name);
            ASSERT_TRUE(field && field->parentWidget()) << name;
            Tallik::Widgets::Toggle* toggle = nullptr; // the kit's widgets carry no meta-object of their own
            for (QWidget* w : field->parentWidget()->findChildren<QWidget*>())
                if (auto* t = dynamic_cast<Tallik::Widgets::Toggle*>(w)) toggle = t;
            EXPECT_EQ(toggle != nullptr, !is24h) << name;
            if (toggle) EXPECT_EQ(toggle->value(), pm) << name;
        }
        // Selects everything first so that the digits replace the shown time. An ASSERT that fails
        // in here leaves only the lambda, not the test.
        auto type = [this](const char* name, const char* digits) {
            auto* field = find<QLineEdit>(name);
            ASSERT_TRUE(field) << name;
            field->setFocus();
            field->selectAll();
            QTest::keyClicks(field, digits);
        };
        const int64_t start = 8 * 3600 + 30 * 60;                     // 08:30, a morning time
        // The end stood at 17:00, so on the 12-hour clock the typed 09:45 is read as PM: 21 * 3600
        // + 45 * 60 = 78300. On the 24-hour clock it is the morning time, 35100, still after the
        // new start.
        const int64_t end = (is24h ? 9 * 3600 : 21 * 3600) + 45 * 60; // 09:45 typed over a PM time
        type("privacy.schedule.from", "0830");
        // Each field has a pause of its own. With two seconds each, the start is typed at 0 and
        // the end at 1 second; the start is taken at 2 and the end at 3. One pause shared by both
        // would be restarted by the second typing, and the start would not be taken on time.
        clock().advance(SchedulePage::kPauseMs / 2);
        type("privacy.schedule.to", "0945");
        clock().advance(SchedulePage::kPauseMs / 2);
        settle();
        EXPECT_EQ(page->schedule().startTime, start) << "the start's own pause ended";
        EXPECT_EQ(page->schedule().endTime, 17 * 3600) << "the end's pause still runs";
        auto* to = find<QLineEdit>("privacy.schedule.to");
        ASSERT_TRUE(to);
        EXPECT_EQ(to->text(), "09:45") << "a redraw keeps the text still to take";
        clock().advance(SchedulePage::kPauseMs / 2);
        settle();
        EXPECT_EQ(page->schedule().endTime, end);
        EXPECT_EQ(page->schedule().startTime, start);
        // Closes this round's page, so that the next round's lookups by name find the fields of
        // its own page.
        area->popPage();
        settle();
    }
    TallikUtils::DateTimeUtils::setSettingsProvider(nullptr);
}

TEST_F(SchedulePageTests, ATappedDayBlendsToItsNewColourOverNearlyHalfASecond)
{
    auto page = std::make_shared<SchedulePage>(
        ctx(), [](const Schedule&) {}, Schedule());
    openAbove(page);
    page->setEnabled(true); // Monday to Friday
    settle();
    QWidget* saturday = find("privacy.schedule.day.Saturday");
    ASSERT_TRUE(saturday);
    // A day that is merely shown stands in its colour; the blend is made only when its state
    // changes.
    EXPECT_FALSE(saturday->findChild<QVariantAnimation*>("privacy.schedule.dayBlend"));
    QTest::mouseClick(saturday, Qt::LeftButton);
    settle();
    saturday = find("privacy.schedule.day.Saturday");
    ASSERT_TRUE(saturday);
    auto* blend = saturday->findChild<QVariantAnimation*>("privacy.schedule.dayBlend");
    ASSERT_TRUE(blend) << "the tapped day changes colour in an animation";
    EXPECT_EQ(blend->duration(), 450);
    // Saturday goes from not selected to selected, so the colour runs from the grey fill to the
    // accent; a day being deselected is the other way round.
    EXPECT_EQ(blend->startValue().value<QColor>(), QColor::fromRgba(Tallik::Widgets::KitColors::lightGreyFill));
    EXPECT_EQ(blend->endValue().value<QColor>(), QColor::fromRgba(Tallik::Widgets::KitColors::accent));
    QWidget* monday = find("privacy.schedule.day.Monday");
    ASSERT_TRUE(monday);
    EXPECT_FALSE(monday->findChild<QVariantAnimation*>("privacy.schedule.dayBlend")) << "the others stand";
    grab(window.get(), "privacy-schedule-days");
}

TEST_F(SchedulePageTests, TheDayRowStandsSixteenBetweenRepeatAndTheNote)
{
    auto page = std::make_shared<SchedulePage>(
        ctx(), [](const Schedule&) {}, Schedule());
    openAbove(page);
    page->setEnabled(true);
    settle();
    // Finds a label by how its text begins, and takes visible ones only, so that a hidden label
    // with the same text is not measured.
    auto label = [this](const QString& text) -> QWidget* {
        for (auto* l : window->findChildren<QLabel*>())
            if (l->text().startsWith(text) && l->isVisible()) return l;
        return nullptr;
    };
    // The widgets have different parents, so their own y values cannot be compared; both helpers
    // map to the window first.
    auto topOf = [this](QWidget* w) { return w->mapTo(window.get(), QPoint(0, 0)).y(); };
    auto bottomOf = [this](QWidget* w) { return w->mapTo(window.get(), QPoint(0, w->height())).y(); };
    QWidget* to = find("privacy.schedule.to");
    QWidget* repeat = label("Repeat");
    QWidget* day = find("privacy.schedule.day.Monday");
    QWidget* note = label("During the off hours");
    ASSERT_TRUE(to && repeat && day && note) << bool(to) << bool(repeat) << bool(day) << bool(note);
    // The gap above "Repeat" is measured from the row that holds the time field, as the row may
    // reach lower than the field itself.
    QWidget* toRow = to->parentWidget();
    EXPECT_EQ(topOf(repeat) - bottomOf(toRow), 20);
    EXPECT_EQ(topOf(day) - bottomOf(repeat), 16);
    EXPECT_EQ(topOf(note) - bottomOf(day), 16);
}

// The switch's hint stands above the switch; on the 12-hour clock the AM/PM toggle takes the time
// as the field shows it, typed and not taken yet included, and the pause that ends after the tap
// keeps the period the tap chose.
TEST_F(SchedulePageTests, TheHintStandsAboveTheSwitchAndThePeriodTakesTheTypedTime)
{
    auto page = openOnTwelveHourClock();
    page->setEnabled(true); // 09:00 to 17:00
    settle();
    QWidget* row = find("privacy.schedule.switch");
    ASSERT_TRUE(row);
    QLabel* hint = nullptr;
    for (auto* l : row->findChildren<QLabel*>())
        if (l->text() == "Set a schedule to reduce notifications during your off hours") hint = l;
    Tallik::Widgets::TallikSwitch* knob = nullptr;
    for (QWidget* w : row->findChildren<QWidget*>())
        if (auto* t = dynamic_cast<Tallik::Widgets::TallikSwitch*>(w)) knob = t;
    ASSERT_TRUE(hint && knob);
    EXPECT_LT(hint->mapTo(row, QPoint(0, hint->height())).y(), knob->mapTo(row, QPoint(0, 0)).y());

    auto* from = find<QLineEdit>("privacy.schedule.from");
    ASSERT_TRUE(from);
    Tallik::Widgets::Toggle* period = nullptr;
    for (QWidget* w : from->parentWidget()->findChildren<QWidget*>())
        if (auto* t = dynamic_cast<Tallik::Widgets::Toggle*>(w)) period = t;
    ASSERT_TRUE(period);
    from->setFocus();
    from->selectAll();
    QTest::keyClicks(from, "0530");
    // The tap does not wait for the pause: it takes 05:30 from the field at once and reads it as
    // PM, 63000. The pause is still running, and when it ends it must not turn the time back to
    // the morning.
    QTest::mouseClick(period, Qt::LeftButton); // PM, within the pause
    settle();
    EXPECT_EQ(page->schedule().startTime, 17 * 3600 + 30 * 60);
    // The pause then takes the typed 05:30 in the period the time has now, PM.
    clock().advance(SchedulePage::kPauseMs);
    settle();
    EXPECT_EQ(page->schedule().startTime, 17 * 3600 + 30 * 60);
    TallikUtils::DateTimeUtils::setSettingsProvider(nullptr);
}

// A change redraws the page in place: the field typed into keeps the keys once its time is taken,
// and the switch, the AM/PM toggles and the days are the same widgets, sliding and blending.
TEST_F(SchedulePageTests, ATakenTimeKeepsTheFieldsFocusAndTheControlsStayTheSameWidgets)
{
    auto page = openOnTwelveHourClock();
    // hasFocus() is true only in the active window, so without this the focus checks below would
    // fail whatever the page does.
    QApplication::setActiveWindow(window.get());
    QWidget* row = find("privacy.schedule.switch");
    ASSERT_TRUE(row);
    // Held as a QPointer, like the field, the day and the toggle further down: each would become
    // null if a redraw replaced its widget instead of updating it.
    QPointer<Tallik::Widgets::TallikSwitch> knob;
    for (QWidget* w : row->findChildren<QWidget*>())
        if (auto* t = dynamic_cast<Tallik::Widgets::TallikSwitch*>(w)) knob = t;
    ASSERT_TRUE(knob);
    QTest::mouseClick(knob, Qt::LeftButton, {}, knob->rect().center());
    settle();
    ASSERT_TRUE(knob) << "the switch stays";
    EXPECT_TRUE(knob->value()) << "and slides on";
    EXPECT_EQ(page->schedule().startTime, 32400);

    QPointer<QLineEdit> to = find<QLineEdit>("privacy.schedule.to");
    QPointer<QWidget> monday = find("privacy.schedule.day.Monday");
    ASSERT_TRUE(to && monday);
    QPointer<Tallik::Widgets::Toggle> period;
    for (QWidget* w : to->parentWidget()->findChildren<QWidget*>())
        if (auto* t = dynamic_cast<Tallik::Widgets::Toggle*>(w)) period = t;
    ASSERT_TRUE(period);
    EXPECT_TRUE(period->value()) << "17:00 is PM";
    to->setFocus();
    ASSERT_TRUE(to->hasFocus());
    to->selectAll();
    // The period was PM before the typing, so 08:30 is read as 20:30, or 73800.
    QTest::keyClicks(to, "0830"); // 08:30 PM
    ASSERT_TRUE(to->hasFocus());
    clock().advance(SchedulePage::kPauseMs);
    settle();
    EXPECT_EQ(page->schedule().endTime, 20 * 3600 + 30 * 60);
    ASSERT_TRUE(to) << "the field stays";
    EXPECT_TRUE(to->hasFocus()) << "and keeps the keys";
    to->selectAll();
    // These keys are sent without setting the focus again, and they are read as PM like the first
    // ones: 21:15, or 76500.
    QTest::keyClicks(to, "0915");
    EXPECT_EQ(to->text(), "09:15") << "the next keys go to the same field";
    clock().advance(SchedulePage::kPauseMs);
    settle();
    EXPECT_EQ(page->schedule().endTime, 21 * 3600 + 15 * 60);

    // In the morning the end becomes 09:15, or 33300, which is still after the start at 32400, so
    // the start has no need to move.
    QTest::mouseClick(period, Qt::LeftButton, {}, period->rect().center()); // AM
    settle();
    ASSERT_TRUE(period) << "the toggle stays";
    EXPECT_FALSE(period->value());
    QTest::mouseClick(monday, Qt::LeftButton);
    settle();
    ASSERT_TRUE(monday) << "the day stays and blends";
    EXPECT_TRUE(monday->findChild<QVariantAnimation*>("privacy.schedule.dayBlend"));
    // Monday was among the default days, so this tap takes it out.
    EXPECT_FALSE(page->schedule().weekdays.contains("Monday"));
    EXPECT_TRUE(find("privacy.schedule.apply"));

    QTest::mouseClick(knob, Qt::LeftButton, {}, knob->rect().center());
    settle();
    ASSERT_TRUE(knob);
    EXPECT_FALSE(knob->value());
    EXPECT_FALSE(find("privacy.schedule.from")) << "the times go with the schedule switched off";
    grab(window.get(), "privacy-schedule-off-in-place");
    TallikUtils::DateTimeUtils::setSettingsProvider(nullptr);
}

// The start's pause ending while the end field is being typed in rewrites the start and leaves the
// end field, which shows the same text, as it is: its focus, cursor and selection stay.
TEST_F(SchedulePageTests, TheOtherFieldsTakenTimeLeavesTheCursorAndSelectionOfTheFieldTypedIn)
{
    auto page = openOnTwelveHourClock();
    QApplication::setActiveWindow(window.get());
    page->setEnabled(true); // 09:00 to 17:00
    settle();
    auto* from = find<QLineEdit>("privacy.schedule.from");
    QPointer<QLineEdit> to = find<QLineEdit>("privacy.schedule.to");
    ASSERT_TRUE(from && to);
    from->setFocus();
    from->selectAll();
    QTest::keyClicks(from, "0830");
    clock().advance(SchedulePage::kPauseMs / 2);
    // Moving on to the other field neither takes the start's typed time early nor stops its pause.
    to->setFocus();
    to->selectAll();
    QTest::keyClicks(to, "0945");
    // Selects the two characters from index 3 of "09:45", which leaves the cursor at 5.
    to->setSelection(3, 2); // the minutes
    ASSERT_EQ(to->selectedText(), "45");
    clock().advance(SchedulePage::kPauseMs / 2);
    settle();
    EXPECT_EQ(page->schedule().startTime, 8 * 3600 + 30 * 60) << "the start's pause ended";
    EXPECT_EQ(from->text(), "08:30");
    ASSERT_TRUE(to);
    EXPECT_TRUE(to->hasFocus());
    EXPECT_EQ(to->text(), "09:45");
    // The telling check: setting the text again, even to the same 09:45, would drop the selection,
    // while the cursor would stand at 5 in either case.
    EXPECT_EQ(to->selectedText(), "45");
    EXPECT_EQ(to->cursorPosition(), 5);
    grab(window.get(), "privacy-schedule-typing-kept");
    // The end was typed half a pause after the start, so its own pause has exactly this half left.
    clock().advance(SchedulePage::kPauseMs / 2);
    settle();
    EXPECT_EQ(page->schedule().endTime, 21 * 3600 + 45 * 60) << "the end's own pause takes the typed time";
    TallikUtils::DateTimeUtils::setSettingsProvider(nullptr);
}
