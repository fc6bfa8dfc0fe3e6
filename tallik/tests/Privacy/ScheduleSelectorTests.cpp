// The schedule page's two controls on their own: the time field's state (the time held to one day,
// the field text and period it gives, the pause of a typed time, the AM/PM choice) and the day row
// (a tap hands a new list in week order; the buttons stand Sunday to Saturday).
#include "Profile/ProfileFixture.h"
#include "Tallik/Privacy/TimeSelector.h"
#include "Tallik/Privacy/TimeSelectorState.h"
#include "Tallik/Privacy/WeekdaySelector.h"
#include "Tallik/Widgets/Controls/Toggle.h"

#include <QLineEdit>

using Tallik::Privacy::TimeSelector;
using Tallik::Privacy::TimeSelectorState;
using Tallik::Privacy::WeekdaySelector;

namespace {

class ScheduleSelectorTests : public ProfileSupport::ProfileFixture {};

Tallik::Widgets::Toggle* periodToggle(QWidget* selector)
{
    for (QWidget* w : selector->findChildren<QWidget*>())
        if (auto* t = dynamic_cast<Tallik::Widgets::Toggle*>(w)) return t;
    return nullptr;
}

} // namespace

TEST_F(ScheduleSelectorTests, SetCurrentSecondsHoldsTheTimeToOneDayRewritesTheFieldAndHandsItOn)
{
    const struct {
        int64_t set, stored;
        bool pm;
        const char *text24, *text12;
    } cases[] = {
        {-60, 0, false, "00:00", "12:00"},       {0, 0, false, "00:00", "12:00"},
        {43140, 43140, false, "11:59", "11:59"}, {43199, 43199, false, "11:59", "11:59"},
        {43200, 43200, true, "12:00", "12:00"},  {46800, 46800, true, "13:00", "01:00"},
        {86340, 86340, true, "23:59", "11:59"},  {86400, 86400, true, "24:00", "12:00"},
        {90000, 86400, true, "24:00", "12:00"},
    };
    for (const bool is24h : {true, false}) {
        std::vector<int64_t> handed;
        auto state = std::make_shared<TimeSelectorState>(ctx(), is24h, [&](int64_t s) { handed.push_back(s); });
        EXPECT_EQ(state->currentSeconds(), 0) << "0 until first shown";
        TimeSelector selector(state, 32400, "field");
        EXPECT_EQ(state->currentSeconds(), 32400);
        EXPECT_EQ(selector.field()->text(), "09:00");
        EXPECT_EQ(periodToggle(&selector) != nullptr, !is24h);
        EXPECT_TRUE(handed.empty()) << "showing is no change";
        for (const auto& c : cases) {
            state->setCurrentSeconds(c.set);
            EXPECT_EQ(state->currentSeconds(), c.stored) << c.set;
            EXPECT_EQ(state->isPm(), c.pm) << c.set;
            EXPECT_EQ(selector.field()->text(), is24h ? c.text24 : c.text12) << c.set;
            ASSERT_FALSE(handed.empty());
            EXPECT_EQ(handed.back(), c.stored) << c.set;
        }
        EXPECT_EQ(handed.size(), std::size(cases));
    }
}

// A typed time waits for the pause after the last change and is read in the period shown before;
// the AM/PM toggle reads the field's text in the period chosen at once.
TEST_F(ScheduleSelectorTests, ATypedTimeIsTakenOncePausedAndThePeriodAtOnce)
{
    std::vector<int64_t> handed;
    auto state = std::make_shared<TimeSelectorState>(ctx(), false, [&](int64_t s) { handed.push_back(s); });
    TimeSelector selector(state, 50400, "field"); // 02:00 PM
    state->handleTimeChanged("12:00");
    clock().advance(TimeSelectorState::kPauseMs / 2);
    state->handleTimeChanged("12:15"); // restarts the pause
    clock().advance(TimeSelectorState::kPauseMs - 1);
    EXPECT_TRUE(handed.empty());
    EXPECT_EQ(state->text(), "12:15") << "the typed text waits";
    clock().advance(1);
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0], 44100); // 12:15 PM
    clock().advance(TimeSelectorState::kPauseMs);
    EXPECT_EQ(handed.size(), 1u) << "one pause, one time";

    state->setCurrentSeconds(1800); // 12:30 AM
    selector.field()->setText("12:30");
    state->handlePeriodChanged(true);
    EXPECT_EQ(state->currentSeconds(), 45000);
    state->handlePeriodChanged(false);
    EXPECT_EQ(state->currentSeconds(), 1800);
    EXPECT_EQ(handed.back(), 1800);

    // A pause that would end after the state is gone does nothing.
    state->handleTimeChanged("09:00");
    const size_t before = handed.size();
    state.reset();
    clock().advance(TimeSelectorState::kPauseMs);
    EXPECT_EQ(handed.size(), before);
}

// An AM/PM choice while a typed time waits rewrites the field with the time chosen, and the pause
// then takes that text, not the one typed.
TEST_F(ScheduleSelectorTests, APeriodChosenDuringThePauseRewritesTheTextThePauseTakes)
{
    std::vector<int64_t> handed;
    auto state = std::make_shared<TimeSelectorState>(ctx(), false, [&](int64_t s) { handed.push_back(s); });
    TimeSelector selector(state, 50400, "field"); // 02:00 PM
    selector.field()->setText("13:30");
    state->handleTimeChanged("13:30");
    state->handlePeriodChanged(false); // 13 is no hour of a period: 13:30 as it stands
    EXPECT_EQ(state->currentSeconds(), 48600);
    EXPECT_EQ(selector.field()->text(), "01:30");
    EXPECT_EQ(state->text(), "01:30");
    clock().advance(TimeSelectorState::kPauseMs);
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_EQ(handed.back(), 48600) << "01:30 read in the period of 13:30 (PM)";
    EXPECT_EQ(selector.field()->text(), "01:30");
}

TEST_F(ScheduleSelectorTests, ATapHandsANewListInWeekOrderAndTheButtonsStandSundayToSaturday)
{
    const struct {
        QStringList days;
        const char* tap;
        QStringList result;
    } cases[] = {
        {{"Friday", "Monday"}, "Tuesday", {"Monday", "Tuesday", "Friday"}},
        {{"Friday", "Monday"}, "Friday", {"Monday"}},
        {{}, "Sunday", {"Sunday"}},
        {{"Odd", "Saturday"}, "Saturday", {}},
        {{"Monday", "Monday"}, "Monday", {"Monday"}}, // the first of the two goes
    };
    for (const auto& c : cases) {
        std::vector<QStringList> handed;
        WeekdaySelector row(c.days, [&](const QStringList& days) { handed.push_back(days); });
        row.tapDay(c.tap);
        ASSERT_EQ(handed.size(), 1u) << c.tap;
        EXPECT_EQ(handed[0], c.result) << c.tap;
        EXPECT_EQ(row.days(), c.days) << "the row's own list stays";
    }

    std::vector<QStringList> handed;
    auto* row = new WeekdaySelector({"Monday"}, [&](const QStringList& days) { handed.push_back(days); });
    window->layout()->addWidget(row);
    window->show();
    settle();
    int x = -1;
    for (const char* day : {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"}) {
        QWidget* button = row->findChild<QWidget*>(QString("privacy.schedule.day.") + day);
        ASSERT_TRUE(button) << day;
        EXPECT_EQ(button->size(), QSize(52, 40));
        EXPECT_GT(button->x(), x) << day;
        x = button->x();
    }
    QTest::mouseClick(row->findChild<QWidget*>("privacy.schedule.day.Sunday"), Qt::LeftButton);
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0], (QStringList{"Sunday", "Monday"}));
}
