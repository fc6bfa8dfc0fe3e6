/*
 * Checks the arithmetic and wording behind meetings through plain static calls and values, with no
 * fixture or window. Several tests walk a table whose rows sit on both sides of a limit, so a
 * shifted limit fails and prints the input that broke. The repeat tests build on one another: the
 * week of the month and the last weekday decide which monthly code and which option texts a date
 * gets. The wheel tests fix the row, click and slot numbers that a time picker works with.
 */
#include "Tallik/Meetings/MeetingRepeat.h"
#include "Tallik/Meetings/MeetingTimeText.h"
#include "Tallik/Meetings/WheelMath.h"

#include <gtest/gtest.h>

using namespace Tallik::Meetings;

TEST(MeetingLogic, ANewMeetingStartsAtTheNextHalfHour)
{
    // Built in UTC so the machine's time zone has no say. 10:00 stays, 10:00:01 goes up to 10:30,
    // and 10:30 stays again.
    const int64_t ten = QDateTime(QDate(2026, 5, 14), QTime(10, 0), Qt::UTC).toMSecsSinceEpoch();
    EXPECT_EQ(MeetingRepeat::initialStartMs(ten), ten);
    EXPECT_EQ(MeetingRepeat::initialStartMs(ten + 1000), ten + 1'800'000);
    EXPECT_EQ(MeetingRepeat::initialStartMs(ten + 1'800'000), ten + 1'800'000);
}

TEST(MeetingLogic, WeekOfMonthAndLastWeekday)
{
    struct Case {
        QDate date;
        // Counted in blocks of seven days from the 1st, not in calendar weeks: the 14th ends block
        // 2, the 22nd to the 28th are block 4, the 29th opens block 5.
        int week;
        // True when seven days later is another month: 22 May leads to the 29th, but 25 May would
        // lead to day 32.
        bool last;
    } cases[] = {
        {QDate(2026, 5, 1), 1, false}, {QDate(2026, 5, 14), 2, false}, {QDate(2026, 5, 22), 4, false},
        {QDate(2026, 5, 25), 4, true}, {QDate(2026, 5, 29), 5, true},  {QDate(2026, 2, 28), 4, true},
        {QDate(2026, 5, 28), 4, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MeetingRepeat::weekOfMonth(c.date), c.week) << c.date.toString().toStdString();
        EXPECT_EQ(MeetingRepeat::isLastWeekday(c.date), c.last) << c.date.toString().toStdString();
    }
}

TEST(MeetingLogic, RepeatCodeFromTheDialogsFieldsAndBack)
{
    const QDate fourthLastMonday(2026, 5, 25), lastFriday(2026, 5, 29), secondThursday(2026, 5, 14);
    struct Case {
        bool enabled;
        int mode;
        // In the monthly mode, byWeekday false gives 3; true gives 4 for a numbered weekday or 5
        // for the last one. 25 May is both the fourth and the last Monday, so there the last flag
        // decides.
        bool byWeekday, last;
        QDate start;
        int code;
    } cases[] = {
        {false, 3, true, true, lastFriday, 0},
        {true, MeetingRepeat::everyDay, true, false, secondThursday, 1},
        {true, MeetingRepeat::everyWeek, true, false, secondThursday, 2},
        {true, MeetingRepeat::biWeekly, true, false, secondThursday, 6},
        {true, MeetingRepeat::everyMonth, false, false, secondThursday, 3},
        {true, MeetingRepeat::everyMonth, true, false, secondThursday, 4},
        {true, MeetingRepeat::everyMonth, true, false, lastFriday, 5}, // a fifth Friday is the last
        {true, MeetingRepeat::everyMonth, true, false, fourthLastMonday, 4},
        {true, MeetingRepeat::everyMonth, true, true, fourthLastMonday, 5},
        {true, MeetingRepeat::everyMonth, true, true, secondThursday, 4}, // last no longer applies
    };
    for (const Case& c : cases) {
        MeetingRepeat r;
        r.enabled = c.enabled;
        r.mode = c.mode;
        r.monthByWeekday = c.byWeekday;
        r.lastWeekday = c.last;
        EXPECT_EQ(r.code(c.start), c.code) << c.start.toString().toStdString() << " mode " << c.mode;
        // The way back uses the same start date, because codes 4 and 5 depend on the date as well
        // as on the fields.
        if (c.code != 0) {
            EXPECT_EQ(MeetingRepeat::fromCode(c.code, 62).code(c.start), c.code);
        }
    }
    EXPECT_EQ(MeetingRepeat{}.days, 62);
}

TEST(MeetingLogic, OccursAndMonthlyOptionTexts)
{
    const QDateTime thu(QDate(2026, 5, 14), QTime(9, 30));
    EXPECT_EQ(MeetingRepeat::occursText(2, thu, "09:30"), "Occurs every Thu at 09:30");
    EXPECT_EQ(MeetingRepeat::occursText(6, thu, "09:30"), "Occurs bi-weekly on Thu at 09:30");
    // A monthly code gets no sentence here; its wording comes from the options below.
    EXPECT_TRUE(MeetingRepeat::occursText(4, thu, "09:30").isEmpty());
    // The 14th is followed by more Thursdays, so no last option appears. The 25th gets both names,
    // while the 29th, a fifth Friday, is offered as the last one alone.
    EXPECT_EQ(MeetingRepeat::monthlyOptions(QDate(2026, 5, 14)), (std::vector<QString>{"On day 14th", "Second Thu"}));
    EXPECT_EQ(MeetingRepeat::monthlyOptions(QDate(2026, 5, 25)),
              (std::vector<QString>{"On day 25th", "Fourth Mon", "Last Mon"}));
    EXPECT_EQ(MeetingRepeat::monthlyOptions(QDate(2026, 5, 29)), (std::vector<QString>{"On day 29th", "Last Fri"}));
}

TEST(MeetingLogic, AttendeeChangesLeaveTheOwnerOutAndKeepTheStaying)
{
    // 7 is just in the first list and goes, 9 is just in the second and comes, 8 is in both and
    // stays. The lists need not be in the same order.
    const auto c = MeetingRepeat::changes({1, 7, 8}, {8, 9, 1}, 1);
    EXPECT_EQ(c.remove, (std::vector<uint64_t>{7}));
    EXPECT_EQ(c.add, (std::vector<uint64_t>{9}));
}

TEST(MeetingLogic, CountdownTextAndItsRefresh)
{
    auto date = [] { return QString("May 14, 10:00"); };
    struct Case {
        // Minutes round up: 3541 s is 59.02 minutes and reads as the full hour, 61 s as 2 minutes.
        // From 60 s down it counts seconds.
        int64_t s;
        const char* text;
    } cases[] = {
        {3601, "May 14, 10:00"}, {3600, "in 1 hour"},       {3541, "in 1 hour"},
        {3540, "in 59 minutes"}, {61, "in 2 minutes"},      {60, "in 60 seconds"},
        {1, "in 1 seconds"},     {0, "Meeting is ongoing"}, {-1, "May 14, 10:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(MeetingTimeText::text(c.s, date), c.text) << c.s;
    // A minute's wait from 3662 s ends at 3602 s, still before the countdown starts at 3600; from
    // 3661 s down the text is refreshed each second.
    EXPECT_EQ(MeetingTimeText::refreshMs(3661), 1000);
    EXPECT_EQ(MeetingTimeText::refreshMs(3662), 60000);
}

TEST(MeetingLogic, WheelMaths)
{
    EXPECT_EQ(WheelMath::wrap(59, 1, 0, 59), 0);
    EXPECT_EQ(WheelMath::wrap(0, -1, 0, 23), 23);
    EXPECT_EQ(WheelMath::wrap(12, 1, 1, 12), 1);
    struct Click {
        // Distance in px outside the band. The step count changes between 4.7 and 4.9 and again 24
        // px further on, one band height; above the band the same distances count negative.
        double below;
        int steps;
    } clicks[] = {{0, 0}, {4.7, 0}, {4.9, 1}, {28.7, 1}, {28.9, 2}, {52.7, 2}};
    const double top = 113, bottom = 137;
    for (const Click& c : clicks) {
        EXPECT_EQ(WheelMath::clickSteps(bottom + c.below, top, bottom), c.steps) << c.below;
        EXPECT_EQ(WheelMath::clickSteps(top - c.below, top, bottom), -c.steps) << c.below;
    }
    EXPECT_EQ(WheelMath::clickSteps(125, top, bottom), 0);
    // Half a 24 px row already counts as a row, and halves round away from zero: -36 is -1.5 rows
    // and gives -2.
    EXPECT_EQ(WheelMath::dragRows(11.9), 0);
    EXPECT_EQ(WheelMath::dragRows(12), 1);
    EXPECT_EQ(WheelMath::dragRows(-36), -2);
    EXPECT_TRUE(WheelMath::isClick(15.9, 2499));
    EXPECT_FALSE(WheelMath::isClick(0, 2500));
    EXPECT_FALSE(WheelMath::isClick(16, 10));
    EXPECT_EQ(WheelMath::wheelHour(14, false), 2);
    EXPECT_EQ(WheelMath::wheelHour(0, false), 12);
    EXPECT_EQ(WheelMath::dayHour(2, 2, false), 14);
    // The second argument is 1 for AM and 2 for PM. Twelve is the special case: 12 PM stays 12 and
    // 12 AM becomes 0.
    EXPECT_EQ(WheelMath::dayHour(12, 2, false), 12);
    EXPECT_EQ(WheelMath::dayHour(12, 1, false), 0);
    EXPECT_EQ(WheelMath::dayHour(17, 1, true), 17);
    EXPECT_EQ(WheelMath::slotIndex(8, 0), 0);
    // Slots are half hours from 8:00, so 17:00 is (17 - 8) * 2 = 18. 18:30, 7:30 and 9:15 below
    // have no slot.
    EXPECT_EQ(WheelMath::slotIndex(17, 0), 18);
    EXPECT_EQ(WheelMath::slotScroll(18), 14 * 36);
    EXPECT_EQ(WheelMath::slotScroll(4), 0);
    EXPECT_FALSE(WheelMath::slotIndex(18, 30));
    EXPECT_FALSE(WheelMath::slotIndex(7, 30));
    EXPECT_FALSE(WheelMath::slotIndex(9, 15));
}
