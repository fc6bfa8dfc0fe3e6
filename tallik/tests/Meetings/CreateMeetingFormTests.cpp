#include "Tallik/Meetings/CreateMeetingForm.h"
#include "UiSupport/UiFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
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
    EXPECT_FALSE(form.findChild<QWidget*>("meetingMonthly.Fourth_Fri"));
    QDir().mkpath(TK_BINARY_DIR "/grabs");
    EXPECT_TRUE(form.grab().save(TK_BINARY_DIR "/grabs/create-meeting.png"));
    cont = form.findChild<QWidget*>("groupPrimary.Continue");
    ASSERT_TRUE(cont);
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
