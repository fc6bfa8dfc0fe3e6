// Invitations between two fresh sign-ups, all through the programs' screens: A schedules a meeting
// on Home with B as attendee, sees it listed there and copies its link; A makes a group and invites
// B, and A's Home lists the group; B's bell shows both invitations, the group's under its name; B
// accepts the group's and opens the group from Contacts, finds it once on the Groups tab, sees it
// and the meeting on Home, and opens the group from Home's search. A calls B and opens B's
// information from its recents. No number, meeting or group is written into the service.
// Grabs: <build>/grabs/e2e_invites_*.png.
#include "SignUp.h"

#include "SignInIntegration/SignInSteps.h"

#include "DevService/Chat/Meetings.h"
#include "DevService/WebApi/ChatLinks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

namespace {

using CallRun::clickUntil;
using CallRun::Person;
using CallRun::probe;
using CallRun::startAndSignUp;
using CallRun::userOf;
using TwoPrograms = CallRun::Run;

constexpr Person kAnn{"2025550171", "+12025550171", "Ann"};
constexpr Person kCid{"2025550172", "+12025550172", "Cid"};

// The text the side's clipboard holds, or empty.
std::string clipboard(const ChatRun::AppSide& side)
{
    const std::string path = side.dir + "/clipboard.txt";
    DesktopTest::Child tool({"/bin/sh", "-c", "/usr/bin/xclip -o -selection clipboard > '" + path + "'"},
                            {"DISPLAY=" + side.display});
    tool.wait();
    return DesktopTest::readFile(path);
}

// A row of that name holding text, clicked once it stays put over two looks of the probe.
void clickSettledText(ChatRun::AppSide& side, const std::string& name, const std::string& text)
{
    auto row = SignInRun::withText(side, name, text);
    for (int look = 0; look < 10 && row; ++look) {
        side.waitForChange(std::chrono::milliseconds(300));
        const auto again = SignInRun::withText(side, name, text);
        if (again && again->x == row->x && again->y == row->y) break;
        row = again;
    }
    ASSERT_TRUE(row) << name << " " << text << "\n" << probe(side);
    side.click(*row);
}

// Escape closes the bell's list; returns once a probe shows it gone. Till then the list's catcher
// lies over the window (a starved program may not have taken the key yet), and a click meant for
// a tab only closes the list.
void closeBellList(const ChatRun::AppSide& side)
{
    side.xdotool({"key", "Escape"});
    ASSERT_TRUE(side.waitGone("notificationList")) << probe(side);
}

size_t countOf(const ChatRun::AppSide& side, const std::string& name)
{
    const auto seen = side.controls();
    return size_t(std::count_if(seen.begin(), seen.end(), [&](const auto& c) { return c.name == name; }));
}

} // namespace

TEST(InvitesRun, AMeetingAndAGroupInvitationReachTheOthersBellAndTheRecentsOpenTheContactsPage)
{
    TwoPrograms run;
    auto& a = run.a;
    auto& b = run.b;
    // As devservice runs: the web API's groups live on the chat server's roster.
    DevService::WebApi::mirrorGroupsToRoster(*run.webApi, run.chat);
    ASSERT_NO_FATAL_FAILURE(startAndSignUp(run, kAnn, kCid, "e2e_invites_00_signup"));
    std::optional<DevService::Chat::User> ann, cid;
    ASSERT_TRUE(a.waitUntil([&] { return (ann = userOf(run, kAnn.e164)) && (cid = userOf(run, kCid.e164)); }))
        << a.log() << b.log();
    for (const auto* side : {&a, &b})
        ASSERT_TRUE(side->waitFor("flag_us")) << "the persona shows its number\n" << probe(*side);

    // A schedules a meeting on Home with B, whom the service suggests for his number.
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("mwButton.home"));
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("homeScheduleMeeting"));
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickText(a, "menuText", "Create new scheduled meeting"));
    ASSERT_TRUE(a.waitFor("createMeetingForm")) << probe(a);
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("meetingTitle"));
    a.type("Review");
    ASSERT_TRUE(a.waitForText("meetingTitle", "Review")) << probe(a);
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("pickerField"));
    a.type(kCid.e164);
    ASSERT_TRUE(a.waitForText("pickerField", kCid.e164)) << probe(a);
    bool picked = false;
    for (int attempt = 0; attempt < 3 && !picked; ++attempt) {
        ASSERT_NO_FATAL_FAILURE(clickSettledText(a, "contactName", kCid.name));
        picked = a.waitUntil([&] { return countOf(a, "contactChip") > 0; }, std::chrono::seconds(10));
    }
    ASSERT_TRUE(picked) << probe(a);
    a.xdotool({"key", "Escape"});
    ASSERT_TRUE(a.waitUntil([&] { return !a.find("suggestions"); }, std::chrono::seconds(10))) << probe(a);
    a.grab("e2e_invites_01_schedule_a");
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("groupPrimary.Continue"));
    ASSERT_TRUE(a.waitGone("createMeetingForm")) << probe(a) << a.log();

    // Home lists it; its menu copies the invitation with the meeting's link.
    std::optional<DevService::Chat::Meeting> meeting;
    ASSERT_TRUE(a.waitUntil([&] {
        meeting = run.chat->meetings().meeting(1);
        return meeting && !meeting->attendees.empty();
    })) << a.log();
    EXPECT_EQ(meeting->attendees.front().first, cid->id);
    ASSERT_TRUE(a.waitForText("meetingTileTitle", "Review")) << probe(a);
    a.waitForChange(std::chrono::milliseconds(1000));
    a.grab("e2e_invites_02_home_meeting_a");
    ASSERT_NO_FATAL_FAILURE(clickUntil(a, "meetingTileMore", "contextMenu"));
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickText(a, "menuText", "Copy to clipboard"));
    std::string copied;
    ASSERT_TRUE(a.waitUntil([&] { return (copied = clipboard(a)).find(meeting->info.textFour) != std::string::npos; },
                            std::chrono::seconds(20)))
        << "the link " << meeting->info.textFour << " in: " << copied;

    // B's bell rings with the meeting invitation.
    ASSERT_TRUE(b.waitForText("notificationBellBadge", "1")) << probe(b);
    ASSERT_NO_FATAL_FAILURE(b.clickWhenShown("notificationBellButton"));
    ASSERT_TRUE(b.waitForAnyText("Invited you to join")) << probe(b);
    EXPECT_TRUE(b.waitFor("notification.Accept")) << probe(b);
    b.grab("e2e_invites_03_bell_meeting_b");
    ASSERT_NO_FATAL_FAILURE(closeBellList(b));

    // A makes a group on the Groups tab and invites B by his number.
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("mwButton.groups"));
    ASSERT_TRUE(a.waitFor("page.groups")) << probe(a);
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("groupsAddButton"));
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("nameField"));
    a.type("Crew");
    ASSERT_TRUE(a.waitForText("nameField", "Crew")) << probe(a);
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("roundApply"));
    ASSERT_TRUE(a.waitForText("groupViewName", "Crew")) << probe(a) << a.log();
    a.waitForChange(std::chrono::milliseconds(1000));
    ASSERT_NO_FATAL_FAILURE(clickUntil(a, "roundDots", "contextMenu"));
    ASSERT_NO_FATAL_FAILURE(SignInRun::clickText(a, "menuText", "Invite members"));
    ASSERT_TRUE(a.waitFor("groupInvitePicker")) << probe(a);
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("pickerSearch"));
    a.type(kCid.name);
    a.waitForChange(std::chrono::milliseconds(1000));
    ASSERT_NO_FATAL_FAILURE(clickSettledText(a, "rowTitle", kCid.name));
    a.waitForChange(std::chrono::milliseconds(1000));
    a.grab("e2e_invites_04_group_invite_a");
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("roundNext"));
    EXPECT_TRUE(a.waitGone("groupInvitePicker")) << probe(a);
    // A's Home lists the group A owns under "Groups", by the meeting.
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("mwButton.home"));
    EXPECT_TRUE(a.waitFor("homeSection.Groups")) << "the owner's groups row\n" << probe(a);
    EXPECT_TRUE(SignInRun::withText(a, "groupTileName", "Crew")) << probe(a);
    EXPECT_TRUE(a.waitForText("meetingTileTitle", "Review")) << probe(a);
    a.waitForChange(std::chrono::milliseconds(1000));
    a.grab("e2e_invites_04a_home_rows_a");

    // B's bell holds both invitations, the group's titled with its name.
    ASSERT_TRUE(b.waitForText("notificationBellBadge", "1")) << probe(b);
    ASSERT_NO_FATAL_FAILURE(b.clickWhenShown("notificationBellButton"));
    ASSERT_TRUE(b.waitForAnyText("invited you to join the group")) << probe(b);
    EXPECT_TRUE(b.waitForAnyText("Invited you to join")) << probe(b);
    const auto groupTitle = SignInRun::withText(b, "notificationTitle", "Crew");
    ASSERT_TRUE(groupTitle) << probe(b);
    b.waitForChange(std::chrono::milliseconds(1000));
    b.grab("e2e_invites_05_bell_both_b");

    // B accepts the group's invitation (the Accept under its title) and opens the group from Contacts.
    std::optional<ChatRun::Control> accept;
    ASSERT_TRUE(b.waitUntil([&] {
        accept.reset();
        const auto title = SignInRun::withText(b, "notificationTitle", "Crew");
        for (const auto& c : b.controls())
            if (title && c.name == "notification.Accept" && c.y > title->y && (!accept || c.y < accept->y)) accept = c;
        return accept.has_value();
    })) << probe(b);
    b.click(*accept);
    ASSERT_NO_FATAL_FAILURE(closeBellList(b));
    ASSERT_NO_FATAL_FAILURE(b.clickWhenShown("mwButton.contacts"));
    ASSERT_NO_FATAL_FAILURE(clickSettledText(b, "rowTitle", "Crew"));
    ASSERT_TRUE(b.waitForText("groupViewName", "Crew")) << probe(b);
    EXPECT_TRUE(b.waitForText("groupViewMembers", "2 members")) << "Ann and Cid\n" << probe(b);
    b.waitForChange(std::chrono::milliseconds(1000));
    b.grab("e2e_invites_06_group_from_contacts_b");
    // B's Groups tab lists it once, under the groups B is in, not again among the suggestions.
    ASSERT_NO_FATAL_FAILURE(b.clickWhenShown("mwButton.groups"));
    EXPECT_TRUE(SignInRun::withText(b, "groupsSection", "Groups you")) << probe(b);
    EXPECT_TRUE(SignInRun::withText(b, "groupTileName", "Crew")) << probe(b);
    b.waitForChange(std::chrono::milliseconds(1000));
    EXPECT_EQ(countOf(b, "groupTileName"), 1u) << probe(b);
    for (const auto& c : b.controls()) EXPECT_FALSE(c.name == "groupsSection" && c.text == "Suggestions") << probe(b);
    b.grab("e2e_invites_06b_groups_tab_b");
    // B's Home lists the group and the meeting B is invited to.
    ASSERT_NO_FATAL_FAILURE(b.clickWhenShown("mwButton.home"));
    EXPECT_TRUE(b.waitFor("homeSection.Groups")) << "the member's groups row\n" << probe(b);
    EXPECT_TRUE(SignInRun::withText(b, "groupTileName", "Crew")) << probe(b);
    EXPECT_TRUE(b.waitForText("meetingTileTitle", "Review")) << "the invitee's meetings row\n" << probe(b);
    b.waitForChange(std::chrono::milliseconds(1000));
    b.grab("e2e_invites_06c_home_rows_b");
    // And from Home's search.
    ASSERT_NO_FATAL_FAILURE(b.clickWhenShown("homeSearch"));
    b.type("Crew");
    ASSERT_TRUE(b.waitForText("SearchFocusNode", "Crew")) << probe(b);
    ASSERT_NO_FATAL_FAILURE(clickSettledText(b, "rowTitle", "Crew"));
    ASSERT_TRUE(b.waitForText("groupViewName", "Crew")) << probe(b);
    b.waitForChange(std::chrono::milliseconds(1000));
    b.grab("e2e_invites_06a_group_from_home_search_b");

    // A calls B; B answers; A hangs up. A's recents open B's information.
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("mwButton.phone"));
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("dialInput"));
    a.type(kCid.national);
    ASSERT_TRUE(a.waitForText("dialInput", kCid.national)) << probe(a);
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("dialCall"));
    const int ringing = TwoPrograms::waitWindowShowing(b, "incomingCallAccept");
    ASSERT_NE(ringing, 0) << TwoPrograms::probes(b) << a.log();
    ASSERT_NO_FATAL_FAILURE(b.clickWhenShown("incomingCallAccept", ringing));
    ASSERT_TRUE(a.waitUntil([&] { return run.bothLegsInOneRoom(); }, CallRun::kCallWait)) << a.log() << b.log();
    const int screen = TwoPrograms::waitWindowShowing(a, "callHangup");
    ASSERT_NE(screen, 0) << TwoPrograms::probes(a);
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("callHangup", screen));
    ASSERT_TRUE(a.waitUntil([&] { return run.inCall().empty(); }, CallRun::kCallWait));
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("mwButton.phone"));
    ASSERT_TRUE(a.waitForTopText("recentTitle", kCid.name)) << probe(a);
    ASSERT_NO_FATAL_FAILURE(clickSettledText(a, "recentTitle", kCid.name));
    ASSERT_TRUE(a.waitUntil([&] { return countOf(a, "recentAction") >= 2; }, std::chrono::seconds(10))) << probe(a);
    // The row's last action is "Contact information".
    std::optional<ChatRun::Control> info;
    for (const auto& c : a.controls())
        if (c.name == "recentAction" && (!info || c.x > info->x)) info = c;
    ASSERT_TRUE(info) << probe(a);
    a.click(*info);
    ASSERT_TRUE(a.waitFor("page.contactInfo")) << probe(a);
    EXPECT_TRUE(a.waitForAnyText(kCid.name)) << probe(a);
    a.waitForChange(std::chrono::milliseconds(1000));
    a.grab("e2e_invites_07_contact_info_a");
}
