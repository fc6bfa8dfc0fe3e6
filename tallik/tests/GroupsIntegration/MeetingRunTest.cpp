// Meetings of the real program under Xvfb, signed in to devservice as its demo account (whose
// persona has a number) with service users in its address book: a meeting scheduled from the Home
// tab to repeat on the last Friday of next month is stored with repeat code 5 and Eve (from the
// book) and Finn (whom the service suggests for his number) invited, and the invitation lands on
// the clipboard; a new-meeting attachment sent in a room invites the room's members.
#include "GroupsIntegration/People.h"
#include "SignInIntegration/SignInSteps.h"

#include "DevService/Chat/Contacts.h"
#include "DevService/Chat/Control.h"
#include "DevService/Chat/Meetings.h"
#include "DevService/Chat/Module.h"
#include "UCP/ChatMessageInfo.h"
#include "UCP/PKT/KVCursor.h"

#include <gtest/gtest.h>

#include <QDate>

#include <algorithm>
#include <string>

using GroupsRun::addPerson;
using GroupsRun::chatUser;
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

uint64_t addEve(AppRun& run)
{
    return addPerson(run, "Eve", "Card", "+12125550190");
}

// A service user in no one's address book; the user's id.
uint64_t addStranger(AppRun& run, const std::string& first, const std::string& last, const std::string& phone)
{
    DevService::Chat::User user;
    user.id = static_cast<uint64_t>(run.webApi->createAccount(phone, first));
    user.login = "account:" + std::to_string(user.id);
    user.firstName = first;
    user.lastName = last;
    user.displayName = first + " " + last;
    user.phone = phone;
    EXPECT_EQ(run.chat->addUser(user, first + "-token"), user.id);
    return user.id;
}

// Meetings are for a persona with a number.
void giveTheAccountANumber(AppRun& run)
{
    run.chat->setUserProfile(static_cast<uint64_t>(run.webApi->demoSubscriptionId()),
                             R"({"phone_numbers":[{"country":"US","e164":"+12125550111","global":"+1 212-555-0111",)"
                             R"("local":"(212) 555-0111","name":"Main"}]})");
}

// The last Friday of the month after from's.
QDate lastFridayOfTheMonthAfter(QDate from)
{
    const QDate next = from.addMonths(1);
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
    const uint64_t finn = addStranger(run, "Finn", "Far", "+12125550191");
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

    // The date: the last Friday of the month after the one the form opens on (its start is the next
    // whole hour, tomorrow late in the evening: the picker opens on that month).
    const auto opened = run.waitFor("meetingDate");
    ASSERT_TRUE(opened) << probe(run);
    const QDate opensOn = QLocale(QLocale::English).toDate(QString::fromStdString(opened->text), "MMMM d, yyyy");
    ASSERT_TRUE(opensOn.isValid()) << opened->text;
    const QDate day = lastFridayOfTheMonthAfter(opensOn);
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

    // The attendees: Eve from the book, found by name, and Finn, outside it, whom the service
    // suggests for his number after the local search found nobody.
    const auto chips = [&] {
        const auto seen = run.controls();
        return std::count_if(seen.begin(), seen.end(), [](const auto& c) { return c.name == "contactChip"; });
    };
    const auto pick = [&](const std::string& typed, const std::string& name) {
        const auto before = chips();
        ASSERT_NO_FATAL_FAILURE(SignInRun::clickWhenShown(run, "pickerField"));
        run.type(typed);
        // The drop-down lists every contact from the click on: a row looked for before the
        // typed text reached the field may be one of those.
        ASSERT_TRUE(run.waitForText("pickerField", typed)) << probe(run);
        // The suggestions may still move as the form settles: a click that missed the row is made again.
        bool picked = false;
        for (int attempt = 0; attempt < 3 && !picked; ++attempt) {
            // Clicked where the row stays over two looks of the probe.
            const bool shown = run.waitUntil([&] { return SignInRun::withText(run, "contactName", name).has_value(); },
                                             std::chrono::seconds(20));
            auto row = shown ? SignInRun::withText(run, "contactName", name) : std::nullopt;
            for (int look = 0; look < 10 && row; ++look) {
                run.waitForChange(std::chrono::milliseconds(300));
                const auto again = SignInRun::withText(run, "contactName", name);
                if (again && again->x == row->x && again->y == row->y) break;
                row = again;
            }
            ASSERT_TRUE(row) << probe(run);
            run.click(*row);
            picked = run.waitUntil([&] { return chips() > before; }, std::chrono::seconds(10));
        }
        ASSERT_TRUE(picked) << probe(run);
    };
    ASSERT_NO_FATAL_FAILURE(pick("Eve", "Eve Card"));
    ASSERT_NO_FATAL_FAILURE(pick("+12125550191", "Finn Far"));
    run.grab("e2e-meeting-01-schedule");
    // The field keeps the focus and its list after a pick; Escape closes the list.
    run.xdotool({"key", "Escape"});
    ASSERT_TRUE(run.waitUntil([&] { return !run.find("suggestions"); }, std::chrono::seconds(10))) << probe(run);

    ASSERT_NO_FATAL_FAILURE(SignInRun::scrollIntoView(run, "groupPrimary.Continue"));
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickWhenShown(run, "groupPrimary.Continue"));
    // The dialog closes once the meeting is made and Eve and Finn invited.
    ASSERT_TRUE(run.waitGone("createMeetingForm")) << probe(run) << run.log();

    std::optional<DevService::Chat::Meeting> stored;
    const auto invited = [&](uint64_t user) {
        return std::any_of(stored->attendees.begin(), stored->attendees.end(),
                           [user](const auto& a) { return a.first == user; });
    };
    ASSERT_TRUE(run.waitUntil([&] {
        stored = run.chat->meetings().meeting(1);
        return stored && invited(eve) && invited(finn);
    })) << run.log();
    EXPECT_EQ(stored->info.textOne, "Retro");
    EXPECT_EQ((stored->info.valueOne >> 8) & 0xFF, 5u) << "repeat code";
    const QDateTime start = QDateTime::fromSecsSinceEpoch(stored->info.numberOne);
    EXPECT_EQ(start.date(), day);

    // The invitation is on the clipboard: its join link and access code.
    std::string copied;
    ASSERT_TRUE(run.waitUntil([&] { return !(copied = clipboard(run)).empty(); }, std::chrono::seconds(20)));
    EXPECT_NE(copied.find("Demo User is inviting you to join Tallik Phone Meeting."), std::string::npos) << copied;
    EXPECT_NE(copied.find(stored->info.textFour), std::string::npos) << copied;
    run.grab("e2e-meeting-02-scheduled");
    run.stop();
}

TEST(MeetingRun, ANewMeetingSentInARoomInvitesTheRoomsMembers)
{
    AppRun run;
    ASSERT_FALSE(run.display.empty());
    const uint64_t eve = addEve(run);
    const uint64_t frank = addPerson(run, "Frank", "Dell", "+12125550191");
    giveTheAccountANumber(run);
    run.start();
    ASSERT_NO_FATAL_FAILURE(SignInRun::signInByQr(run));
    const auto me = chatUser(run);
    ASSERT_TRUE(me) << run.log();
    auto& control = run.chat->control();
    const UCP::ChatID room = control.room(*me, {eve, frank}, "Crew");
    DevService::Chat::Injection opened;
    opened.chat = room;
    opened.sender = eve;
    opened.text = "Room opened";
    control.inject(opened);

    ASSERT_NO_FATAL_FAILURE(SignInRun::clickWhenShown(run, "mwButton.chat"));
    ASSERT_TRUE(run.waitFor("page.chat")) << probe(run);
    std::optional<SignInRun::Control> row;
    ASSERT_TRUE(run.waitUntil([&] {
        for (const auto& c : run.controls())
            if (c.name.rfind("chatsListView.row", 0) == 0 && c.text.find("Crew") != std::string::npos) row = c;
        return row.has_value();
    })) << probe(run);
    run.click(*row);
    ASSERT_TRUE(run.waitForText("chatHeader.title", "Crew")) << probe(run);
    ASSERT_TRUE(run.waitFor("MessageFieldFocusNode")) << probe(run);

    // Add menu → "Meeting request": Poll, Dropbox, Dropbox Sign, then it (16 px padding, rows of 40).
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickWhenShown(run, "MsgEditorAdd"));
    const auto menu = run.waitFor("MsgAddMenu");
    ASSERT_TRUE(menu) << probe(run);
    run.xdotool({"mousemove", std::to_string(menu->x + menu->w / 2), std::to_string(menu->y + 16 + 3 * 40 + 20),
                 "click", "1"});
    ASSERT_TRUE(run.waitFor("createMeetingForm")) << probe(run);
    EXPECT_FALSE(run.find("meetingAttendeesPicker")) << "the chat's members are the attendees\n" << probe(run);
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickWhenShown(run, "meetingTitle"));
    run.type("Standup");
    ASSERT_TRUE(run.waitForText("meetingTitle", "Standup")) << probe(run);
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickWhenShown(run, "groupPrimary.Continue"));
    ASSERT_TRUE(run.waitGone("createMeetingForm")) << probe(run);
    ASSERT_TRUE(run.waitFor("AttachmentMeeting")) << probe(run);
    run.grab("e2e-meeting-03-attachment");
    // No meeting until the message goes.
    EXPECT_FALSE(run.chat->meetings().meeting(1));

    const size_t before = control.history(room).size();
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickWhenShown(run, "MessageFieldFocusNode"));
    run.xdotool({"key", "Return"});
    std::optional<DevService::Chat::Meeting> stored;
    ASSERT_TRUE(run.waitUntil([&] {
        stored = run.chat->meetings().meeting(1);
        return stored && stored->attendees.size() >= 2 && control.history(room).size() > before;
    })) << run.log();
    EXPECT_EQ(stored->info.textOne, "Standup");
    std::vector<uint64_t> invited;
    for (const auto& a : stored->attendees) invited.push_back(a.first);
    std::sort(invited.begin(), invited.end());
    std::vector<uint64_t> members{eve, frank};
    std::sort(members.begin(), members.end());
    EXPECT_EQ(invited, members);
    const DevService::Chat::Message sent = control.history(room).back();
    EXPECT_EQ(sent.sender, *me);
    UCP::ChatMessageInfo info;
    UCP::PKT::KVCursor cur(reinterpret_cast<const uint8_t*>(sent.entries.data()),
                           static_cast<uint32_t>(sent.entries.size()));
    info.readEntries(cur, false);
    EXPECT_NE(info.appMeta.find(R"("type":"meeting-info")"), std::string::npos) << info.appMeta;
    EXPECT_NE(info.appMeta.find(R"("meetingId":1)"), std::string::npos) << info.appMeta;
    run.grab("e2e-meeting-04-sent");
    run.stop();
}
