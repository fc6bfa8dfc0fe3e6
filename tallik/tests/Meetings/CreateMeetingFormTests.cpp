#include "Tallik/Widgets/Layout/ChildLookup.h"
#include "Tallik/Meetings/CreateMeetingForm.h"
#include "Tallik/Widgets/Controls/CheckBox.h"
#include "Tallik/Widgets/Controls/ComboBox.h"
#include "Tallik/Widgets/Controls/OvalLink.h"
#include "Tallik/Widgets/Controls/RadioBox.h"
#include "UiSupport/UiFixture.h"
#include "TallikUtils/DateTimeUtils.h"
#include "TestSupport/TestPaths.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

using namespace Tallik::Meetings;

namespace {
class CreateMeetingFormTest : public UiSupport::UiFixture {};
} // namespace

TEST_F(CreateMeetingFormTest, AMeetingOnTheLastFridayRepeatsWithCode5AndKeepsTheDays)
{
    std::vector<TKD::Zaz::ZazCreateMeetingInfo> created;
    CreateMeetingForm form(ctx(), [&](const TKD::Zaz::ZazCreateMeetingInfo& i) { created.push_back(i); });
    onWhite(form);
    form.resize(600, 560);
    form.show();
    auto* cont = form.findChild<QWidget*>("groupPrimary.Continue");
    ASSERT_TRUE(cont);
    // The kit's rounded solid button, faded and inert while there is no title.
    auto* pill = dynamic_cast<Tallik::Widgets::OvalLink*>(cont);
    ASSERT_TRUE(pill);
    EXPECT_TRUE(pill->disabled());
    QTest::mouseClick(cont, Qt::LeftButton);
    EXPECT_TRUE(created.empty()); // no title yet

    form.setTitle("Monthly review");
    const QDateTime lastFriday(QDate(2026, 5, 29), QTime(10, 0));
    form.repeat().enabled = true;
    form.repeat().mode = MeetingRepeat::everyMonth;
    form.setStart(lastFriday);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_TRUE(form.findChild<QWidget*>("meetingMonthly.Last_Fri"));
    // The two select boxes: bordered, 44 high, with their icons; the time in the system's format.
    for (const char* box : {"meetingDateSelect", "meetingTimeSelect"}) {
        auto* b = form.findChild<QWidget*>(box);
        ASSERT_TRUE(b) << box;
        EXPECT_EQ(b->height(), 44) << box;
        EXPECT_TRUE(b->findChild<QWidget*>(QString(box) + "Icon")) << box;
    }
    auto* shownTime = form.findChild<QLabel*>("meetingTimeText");
    ASSERT_TRUE(shownTime);
    EXPECT_EQ(shownTime->text(), TallikUtils::DateTimeUtils::formatTime(lastFriday));
    // The description takes several lines, four in view.
    auto* description = form.findChild<QPlainTextEdit*>("meetingDescription");
    ASSERT_TRUE(description);
    description->setFocus();
    QTest::keyClicks(description, "Agenda");
    QTest::keyClick(description, Qt::Key_Return);
    QTest::keyClicks(description, "Numbers");
    EXPECT_EQ(form.info().description, "Agenda\nNumbers");
    const int lines = CreateMeetingForm::kDescriptionLines * QFontMetrics(description->font()).lineSpacing();
    EXPECT_GE(description->height(), lines);
    EXPECT_FALSE(form.findChild<QWidget*>("meetingMonthly.Fourth_Fri"));
    QDir().mkpath(QString(TK_BINARY_DIR) + "/grabs");
    EXPECT_TRUE(form.grab().save(QString(TK_BINARY_DIR) + "/grabs/create-meeting.png"));
    cont = form.findChild<QWidget*>("groupPrimary.Continue");
    ASSERT_TRUE(cont);
    ASSERT_TRUE(dynamic_cast<Tallik::Widgets::OvalLink*>(cont));
    EXPECT_FALSE(static_cast<Tallik::Widgets::OvalLink*>(cont)->disabled());
    QTest::mouseClick(cont, Qt::LeftButton);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].title, "Monthly review");
    EXPECT_EQ(created[0].repeatKind, 5u);
    EXPECT_EQ(created[0].repeatDays, 62u);
    EXPECT_EQ(created[0].startTime, uint32_t(lastFriday.toSecsSinceEpoch()));

    // The day option turns the rule into code 3.
    auto* day = form.findChild<QWidget*>("meetingMonthly.On_day_29th");
    ASSERT_TRUE(day);
    QTest::mouseClick(day, Qt::LeftButton);
    EXPECT_EQ(form.info().repeatKind, 3u);
}

TEST_F(CreateMeetingFormTest, KeysThatComeWhileTheFormRebuildsReachTheFieldThePersonTypesIn)
{
    CreateMeetingForm form(ctx(), nullptr);
    form.withAttendees();
    onWhite(form);
    form.resize(600, 560);
    form.show();
    QApplication::setActiveWindow(&form);
    QCoreApplication::processEvents();
    // Keys go where the focus is; those queued behind a rebuild come before the event loop turns.
    const auto type = [](const char* keys) {
        for (const char* k = keys; *k; ++k) QTest::keyClick(static_cast<QWidget*>(nullptr), *k);
    };

    auto* title = form.findChild<QLineEdit*>("meetingTitle");
    ASSERT_TRUE(title);
    title->setFocus();
    type("Retro"); // the first letter enables Continue
    EXPECT_EQ(form.info().title, "Retro");

    auto* field = form.findChild<QLineEdit*>("pickerField");
    ASSERT_TRUE(field);
    field->setFocus();
    type("Ev");
    form.setStart(form.start().addDays(1)); // as the date picker's choice does
    type("e");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    field = form.findChild<QLineEdit*>("pickerField");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), "Eve");
    EXPECT_EQ(QApplication::focusWidget(), field);
    EXPECT_EQ(form.info().title, "Retro");
}

// Tab goes through the form in the order a person reads it, also after the date, time and repeat
// rule were rebuilt below the fields that stay.
TEST_F(CreateMeetingFormTest, TabFollowsTheScreensOrderFromTheTitleToTheDescription)
{
    CreateMeetingForm form(ctx(), nullptr);
    form.withAttendees();
    form.repeat().enabled = true;
    form.setStart(QDateTime(QDate(2026, 5, 29), QTime(10, 0)));
    onWhite(form);
    form.resize(600, 700);
    form.show();
    QApplication::setActiveWindow(&form);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    auto* title = form.findChild<QLineEdit*>("meetingTitle");
    ASSERT_TRUE(title);
    title->setFocus();
    QStringList visited{QApplication::focusWidget()->objectName()};
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(visited, (QStringList{"meetingTitle", "meetingDateBox", "meetingTime", "meetingRepeatMode", "pickerField",
                                    "meetingDescription"}));
}

// "Repeat this event" and the mode's combo box stay as the rule changes under them: the box flips in
// place, the combo box hides while nothing repeats and keeps the focus while the rule follows a day
// toggle or another mode.
TEST_F(CreateMeetingFormTest, TheRepeatBoxAndModeStayWhileTheRuleChanges)
{
    CreateMeetingForm form(ctx(), [](const TKD::Zaz::ZazCreateMeetingInfo&) {});
    form.repeat().enabled = true;
    form.repeat().mode = MeetingRepeat::everyDay;
    form.setStart(QDateTime(QDate(2026, 5, 29), QTime(10, 0)));
    onWhite(form);
    form.resize(600, 560);
    form.show();
    QApplication::setActiveWindow(&form);
    const auto settle = [] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    };
    settle();
    QPointer<Tallik::Widgets::CheckBox> box = Tallik::Widgets::childOf<Tallik::Widgets::CheckBox>(&form, "box");
    QPointer<Tallik::Widgets::ComboBox> mode = Tallik::Widgets::childOf<Tallik::Widgets::ComboBox>(&form, "meetingRepeatMode");
    ASSERT_TRUE(box && mode);
    mode->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(mode->hasFocus());
    form.repeat().days ^= 0b10; // as a day toggle does
    form.rebuild();
    settle();
    ASSERT_TRUE(mode) << "the combo box stays";
    EXPECT_TRUE(mode->hasFocus());
    form.repeat().mode = MeetingRepeat::everyWeek;
    form.rebuild();
    settle();
    ASSERT_TRUE(mode);
    EXPECT_TRUE(mode->hasFocus());
    EXPECT_TRUE(form.findChild<QLabel*>("meetingOccurs")) << "the weekly rule's line";
    grab(form, "create-meeting-form-repeat-kept");

    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    settle();
    ASSERT_TRUE(box && mode) << "the box flips in place";
    EXPECT_FALSE(box->value());
    EXPECT_FALSE(mode->isVisibleTo(&form));
    EXPECT_EQ(form.info().repeatKind, 0u);
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    settle();
    ASSERT_TRUE(box && mode);
    EXPECT_TRUE(box->value());
    EXPECT_TRUE(mode->isVisibleTo(&form));
    EXPECT_EQ(form.info().repeatKind, 2u);
}

// Each weekday toggle works on the mask the one before it left, and shows it.
TEST_F(CreateMeetingFormTest, WeekdayTogglesBuildOnEachOther)
{
    CreateMeetingForm form(ctx(), [](const TKD::Zaz::ZazCreateMeetingInfo&) {});
    form.resize(600, 560);
    form.show();
    form.repeat().enabled = true;
    form.repeat().mode = MeetingRepeat::everyDay;
    form.setStart(QDateTime(QDate(2026, 5, 29), QTime(10, 0)));
    const auto click = [&](const char* day) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto* b = form.findChild<QAbstractButton*>(day);
        ASSERT_TRUE(b) << day;
        QTest::mouseClick(b, Qt::LeftButton);
    };
    ASSERT_EQ(form.info().repeatDays, 62u); // Monday to Friday
    click("Mon");
    click("Sat");
    EXPECT_EQ(form.info().repeatDays, 62u ^ 0b10u ^ 0b1000000u);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* mon = form.findChild<QAbstractButton*>("Mon");
    ASSERT_TRUE(mon);
    EXPECT_FALSE(mon->styleSheet().contains("#6897f0", Qt::CaseInsensitive)); // no longer chosen
}

// The rule's parts stay while its choices change: a day toggle shows the new mask on the same
// buttons, a monthly option is marked on the same row, and the weekly line takes another start's
// text; only another kind of rule or other monthly options make the rule anew.
TEST_F(CreateMeetingFormTest, TheRulesPartsStayWhileItsChoicesChange)
{
    CreateMeetingForm form(ctx(), [](const TKD::Zaz::ZazCreateMeetingInfo&) {});
    onWhite(form);
    form.resize(600, 560);
    form.show();
    form.repeat().enabled = true;
    form.repeat().mode = MeetingRepeat::everyDay;
    form.setStart(QDateTime(QDate(2026, 5, 29), QTime(10, 0)));
    const auto settle = [] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    };
    settle();
    const QPointer<QAbstractButton> mon = form.findChild<QAbstractButton*>("Mon");
    const QPointer<QAbstractButton> sat = form.findChild<QAbstractButton*>("Sat");
    ASSERT_TRUE(mon && sat);
    QTest::mouseClick(mon, Qt::LeftButton);
    settle();
    ASSERT_TRUE(mon && sat) << "a toggle made the day buttons anew";
    EXPECT_FALSE(mon->styleSheet().contains("#6897f0", Qt::CaseInsensitive));
    QTest::mouseClick(sat, Qt::LeftButton);
    QTest::mouseClick(mon, Qt::LeftButton);
    settle();
    ASSERT_TRUE(mon && sat);
    EXPECT_EQ(form.info().repeatDays, 62u ^ 0b1000000u);
    EXPECT_TRUE(mon->styleSheet().contains("#6897f0", Qt::CaseInsensitive));
    EXPECT_TRUE(sat->styleSheet().contains("#6897f0", Qt::CaseInsensitive));

    // The last Friday of May: the day option and the last-weekday option.
    form.repeat().mode = MeetingRepeat::everyMonth;
    form.rebuild();
    settle();
    const QPointer<QWidget> byDay = form.findChild<QWidget*>("meetingMonthly.On_day_29th");
    const QPointer<QWidget> last = form.findChild<QWidget*>("meetingMonthly.Last_Fri");
    ASSERT_TRUE(byDay && last);
    EXPECT_EQ(form.info().repeatKind, 5u);
    QTest::mouseClick(byDay, Qt::LeftButton);
    settle();
    ASSERT_TRUE(byDay && last) << "choosing an option made the options anew";
    EXPECT_EQ(form.info().repeatKind, 3u);
    auto* dayMark = Tallik::Widgets::childOf<Tallik::Widgets::RadioBox>(&form, "meetingMonthlyMark.On_day_29th");
    auto* lastMark = Tallik::Widgets::childOf<Tallik::Widgets::RadioBox>(&form, "meetingMonthlyMark.Last_Fri");
    ASSERT_TRUE(dayMark && lastMark);
    EXPECT_TRUE(dayMark->checked());
    EXPECT_FALSE(lastMark->checked());
    grab(form, "create-meeting-form-monthly-in-place");

    form.repeat().mode = MeetingRepeat::everyWeek;
    form.rebuild();
    settle();
    const QPointer<QLabel> occurs = form.findChild<QLabel*>("meetingOccurs");
    ASSERT_TRUE(occurs);
    const QString friday = occurs->text();
    form.setStart(QDateTime(QDate(2026, 6, 2), QTime(10, 0)));
    settle();
    ASSERT_TRUE(occurs) << "another start made the weekly line anew";
    EXPECT_NE(occurs->text(), friday);
    EXPECT_TRUE(occurs->text().contains("Tue"));
}

// The date and time boxes stay while the start, the title or the repeat rule change: a box that
// has the focus keeps it (picking a date from the date box leaves the focus there), and the repeat
// rule is not drawn anew for a change that leaves it as it was.
TEST_F(CreateMeetingFormTest, TheDateAndTimeBoxesKeepTheFocusAsTheStartChanges)
{
    CreateMeetingForm form(ctx(), [](const TKD::Zaz::ZazCreateMeetingInfo&) {});
    form.repeat().enabled = true;
    form.setStart(QDateTime(QDate(2026, 5, 29), QTime(10, 0)));
    onWhite(form);
    form.resize(600, 560);
    form.show();
    QApplication::setActiveWindow(&form);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    const auto settle = [] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    };
    QPointer<QWidget> date = form.findChild<QWidget*>("meetingDateBox");
    QPointer<QWidget> time = form.findChild<QWidget*>("meetingTime");
    QPointer<QWidget> mode = form.findChild<QWidget*>("meetingRepeatMode");
    ASSERT_TRUE(date && time && mode);
    date->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(date->hasFocus());

    form.setStart(QDateTime(QDate(2026, 6, 3), QTime(10, 0))); // as the date picker does
    settle();
    ASSERT_TRUE(date) << "the date box stays";
    EXPECT_TRUE(date->hasFocus());
    auto* dateText = date->findChild<QLabel*>();
    ASSERT_TRUE(dateText);
    EXPECT_EQ(dateText->text(),
              QLocale(QLocale::English).toString(QDate(2026, 6, 3), TallikUtils::DateTimeUtils::fullDateFormatter()));

    mode = form.findChild<QWidget*>("meetingRepeatMode"); // the rule follows the new date
    ASSERT_TRUE(mode);
    form.setTitle("Review"); // the button enables; the rest stays
    settle();
    ASSERT_TRUE(date && time);
    EXPECT_TRUE(mode) << "the repeat rule stays when it shows the same";
    EXPECT_TRUE(date->hasFocus());

    time->setFocus(Qt::TabFocusReason);
    form.setStart(QDateTime(QDate(2026, 6, 3), QTime(11, 30))); // as the time pop-up does when it closes
    settle();
    ASSERT_TRUE(time) << "the time box stays";
    EXPECT_TRUE(time->hasFocus());
    auto* shownTime = form.findChild<QLabel*>("meetingTimeText");
    ASSERT_TRUE(shownTime);
    EXPECT_EQ(shownTime->text(), TallikUtils::DateTimeUtils::formatTime(QDateTime(QDate(2026, 6, 3), QTime(11, 30))));
    EXPECT_EQ(form.info().startTime, uint32_t(QDateTime(QDate(2026, 6, 3), QTime(11, 30)).toSecsSinceEpoch()));
    grab(form, "create-meeting-form-in-place");
}
