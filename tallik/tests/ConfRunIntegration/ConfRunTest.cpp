// Three real programs hold a meeting: A hosts it from the home page and its conference window
// opens; B and C join through "Join meeting" and the lobby's "Ask to join": with "Auto-accept
// guests" ticked on A's attendee page B goes straight in, and with it cleared C waits in the
// meeting's lobby until A admits it from the waiting callers of its attendee page; the three legs share
// one room of the SBC and every conference window shows the conference screen with its gallery;
// A and B hear C, and A, who hosts, mutes C from its attendee list: C's screen shows the
// microphone muted, A's list marks C, and neither A nor B hears C any more; B raises its hand and
// the room's notice of it comes back to B's reactions menu. With their cameras on (A red, B green,
// C blue) each window's gallery shows the other two's pictures, each in a tile of its own that
// names its sender; with C muted, A's active-speaker view shows B's picture, and its side bar the
// others', and B's active-speaker view shows A's.
// Then the host and a member are told to quit in the meeting and each exits with status 0 within 3 s.
// Grabs: <build>/grabs/e2e_conf_*.png.
#include "ConfRun.h"

#include "CallRunIntegration/CallDial.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <set>

namespace {

using ThreePrograms = ConfRun::Run;

TEST(ConfRun, AHostsAMeetingBAndCJoinAndEveryConferenceWindowShowsTheGallery)
{
    ThreePrograms run;
    ASSERT_NO_FATAL_FAILURE(run.signInAll());
    auto& a = run.a;
    auto& b = run.b;
    auto& c = run.c;

    // A hosts: its conference window opens on the conference screen, its leg alone in a room.
    int confA = 0;
    ASSERT_NO_FATAL_FAILURE(ConfRun::hostMeeting(run, confA));
    run.grabAll("01_hosted");

    // Joiners of A's meeting wait in its lobby; A's attendee page lets guests in automatically.
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("confAttendeesButton", confA));
    ASSERT_NO_FATAL_FAILURE(ConfRun::setAutoAccept(a, confA, true));
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("confAttendeesButton", confA));
    EXPECT_TRUE(a.waitGone("confSidePanel", confA)) << ThreePrograms::probes(a);

    // B joins from its home page through the lobby and goes straight in.
    ASSERT_NO_FATAL_FAILURE(ConfRun::join(b, "Demo", "Demo"));
    ASSERT_TRUE(a.waitUntil([&] { return run.legsInOneRoom(2) == 2; }, CallRun::kCallWait))
        << run.inCall().size() << " legs\n"
        << a.log() << b.log();

    // A stops letting guests in: C asks to join and waits in the lobby, its window telling it so,
    // and A's attendee page lists C among the waiting callers; A accepts C from the row's menu.
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("confAttendeesButton", confA));
    ASSERT_NO_FATAL_FAILURE(ConfRun::setAutoAccept(a, confA, false));
    ASSERT_NO_FATAL_FAILURE(ConfRun::join(c, "Demo", "Demo"));
    const int lobbyC = ThreePrograms::waitWindowShowing(c, "lobbyWaiting");
    ASSERT_NE(lobbyC, 0) << ThreePrograms::probes(c) << run.serviceState() << c.log();
    const auto waiting = ThreePrograms::waitWithText(a, "hostLobbyName", "Carol", confA);
    ASSERT_TRUE(waiting) << ThreePrograms::probes(a) << run.serviceState() << a.log();
    EXPECT_EQ(run.legsInOneRoom(3), 0u) << "C is not in the meeting's room while it waits";
    EXPECT_TRUE(c.find("lobbyWaiting", lobbyC)) << ThreePrograms::probes(c);
    run.grabAll("02_c_waits");
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("hostLobbyMenu", confA));
    const auto accept = ThreePrograms::waitWithText(a, "menuText", "Accept", confA);
    ASSERT_TRUE(accept) << ThreePrograms::probes(a);
    a.click(*accept);
    ASSERT_TRUE(a.waitUntil([&] { return run.legsInOneRoom(3) == 3; }, CallRun::kCallWait))
        << run.inCall().size() << " legs\n"
        << a.log() << b.log() << c.log();
    EXPECT_TRUE(a.waitGone("hostLobbyName", confA)) << ThreePrograms::probes(a);
    // A closes its side panel again.
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("confAttendeesButton", confA));
    EXPECT_TRUE(a.waitGone("confSidePanel", confA)) << ThreePrograms::probes(a);

    // Every conference window shows the conference screen with its gallery.
    for (const ChatRun::AppSide* side : {&a, &b, &c}) {
        const int conf = ThreePrograms::waitWindowShowing(*side, "confGallery");
        ASSERT_NE(conf, 0) << ThreePrograms::probes(*side);
        EXPECT_FALSE(side->find("lobbyAskToJoin", conf)) << ThreePrograms::probes(*side);
    }
    run.grabAll("02_joined");

    // Each starts its camera, C first (the bridge's room then lists C before A and B, so the
    // active-speaker views below must follow who speaks, not the room's order): every gallery
    // shows the other two's pictures, each in a tile of its own, named by its sender.
    for (const ChatRun::AppSide* side : {&c, &b, &a}) {
        const int conf = ThreePrograms::waitWindowShowing(*side, "confVideoButton");
        ASSERT_NO_FATAL_FAILURE(side->clickWhenShown("confVideoButton", conf));
        EXPECT_TRUE(side->waitForText("confVideoLabel", "Stop Video", conf)) << ThreePrograms::probes(*side);
    }
    const struct {
        const ChatRun::AppSide* side;
        std::set<uint32_t> others;
        std::vector<std::string> names;
    } views[] = {{&a, {ThreePrograms::kTintB, ThreePrograms::kTintC}, {"Bob", "Carol"}},
                 {&b, {ThreePrograms::kTintA, ThreePrograms::kTintC}, {"Demo", "Carol"}},
                 {&c, {ThreePrograms::kTintA, ThreePrograms::kTintB}, {"Demo", "Bob"}}};
    for (const auto& view : views) {
        const int conf = ThreePrograms::waitWindowShowing(*view.side, "confGallery");
        const auto shown = ThreePrograms::waitTints(*view.side, conf, view.others);
        for (uint32_t tint : view.others)
            EXPECT_EQ(std::count(shown.begin(), shown.end(), tint), 1)
                << ThreePrograms::hex({tint}) << "in " << ThreePrograms::hex(shown) << "\n"
                << ThreePrograms::probes(*view.side);
        for (const std::string& name : view.names)
            EXPECT_TRUE(ThreePrograms::waitWithText(*view.side, "confNameTagText", name, conf))
                << name << "\n" << ThreePrograms::probes(*view.side);
    }
    run.grabAll("02_video");

    // A and B hear C; A, who hosts, mutes C from its attendee list: C's conference screen shows
    // the microphone muted, A's list marks C, and neither A nor B hears C any more.
    const auto& sa = run.soundA;
    const auto& sb = run.soundB;
    const auto& sc = run.soundC;
    ASSERT_TRUE(run.waitSound([&] { return sb.hears(sc.tone) && sa.hears(sc.tone); }))
        << "B hears C " << sb.share(sc.tone) << ", A hears C " << sa.share(sc.tone) << "\n"
        << run.bridgeCounters();
    const int confA2 = ThreePrograms::waitWindowShowing(a, "confAttendeesButton");
    const int confC = ThreePrograms::waitWindowShowing(c, "confMuteLabel");
    ASSERT_TRUE(confA2 != 0 && confC != 0) << ThreePrograms::probes(a) << ThreePrograms::probes(c);
    EXPECT_TRUE(c.waitForText("confMuteLabel", "Mute", confC));
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("confAttendeesButton", confA2));
    // The participants are listed in the order they joined (the rows name no one yet): C's is the third.
    std::vector<ChatRun::Control> rows;
    a.waitUntil([&] { return (rows = ThreePrograms::named(a, "attendee.participant", confA2)).size() == 3; },
                CallRun::kCallWait);
    ASSERT_EQ(rows.size(), 3u) << ThreePrograms::probes(a);
    ThreePrograms::rightClick(a, rows[2]);
    const auto mute = ThreePrograms::waitWithText(a, "menuText", "Mute", confA2);
    ASSERT_TRUE(mute) << ThreePrograms::probes(a);
    a.click(*mute);
    EXPECT_TRUE(c.waitForText("confMuteLabel", "Unmute", confC)) << ThreePrograms::probes(c);
    EXPECT_TRUE(run.waitSound([&] { return sb.silentAt(sc.tone) && sa.silentAt(sc.tone); }))
        << "B hears C " << sb.share(sc.tone) << ", A hears C " << sa.share(sc.tone);
    EXPECT_TRUE(a.waitFor("attendee.muted", confA2)) << ThreePrograms::probes(a);
    run.grabAll("03_c_muted");

    // B raises its hand from the reactions menu: the room's notice of it comes back, and the menu
    // opened again shows the reaction set, with its Remove.
    const int confB = ThreePrograms::waitWindowShowing(b, "confReactionsButton");
    ASSERT_NE(confB, 0) << ThreePrograms::probes(b);
    ASSERT_NO_FATAL_FAILURE(b.clickWhenShown("confReactionsButton", confB));
    ASSERT_NO_FATAL_FAILURE(b.clickWhenShown("confReactionItem1", confB));
    ASSERT_TRUE(b.waitUntil([&] { return !b.find("confReactionItem1", confB); }, CallRun::kCallWait))
        << ThreePrograms::probes(b);
    ASSERT_NO_FATAL_FAILURE(b.clickWhenShown("confReactionsButton", confB));
    EXPECT_TRUE(b.waitFor("confReactionRemove", confB)) << ThreePrograms::probes(b) << b.log();
    run.grabAll("04_b_reaction");
    // A click beside the menu closes it.
    b.xdotool({"mousemove", "200", "740", "click", "1"});
    EXPECT_TRUE(b.waitGone("confReactionRemove", confB)) << ThreePrograms::probes(b);

    // C is muted: of the others only B speaks to A, and only A to B (its tone louder and quieter
    // by turns, as a voice goes). A's view menu picks the active-speaker view, whose main picture
    // is B's, under the side bar whose strip shows the other two, A's own as "(you)".
    ASSERT_TRUE(run.waitSound([&] { return sb.hears(sa.tone) && sa.hears(sb.tone); }))
        << "B hears A " << sb.share(sa.tone) << ", A hears B " << sa.share(sb.tone) << "\n"
        << run.bridgeCounters();
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("confViewButton", confA2));
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("confViewAS", confA2));
    ASSERT_TRUE(a.waitFor("confActiveSpeaker", confA2)) << ThreePrograms::probes(a);
    const auto speaker = ThreePrograms::waitTints(a, confA2, {ThreePrograms::kTintB}, "confActiveSpeaker",
                                                  ThreePrograms::talking(sb));
    EXPECT_EQ(speaker, std::vector<uint32_t>{ThreePrograms::kTintB})
        << ThreePrograms::hex(speaker) << "\n" << ThreePrograms::probes(a);
    ASSERT_TRUE(a.waitFor("confSideBar", confA2)) << ThreePrograms::probes(a);
    const auto strip = ThreePrograms::waitTints(a, confA2, {ThreePrograms::kTintA, ThreePrograms::kTintC}, "confSideBar");
    EXPECT_EQ(std::multiset<uint32_t>(strip.begin(), strip.end()),
              (std::multiset<uint32_t>{ThreePrograms::kTintA, ThreePrograms::kTintC}))
        << ThreePrograms::hex(strip) << "\n" << ThreePrograms::probes(a);
    EXPECT_TRUE(ThreePrograms::waitWithText(a, "confNameTagText", "(you)", confA2)) << ThreePrograms::probes(a);
    run.grabAll("05_b_speaks");

    // B's active-speaker view shows A's picture.
    const int confB2 = ThreePrograms::waitWindowShowing(b, "confViewButton");
    ASSERT_NO_FATAL_FAILURE(b.clickWhenShown("confViewButton", confB2));
    ASSERT_NO_FATAL_FAILURE(b.clickWhenShown("confViewAS", confB2));
    ASSERT_TRUE(b.waitFor("confActiveSpeaker", confB2)) << ThreePrograms::probes(b);
    const auto speakerB = ThreePrograms::waitTints(b, confB2, {ThreePrograms::kTintA}, "confActiveSpeaker",
                                                   ThreePrograms::talking(sa));
    EXPECT_EQ(speakerB, std::vector<uint32_t>{ThreePrograms::kTintA})
        << ThreePrograms::hex(speakerB) << "\n" << ThreePrograms::probes(b);
    run.grabAll("06_a_speaks");

    // Told to quit in the meeting (the tray's Quit path), the host and then a member exit with
    // status 0 within the bound.
    std::chrono::milliseconds took{0};
    EXPECT_TRUE(CallRun::quitsInTime(a, took)) << "A took " << took.count() << " ms\n" << a.log();
    std::cerr << "A (host) quit in the meeting in " << took.count() << " ms\n";
    EXPECT_TRUE(CallRun::quitsInTime(b, took)) << "B took " << took.count() << " ms\n" << b.log();
    std::cerr << "B (member) quit in the meeting in " << took.count() << " ms\n";
}

// A hosts and invites B from the invite page of its conference window: B's program rings with an
// incoming call (no lobby banner of its own), B accepts it and its leg is in A's room.
TEST(ConfRun, AnInvitationFromTheMeetingRingsTheInviteeWhoAcceptsItIntoTheRoom)
{
    ThreePrograms run;
    ASSERT_NO_FATAL_FAILURE(run.signInAll());
    auto& a = run.a;
    auto& b = run.b;

    // B's "Join meeting" picker finds A by A's number.
    const auto demo = run.chat->user("account:" + std::to_string(run.demoId));
    ASSERT_TRUE(demo);
    ASSERT_NO_FATAL_FAILURE(b.clickWhenShown("mwButton.home"));
    ASSERT_NO_FATAL_FAILURE(b.clickWhenShown("homeJoinMeeting"));
    ASSERT_NO_FATAL_FAILURE(b.clickWhenShown("pickerSearch"));
    b.type(demo->phone);
    EXPECT_TRUE(b.waitForText("rowTitle", "Demo")) << ThreePrograms::probes(b);
    run.grabAll("07_join_by_number");
    b.xdotool({"key", "Escape"});
    EXPECT_TRUE(b.waitGone("joinMeeting")) << ThreePrograms::probes(b);

    int confA = 0;
    ASSERT_NO_FATAL_FAILURE(ConfRun::hostMeeting(run, confA));

    // The attendee page's "Invite", its "Contacts" tab, Bob picked, "Invite".
    ASSERT_NO_FATAL_FAILURE(ConfRun::invite(a, confA, "", "Bob"));

    const int ringing = ThreePrograms::waitWindowShowing(b, "incomingCallAccept");
    ASSERT_NE(ringing, 0) << ThreePrograms::probes(b) << b.log();
    run.grabAll("08_invited");
    EXPECT_FALSE(b.find("topCallBars")) << "an invitation is no caller waiting at B's lobby";
    ASSERT_NO_FATAL_FAILURE(b.clickWhenShown("incomingCallAccept", ringing));
    ASSERT_TRUE(a.waitUntil([&] { return run.legsInOneRoom(2) == 2; }, CallRun::kCallWait))
        << run.inCall().size() << " legs\n"
        << a.log() << b.log();
    EXPECT_FALSE(b.find("topCallBars")) << ThreePrograms::probes(b);
    run.grabAll("09_invitee_in");
}

} // namespace

namespace {

// A member's program quits in the meeting (the tray's Quit path): it exits with status 0, having
// left, and the meeting goes on for the others, each of whose attendee buttons counts those left;
// when the second member quits too, the host keeps its meeting alone and counts one. Grabs:
// <build>/grabs/e2e_conf_member_quit_*.png.
TEST(ConfRun, AMemberQuittingIsCountedOutByTheOthers)
{
    ThreePrograms run;
    ASSERT_NO_FATAL_FAILURE(run.signInAll());
    auto& a = run.a;
    auto& b = run.b;
    auto& c = run.c;

    int confA = 0;
    ASSERT_NO_FATAL_FAILURE(ConfRun::hostMeeting(run, confA));
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("confAttendeesButton", confA));
    ASSERT_NO_FATAL_FAILURE(ConfRun::setAutoAccept(a, confA, true));
    ASSERT_NO_FATAL_FAILURE(ConfRun::join(b, "Demo", "Demo"));
    ASSERT_NO_FATAL_FAILURE(ConfRun::join(c, "Demo", "Demo"));
    ASSERT_TRUE(a.waitUntil([&] { return run.legsInOneRoom(3) == 3; }, CallRun::kCallWait))
        << run.serviceState() << a.log() << b.log() << c.log();
    const int confB = ThreePrograms::waitWindowShowing(b, "confAttendeesButton");
    ASSERT_NE(confB, 0) << ThreePrograms::probes(b);
    for (const auto& [side, conf] : {std::pair{&a, confA}, std::pair{&b, confB}})
        ASSERT_TRUE(side->waitForText("confAttendeesLeftCount", "3", conf)) << ThreePrograms::probes(*side);
    run.grabAll("member_quit_01_three");

    std::chrono::milliseconds took{0};
    EXPECT_TRUE(CallRun::quitsInTime(c, took)) << "C took " << took.count() << " ms\n" << c.log();
    const auto quit = std::chrono::steady_clock::now();
    EXPECT_TRUE(a.waitUntil([&] { return run.legsInOneRoom(2) == 2; }, std::chrono::seconds(10)))
        << run.serviceState();
    for (const auto& [side, conf] : {std::pair{&a, confA}, std::pair{&b, confB}}) {
        EXPECT_TRUE(side->waitForText("confAttendeesLeftCount", "2", conf, std::chrono::seconds(10)))
            << ThreePrograms::probes(*side) << side->log();
        EXPECT_TRUE(side->find("confGallery", conf)) << "still in the meeting\n" << ThreePrograms::probes(*side);
    }
    std::cerr << "A and B count two "
              << std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - quit).count()
              << " ms after C's quit\n";
    a.grab("e2e_conf_member_quit_02_two_a");

    EXPECT_TRUE(CallRun::quitsInTime(b, took)) << "B took " << took.count() << " ms\n" << b.log();
    EXPECT_TRUE(a.waitUntil([&] { return run.legsInOneRoom(1) == 1; }, std::chrono::seconds(10))) << run.serviceState();
    EXPECT_TRUE(a.waitForText("confAttendeesLeftCount", "1", confA, std::chrono::seconds(10)))
        << ThreePrograms::probes(a) << a.log();
    EXPECT_TRUE(a.find("confGallery", confA)) << "the host keeps its meeting alone\n" << ThreePrograms::probes(a);
    a.grab("e2e_conf_member_quit_03_alone_a");
    EXPECT_TRUE(CallRun::quitsInTime(a, took)) << "A took " << took.count() << " ms\n" << a.log();
}

} // namespace
