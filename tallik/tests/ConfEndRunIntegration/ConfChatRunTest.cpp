// Three people sign up at real programs of their own and meet as a person does, nothing written
// into the service for them: A calls B once; A hosts a meeting and from its attendee page invites
// B picked by name among its recent calls (B accepts) and C found by C's national number typed as
// 10 digits (C declines); C then finds A's meeting in "Join meeting" by A's national number and
// waits in the lobby until A lets it in. The attendee rows of A's meeting show the three heard and
// joined (no "Joining", no "Calling", no "(no audio)" on a tile). A opens the meeting's chat from
// its conference window and sends a message: C reads it in the meeting's chat opened from its
// conference window, B (whose call screen holds the meeting) on its Chat tab. B and C leave, then
// A; each program quits with exit status 0.
// Grabs: <build>/grabs/e2e_confchat_*.png.
#include "CallRunIntegration/CallDial.h"
#include "CallRunIntegration/SignUp.h"
#include "ConfRunIntegration/ConfRun.h"
#include "ShareRunIntegration/ShareRun.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace {

using CallRun::Person;
using ChatRun::AppSide;
using Programs = CallRun::WithThird<CallRun::Run>;

constexpr Person kDora{"2025550194", "+12025550194", "Dora"};
constexpr Person kFinn{"2025550195", "+12025550195", "Finn"};
constexpr Person kGwen{"2025550196", "+12025550196", "Gwen"};

// What the rows of side's attendee page and the name tags of its tiles tell, for failure messages.
std::string attendeeTexts(const AppSide& side, int window)
{
    std::string out;
    for (const ChatRun::Control& c : side.controls(window))
        if (c.name.rfind("attendee.", 0) == 0 || c.name == "confNameTagText") out += c.name + " [" + c.text + "] ";
    return out;
}

// count attendees on side's attendee page, each joined (no "Joining" or "Calling" beside it) with its
// level meter or mute mark, and no tile naming a member "(no audio)".
bool attendeesHeard(const AppSide& side, int window, size_t count)
{
    size_t rows = 0, marks = 0;
    for (const ChatRun::Control& c : side.controls(window)) {
        if (c.name == "attendee.participant") {
            ++rows;
            if (c.text.find("Joining") != std::string::npos || c.text.find("Calling") != std::string::npos) return false;
        }
        marks += c.name == "attendee.level" || c.name == "attendee.muted";
        if (c.name == "confNameTagText" && c.text.find("(no audio)") != std::string::npos) return false;
    }
    return rows == count && marks == count;
}

// side opens the meeting's chat with its conference window's Chat: the main window shows it, with
// the field to write in.
void opensMeetingChat(const AppSide& side, const char* who)
{
    const int conf = Programs::waitWindowShowing(side, "confChatButton");
    ASSERT_NE(conf, 0) << who << "\n" << Programs::probes(side);
    ASSERT_NO_FATAL_FAILURE(side.clickWhenShown("confChatButton", conf)) << who;
    ASSERT_TRUE(side.waitFor("MessageFieldFocusNode")) << who << " shows no chat\n"
                                                       << Programs::probes(side) << side.log();
}

TEST(ConfChatRun, ThreeSignUpsMeetChatInTheMeetingAndLeaveInviteesFirst)
{
    Programs run;
    auto& a = run.a;
    auto& b = run.b;
    auto& c = run.c;

    std::array<std::optional<DevService::Chat::User>, 3> people;
    ASSERT_NO_FATAL_FAILURE(CallRun::startAndSignUpThree(run, {kDora, kFinn, kGwen}, "e2e_confchat_00_signup", people));
    const auto& dora = people[0];
    const auto& finn = people[1];
    const auto& gwen = people[2];

    // A calls B's national number and B answers: A's recent calls name B.
    ASSERT_NO_FATAL_FAILURE(CallRun::dial(a, kFinn.national, kFinn.national));
    ASSERT_NO_FATAL_FAILURE(CallRun::bAnswers(run, Programs::waitWindowShowing(b, "incomingCallAccept")));
    const int call = Programs::waitWindowShowing(a, "callHangup");
    ASSERT_NE(call, 0) << Programs::probes(a);
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("callHangup", call));
    ASSERT_NO_FATAL_FAILURE(CallRun::callEnded(run, dora->id, finn->id));

    // A hosts and invites B picked by name among its recent calls; B accepts.
    int meeting = 0;
    ASSERT_NO_FATAL_FAILURE(ConfRun::hostMeeting(run, meeting));
    ASSERT_NO_FATAL_FAILURE(ConfRun::invite(a, meeting, {}, kFinn.name, ConfRun::InviteFrom::Recents));
    const int invited = Programs::waitWindowShowing(b, "incomingCallAccept");
    ASSERT_NE(invited, 0) << Programs::probes(a) << Programs::probes(b) << run.sbcState();
    ASSERT_NO_FATAL_FAILURE(b.clickWhenShown("incomingCallAccept", invited));
    ASSERT_TRUE(a.waitUntil([&] { return run.legsInOneRoom(2) == 2; }, CallRun::kCallWait)) << run.sbcState();

    // A invites C found by its national number; C declines.
    ASSERT_NO_FATAL_FAILURE(ConfRun::invite(a, meeting, kGwen.national, kGwen.name));
    const int declining = Programs::waitWindowShowing(c, "incomingCallDecline");
    ASSERT_NE(declining, 0) << Programs::probes(a) << Programs::probes(c);
    ASSERT_NO_FATAL_FAILURE(c.clickWhenShown("incomingCallDecline", declining));
    ASSERT_TRUE(c.waitUntil([&] { return run.callsOf(gwen->id).empty(); }, CallRun::kCallWait)) << run.sbcState();

    // C finds the meeting by A's national number and waits in the lobby; A lets it in.
    ASSERT_NO_FATAL_FAILURE(ConfRun::join(c, kDora.national, kDora.name));
    ASSERT_NE(Programs::waitWindowShowing(c, "lobbyWaiting"), 0) << Programs::probes(c);
    meeting = Programs::waitWindowShowing(a, "confAttendeesButton");
    ASSERT_NE(meeting, 0);
    ASSERT_NO_FATAL_FAILURE(ConfRun::admit(a, meeting, kGwen.name));
    ASSERT_TRUE(a.waitUntil([&] { return run.legsInOneRoom(3) == 3; }, CallRun::kCallWait)) << run.sbcState();
    EXPECT_TRUE(run.waitSound([&] { return run.everyoneHearsTheOthers(); })) << run.whoHearsWhom();

    // A's attendee page: the three joined and heard.
    if (!a.find("confSidePanel", meeting)) {
        ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("confAttendeesButton", meeting));
    }
    EXPECT_TRUE(a.waitUntil([&] { return attendeesHeard(a, meeting, 3); }, CallRun::kCallWait))
        << attendeeTexts(a, meeting);
    // Each tile names its owner, the own one with "(you)": A's and C's conference windows.
    const int meetingC = Programs::waitWindowShowing(c, "confAttendeesButton");
    struct Tiles {
        const AppSide* side;
        int window;
        std::vector<std::string> names;
        const char* who;
    };
    for (const Tiles& t : {Tiles{&a, meeting, {"Dora (you)", "Finn", "Gwen"}, "A"},
                           Tiles{&c, meetingC, {"Dora", "Finn", "Gwen (you)"}, "C"}})
        EXPECT_TRUE(t.side->waitUntil([&] { return ShareRun::tileNames(*t.side, t.window) == t.names; },
                                      CallRun::kCallWait))
            << t.who << "'s tiles: " << ShareRun::joined(ShareRun::tileNames(*t.side, t.window));
    run.grabAll("01_meeting", "confchat");

    // A writes in the meeting's chat; B and C read it there.
    const std::string hello = "Agenda first, then questions";
    ASSERT_NO_FATAL_FAILURE(opensMeetingChat(a, "A"));
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("MessageFieldFocusNode"));
    a.type(hello);
    a.xdotool({"key", "Return"});
    ASSERT_TRUE(ChatRun::rowWithText(a, hello)) << ChatRun::probeOf(a);
    // C, let in from the lobby, has the meeting in a conference window and opens its chat there; B,
    // invited, has it on its call screen and finds the meeting's chat on its Chat tab.
    ASSERT_NO_FATAL_FAILURE(opensMeetingChat(c, "C"));
    EXPECT_TRUE(ChatRun::rowWithText(c, hello)) << "C never reads it\n" << ChatRun::probeOf(c);
    ASSERT_NO_FATAL_FAILURE(ChatRun::openChatTab(b));
    const auto meetingChat = ChatRun::shownWithText(b, "chatsListView.row", std::string(kDora.name) + "'s meeting");
    ASSERT_TRUE(meetingChat) << ChatRun::probeOf(b);
    b.click(*meetingChat);
    EXPECT_TRUE(ChatRun::rowWithText(b, hello)) << "B never reads it\n" << ChatRun::probeOf(b);
    run.grabAll("02_chat", "confchat");

    // The invitees leave first, then the host, each from the active call's bar above the chat its
    // main window shows in front; each program quits with status 0.
    for (const auto& [side, user, who] : {std::tuple{&b, finn->id, "B"}, std::tuple{&c, gwen->id, "C"}}) {
        ASSERT_NO_FATAL_FAILURE(ConfRun::leaves(*side, "activeCallHangup"));
        ASSERT_NO_FATAL_FAILURE(ConfRun::meetingOver(run, *side, user, who));
    }
    EXPECT_EQ(run.callsOf(dora->id).size(), 1u) << "the host's meeting lasts";
    ASSERT_NO_FATAL_FAILURE(ConfRun::leaves(a, "activeCallHangup"));
    ASSERT_NO_FATAL_FAILURE(ConfRun::meetingOver(run, a, dora->id, "A"));
    for (const auto& [side, who] : {std::pair{&b, "B"}, std::pair{&c, "C"}, std::pair{&a, "A"}}) {
        std::chrono::milliseconds took{0};
        EXPECT_TRUE(CallRun::quitsInTime(*side, took)) << who << " took " << took.count() << " ms\n" << side->log();
    }
}

} // namespace
