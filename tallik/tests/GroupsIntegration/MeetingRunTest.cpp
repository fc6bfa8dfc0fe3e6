// Meetings of the real program under Xvfb, signed in to devservice as its demo account (whose
// persona has a number) with Eve, a service user, in its address book: a meeting scheduled from
// the Home tab to repeat on the last Friday of next month's last week is stored with repeat code 5
// and Eve invited, and the invitation lands on the clipboard.
#include "SignInIntegration/SignInSteps.h"

#include "DevService/Chat/Contacts.h"
#include "DevService/Chat/Meetings.h"
#include "DevService/Chat/Module.h"

#include <gtest/gtest.h>

#include <QDate>

#include <algorithm>
#include <string>

using SignInRun::AppRun;

namespace {

std::string probe(const AppRun& run)
{
    return DesktopTest::readFile(run.probeFile());
}

// The text the display's clipboard holds, or empty.
std::string clipboard(const AppRun& run)
{
    const std::string path = run.dir + "/clipboard.txt";
    DesktopTest::Child tool({"/bin/sh", "-c", "/usr/bin/xclip -o -selection clipboard > '" + path + "'"},
                            {"DISPLAY=" + run.display});
    tool.wait();
    return DesktopTest::readFile(path);
}

// Eve, a service user who never signed in, in the demo account's address book; her user id.
uint64_t addEve(AppRun& run)
{
    const int64_t eve = run.webApi->createAccount("+12125550190", "Eve");
    DevService::Chat::User user;
    user.id = static_cast<uint64_t>(eve);
    user.login = "account:" + std::to_string(eve);
    user.firstName = "Eve";
    user.lastName = "Card";
    user.displayName = "Eve Card";
    user.phone = "+12125550190";
    EXPECT_EQ(run.chat->addUser(user, "eve-token"), user.id);
    DevService::Chat::ContactRecord record;
    record.firstName = "Eve";
    record.lastName = "Card";
    record.phones = {"+12125550190"};
    record.userId = user.id;
    run.chat->contacts().put(static_cast<uint64_t>(run.webApi->demoSubscriptionId()), record);
    return user.id;
}

// Meetings are for a persona with a number.
void giveTheAccountANumber(AppRun& run)
{
    run.chat->setUserProfile(static_cast<uint64_t>(run.webApi->demoSubscriptionId()),
                             R"({"phone_numbers":[{"country":"US","e164":"+12125550111","global":"+1 212-555-0111",)"
                             R"("local":"(212) 555-0111","name":"Main"}]})");
}

// The last Friday of the month after today's.
QDate lastFridayOfNextMonth()
{
    const QDate next = QDate::currentDate().addMonths(1);
    QDate d(next.year(), next.month(), next.daysInMonth());
    while (d.dayOfWeek() != Qt::Friday) d = d.addDays(-1);
    return d;
}

} // namespace

TEST(MeetingRun, AMeetingOnTheLastFridayIsStoredWithItsRuleAndAttendeeAndItsInvitationIsCopied)
{
    AppRun run;
    ASSERT_FALSE(run.display.empty());
    const uint64_t eve = addEve(run);
    giveTheAccountANumber(run);
    run.start();
    ASSERT_NO_FATAL_FAILURE(SignInRun::signInByQr(run));

    ASSERT_NO_FATAL_FAILURE(SignInRun::clickWhenShown(run, "mwButton.home"));
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickWhenShown(run, "homeScheduleMeeting"));
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickText(run, "menuText", "Create new scheduled meeting"));
    ASSERT_TRUE(run.waitFor("createMeetingForm")) << probe(run) << run.log();
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickWhenShown(run, "meetingTitle"));
    run.type("Retro");
    ASSERT_TRUE(run.waitForText("meetingTitle", "Retro")) << probe(run);

    // The date: the last Friday of next month.
    const QDate day = lastFridayOfNextMonth();
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickWhenShown(run, "meetingDate"));
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickWhenShown(run, "nextMonth"));
    const std::string cell = "datePickerDay." + day.toString(Qt::ISODate).toStdString();
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickWhenShown(run, cell));
    const std::string shownDay = QLocale(QLocale::English).toString(day, "MMMM d, yyyy").toStdString();
    ASSERT_TRUE(run.waitForText("meetingDate", shownDay)) << probe(run);

    // Repeat every month on the last Friday.
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickText(run, "label", "Repeat this event"));
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickWhenShown(run, "meetingRepeatMode"));
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickText(run, "comboBoxRow", "Every month"));
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickWhenShown(run, "meetingMonthly.Last_Fri"));

    // Eve as the attendee.
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickWhenShown(run, "pickerField"));
    run.type("Eve");
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickText(run, "contactName", "Eve Card"));
    ASSERT_TRUE(run.waitFor("contactChip")) << probe(run);
    run.grab("e2e-meeting-01-schedule");

    ASSERT_NO_FATAL_FAILURE(SignInRun::scrollIntoView(run, "groupPrimary.Continue"));
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickWhenShown(run, "groupPrimary.Continue"));
    // The dialog closes once the meeting is made and Eve invited.
    ASSERT_TRUE(run.waitGone("createMeetingForm")) << probe(run) << run.log();

    std::optional<DevService::Chat::Meeting> stored;
    ASSERT_TRUE(run.waitUntil([&] {
        stored = run.chat->meetings().meeting(1);
        return stored && !stored->attendees.empty();
    })) << run.log();
    EXPECT_EQ(stored->info.textOne, "Retro");
    EXPECT_EQ((stored->info.valueOne >> 8) & 0xFF, 5u) << "repeat code";
    const QDateTime start = QDateTime::fromSecsSinceEpoch(stored->info.numberOne);
    EXPECT_EQ(start.date(), day);
    const bool eveInvited = std::any_of(stored->attendees.begin(), stored->attendees.end(),
                                        [eve](const auto& a) { return a.first == eve; });
    EXPECT_TRUE(eveInvited);

    // The invitation is on the clipboard: its join link and access code.
    std::string copied;
    ASSERT_TRUE(run.waitUntil([&] { return !(copied = clipboard(run)).empty(); }, std::chrono::seconds(20)));
    EXPECT_NE(copied.find("Demo User is inviting you to join Tallik Phone Meeting."), std::string::npos) << copied;
    EXPECT_NE(copied.find(stored->info.textFour), std::string::npos) << copied;
    run.grab("e2e-meeting-02-scheduled");
    run.stop();
}
