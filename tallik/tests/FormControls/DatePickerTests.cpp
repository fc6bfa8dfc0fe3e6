#include "FormControlsFixture.h"
#include "Tallik/Widgets/Controls/DatePicker.h"
#include "Tallik/Widgets/Controls/RoundLink.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "TallikUtils/DateTimeUtils.h"

#include <QAbstractButton>
#include <QTest>

#include <memory>
#include <vector>

using namespace Tallik::Widgets;
using TallikUtils::DateTimeUtils;
using TallikUtils::SystemClockSettings;

class DatePickerTest : public FormControlsFixture {
protected:
    void weekStartsMonday(bool monday)
    {
        DateTimeUtils::setSettingsProvider([monday] {
            SystemClockSettings s;
            s.weekStartsMonday = monday;
            return s;
        });
    }
    void TearDown() override
    {
        DateTimeUtils::setSettingsProvider(nullptr);
        FormControlsFixture::TearDown();
    }
    std::unique_ptr<DatePicker> picker(const QDate& date)
    {
        auto p = std::make_unique<DatePicker>(ctx(), date, [this](const QDate& d) { chosen.push_back(d); });
        p->show();
        return p;
    }
    static bool grey(const QAbstractButton* b)
    {
        return b->styleSheet().contains(KitColors::css(KitColors::grey), Qt::CaseInsensitive);
    }

    std::vector<QDate> chosen;
};

TEST_F(DatePickerTest, TheGridShowsSixWeeksFromTheWeekStart)
{
    const struct {
        bool monday;
        QDate date;
        QDate topLeft;
        QStringList names;
    } cases[] = {
        // March 2026 starts on a Sunday.
        {false, {2026, 3, 18}, {2026, 3, 1}, {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}},
        {true, {2026, 3, 18}, {2026, 2, 23}, {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}},
        // June 2026 starts on a Monday.
        {true, {2026, 6, 1}, {2026, 6, 1}, {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}},
        {false, {2026, 6, 30}, {2026, 5, 31}, {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString() + (c.monday ? " monday" : " sunday"));
        weekStartsMonday(c.monday);
        auto p = picker(c.date);
        EXPECT_EQ(p->size(), QSize(270, 294));
        EXPECT_EQ(p->weekdayNames(), c.names);
        EXPECT_EQ(p->cellDate(0), c.topLeft);
        EXPECT_EQ(p->cellDate(41), c.topLeft.addDays(41));
        EXPECT_EQ(p->dayButton(0)->text(), QString::number(c.topLeft.day()));
        for (int i = 0; i < DatePicker::kDays; ++i) {
            const QDate d = p->cellDate(i);
            EXPECT_EQ(grey(p->dayButton(i)), d.month() != c.date.month()) << i;
            EXPECT_EQ(p->dayButton(i)->styleSheet().contains(KitColors::css(KitColors::lightAccent)), d == c.date) << i;
        }
    }
}

TEST_F(DatePickerTest, ArrowsChangeOnlyTheShownMonth)
{
    const struct {
        QDate date;
        bool next;
        const char* title;
    } cases[] = {
        {{2026, 1, 15}, false, "December, 2025"},
        {{2026, 12, 15}, true, "January, 2027"},
        {{2026, 1, 31}, true, "February, 2026"}, // not March
        {{2026, 3, 31}, false, "February, 2026"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        auto p = picker(c.date);
        QTest::mouseClick(c.next ? p->nextButton() : p->previousButton(), Qt::LeftButton);
        EXPECT_EQ(p->title(), c.title);
        EXPECT_EQ(p->selected(), c.date);
        EXPECT_TRUE(chosen.empty());
    }
    auto p = picker({2026, 7, 4});
    EXPECT_EQ(p->title(), "July, 2026");
    // The arrows: round links of 28 on light accent, a dark chevron pointing back and forth.
    for (RoundLink* arrow : {p->previousButton(), p->nextButton()}) {
        EXPECT_EQ(arrow->size(), QSize(28, 28));
        EXPECT_EQ(arrow->background(), QColor::fromRgba(KitColors::lightAccent));
    }
    // Along the middle row the chevron's tip is its darkest point off the centre column: on the
    // left for the previous month, on the right for the next.
    auto tipSide = [](RoundLink* arrow) {
        const QImage image = arrow->grab().toImage();
        const int y = image.height() / 2, mid = image.width() / 2;
        int darkest = mid, least = 256;
        for (int x = 0; x < image.width(); ++x) {
            const int v = qGray(image.pixel(x, y));
            if (v < least) least = v, darkest = x;
        }
        EXPECT_LT(least, 160);
        return darkest < mid ? -1 : darkest > mid ? 1 : 0;
    };
    EXPECT_EQ(tipSide(p->previousButton()), -1);
    EXPECT_EQ(tipSide(p->nextButton()), 1);
    grab(*p, "form-datepicker-arrows");
}

TEST_F(DatePickerTest, AClickReportsTheDayAndTheOwnersDateSelectsIt)
{
    weekStartsMonday(false);
    auto p = picker({2026, 3, 18});
    QTest::mouseClick(p->dayButton(40), Qt::LeftButton); // a grey day of April
    ASSERT_EQ(chosen, std::vector<QDate>{QDate(2026, 4, 10)});
    EXPECT_EQ(p->selected(), QDate(2026, 3, 18)); // the picker does not move its own selection
    p->setDate(chosen.back());
    EXPECT_EQ(p->title(), "April, 2026");
    EXPECT_EQ(p->cellDate(0), QDate(2026, 3, 29));
    EXPECT_FALSE(grey(p->dayButton(12))); // the 10th
    EXPECT_TRUE(p->dayButton(12)->styleSheet().contains(KitColors::css(KitColors::lightAccent)));
}

TEST_F(DatePickerTest, TheWeekdaySelectorFlipsTheDaysBitWithSundayAsBitZero)
{
    for (bool monday : {false, true}) {
        SCOPED_TRACE(monday ? "monday first" : "sunday first");
        weekStartsMonday(monday);
        std::vector<int> masks;
        std::unique_ptr<QWidget> row(DatePicker::dayOfWeekSelector(0b0000010, [&](int m) { masks.push_back(m); }));
        row->resize(500, 28);
        row->show();
        const auto buttons = row->findChildren<QAbstractButton*>();
        ASSERT_EQ(buttons.size(), 7);
        EXPECT_EQ(buttons.front()->text(), monday ? "Mon" : "Sun");
        EXPECT_EQ(buttons.back()->text(), monday ? "Sun" : "Sat");
        EXPECT_EQ(buttons.front()->geometry().left(), 0);
        EXPECT_EQ(buttons.back()->geometry().right(), 499);
        auto* sunday = row->findChild<QAbstractButton*>("Sun");
        auto* mondayButton = row->findChild<QAbstractButton*>("Mon");
        QTest::mouseClick(sunday, Qt::LeftButton);
        QTest::mouseClick(mondayButton, Qt::LeftButton);
        EXPECT_EQ(masks, (std::vector<int>{0b0000011, 0b0000000}));
        EXPECT_TRUE(mondayButton->styleSheet().contains(KitColors::css(KitColors::selectionBlue)));
        EXPECT_EQ(mondayButton->size(), QSize(58, 28));
    }
    EXPECT_EQ(DatePicker::dayBit(0), 1);
    EXPECT_EQ(DatePicker::dayBit(7), 1);
    EXPECT_EQ(DatePicker::dayBit(6), 64);
}

TEST_F(DatePickerTest, NumbersAndDayButtonsAreInTheKitsRegularFaceUnderTheNamesLine)
{
    weekStartsMonday(true);
    auto p = picker({2026, 3, 18});
    std::unique_ptr<QWidget> row(DatePicker::dayOfWeekSelector(0b0000010, nullptr));
    row->show();
    const QFont regular = Tallik::Widgets::KitFont::regular(16);
    std::vector<QAbstractButton*> boxes{p->dayButton(0), p->dayButton(17), p->dayButton(41)};
    for (QAbstractButton* b : row->findChildren<QAbstractButton*>()) boxes.push_back(b);
    ASSERT_EQ(boxes.size(), 10u);
    for (QAbstractButton* b : boxes) {
        SCOPED_TRACE(b->objectName().toStdString());
        b->ensurePolished();
        EXPECT_EQ(b->font().family(), regular.family());
        EXPECT_EQ(b->font().pixelSize(), 16);
        EXPECT_EQ(b->font().weight(), QFont::Normal);
    }
    // The weeks start right under the names' 20 px line (after the 46 px header) and take 6 x 36;
    // the 294 px box's spare 12 px stay below the last week.
    const int cellInset = (36 - 24) / 2;
    EXPECT_EQ(p->dayButton(0)->y() - cellInset, 46 + 20);
    EXPECT_EQ(p->dayButton(41)->geometry().bottom() + 1 + cellInset, 46 + 20 + 6 * 36);
    EXPECT_EQ(p->height() - (46 + 20 + 6 * 36), 12);
}

TEST_F(DatePickerTest, DayNamesOfDates)
{
    EXPECT_EQ(DatePicker::dayOfWeekName({2026, 3, 1}), "Sun");
    EXPECT_EQ(DatePicker::dayOfWeekName({2026, 3, 2}), "Mon");
    EXPECT_EQ(DatePicker::dayOfWeekName({2026, 3, 7}), "Sat");
}

TEST_F(DatePickerTest, GalleryGrab)
{
    weekStartsMonday(true);
    auto p = picker({2026, 3, 18});
    onWhite(*p);
    grab(*p, "form-datepicker-march-monday");
    std::unique_ptr<QWidget> row(DatePicker::dayOfWeekSelector(0b0100010, nullptr));
    row->resize(470, 28);
    onWhite(*row);
    row->show();
    grab(*row, "form-weekday-selector");
}
