// Three real programs end meetings in every order, as people do through their screens: A hosts,
// B and C come in (through "Join meeting" and the lobby with "Auto-accept guests" ticked, or
// invited by name from A's attendee page and accepting), and then
// - the members leave first, one after the other, A's attendee page open all along: A keeps its
//   meeting alone until it leaves last;
// - the host leaves first, its attendee page open: the meeting ends for everybody;
// - a member's program quits, then the host's: the meeting goes on without the member and ends
//   with the host's quit, each program exiting with status 0.
// After each end every program still runs, no conference window stays, the service holds no
// call of the ones who left, and the attendee pages of those still in count who is left.
// Grabs: <build>/grabs/e2e_conf_end_*.png.
#include "CallRunIntegration/CallDial.h"
#include "ConfRunIntegration/ConfRun.h"
#include "ShareRunIntegration/ShareRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ThreePrograms = ConfRun::Run;
using ChatRun::AppSide;
using ConfRun::leaves;
using ConfRun::meetingOver;

// The participant rows of the attendee page in side's conference window come to count.
void attendeesAre(const AppSide& side, int window, size_t count, const char* who)
{
    EXPECT_TRUE(side.waitUntil(
        [&] { return ThreePrograms::named(side, "attendee.participant", window).size() == count; },
        CallRun::kCallWait))
        << who << " lists " << ThreePrograms::named(side, "attendee.participant", window).size() << ", not "
        << count << "\n"
        << ThreePrograms::probes(side);
}

// The names on the tiles of side's conference window, in order of name.
std::string tileNames(const AppSide& side, int window)
{
    return ShareRun::joined(ShareRun::tileNames(side, window));
}

// A's three tiles each name their owner, its own with "(you)" (the own tile that moved as the
// others spoke kept no owner, so no name).
void tilesOfThree(const AppSide& a, int window)
{
    const auto named = [&] {
        return tileNames(a, window) == "[Bob] [Carol] [Demo User (you)] " &&
               ThreePrograms::named(a, "confVideoSlot", window).size() == 3;
    };
    EXPECT_TRUE(a.waitUntil(named, CallRun::kCallWait)) << "A's tiles: " << tileNames(a, window);
}

// No tile of side's conference window names who left.
void noTileOf(const AppSide& side, int window, const std::string& name, const char* who)
{
    EXPECT_TRUE(side.waitUntil([&] { return tileNames(side, window).find("[" + name + "]") == std::string::npos; },
                               CallRun::kCallWait))
        << who << " still shows " << name << ": " << tileNames(side, window);
}

// side's conference window with its attendee page open.
int withAttendees(const AppSide& side)
{
    const int conf = ThreePrograms::waitWindowShowing(side, "confAttendeesButton");
    if (conf == 0) return 0;
    if (!side.find("confSidePanel", conf)) side.clickWhenShown("confAttendeesButton", conf);
    return side.waitFor("confSidePanel", conf) ? conf : 0;
}

// A hosts; B and C join through "Join meeting", let in by "Auto-accept guests". A's conference
// window, its attendee page open.
int joinedMeeting(ThreePrograms& run)
{
    int conf = 0;
    ConfRun::hostMeeting(run, conf);
    if (::testing::Test::HasFatalFailure()) return 0;
    conf = withAttendees(run.a);
    EXPECT_NE(conf, 0) << ThreePrograms::probes(run.a);
    ConfRun::setAutoAccept(run.a, conf, true);
    for (const AppSide* side : {&run.b, &run.c}) {
        const size_t before = run.legsInRoomOf(run.demoUser);
        ConfRun::join(*side, "Demo", "Demo");
        if (::testing::Test::HasFatalFailure()) return 0;
        // The host's log tells whether its lobby took the caller in ("autoaccept host lobby group").
        EXPECT_TRUE(side->waitUntil([&] { return run.legsInRoomOf(run.demoUser) == before + 1; }, CallRun::kCallWait))
            << run.serviceState() << ThreePrograms::probes(*side) << run.a.log();
    }
    return conf;
}

// A hosts and invites B and C by name from its attendee page; each accepts. A's conference
// window, its attendee page open.
int invitedMeeting(ThreePrograms& run)
{
    int conf = 0;
    ConfRun::hostMeeting(run, conf);
    if (::testing::Test::HasFatalFailure()) return 0;
    for (const auto& [side, name] : {std::pair{&run.b, "Bob"}, std::pair{&run.c, "Carol"}}) {
        const size_t before = run.legsInRoomOf(run.demoUser);
        ConfRun::invite(run.a, conf, name, name);
        if (::testing::Test::HasFatalFailure()) return 0;
        const int ringing = ThreePrograms::waitWindowShowing(*side, "incomingCallAccept");
        EXPECT_NE(ringing, 0) << ThreePrograms::probes(*side) << run.serviceState();
        if (ringing == 0) return 0;
        side->clickWhenShown("incomingCallAccept", ringing);
        EXPECT_TRUE(side->waitUntil([&] { return run.legsInRoomOf(run.demoUser) == before + 1; }, CallRun::kCallWait))
            << run.serviceState();
    }
    conf = withAttendees(run.a);
    EXPECT_NE(conf, 0) << ThreePrograms::probes(run.a);
    return conf;
}

TEST(ConfEndRun, MeetingsEndInEveryOrderWithNoCrashAndNoStuckWindow)
{
    ThreePrograms run;
    ASSERT_NO_FATAL_FAILURE(run.signInAll());
    auto& a = run.a;
    auto& b = run.b;
    auto& c = run.c;

    // The members leave first, one after the other; the host stays in its meeting alone and
    // leaves last.
    int conf = joinedMeeting(run);
    ASSERT_NE(conf, 0);
    ASSERT_NO_FATAL_FAILURE(attendeesAre(a, conf, 3, "A"));
    ASSERT_NO_FATAL_FAILURE(tilesOfThree(a, conf));
    run.grabAll("end_01_three");
    ASSERT_NO_FATAL_FAILURE(leaves(b));
    ASSERT_NO_FATAL_FAILURE(meetingOver(run, b, run.bobUser, "B"));
    ASSERT_NO_FATAL_FAILURE(attendeesAre(a, conf, 2, "A"));
    noTileOf(a, conf, "Bob", "A");
    EXPECT_TRUE(a.waitUntil([&] { return run.legsInRoomOf(run.demoUser) == 2; }, CallRun::kCallWait))
        << run.serviceState();
    ASSERT_NO_FATAL_FAILURE(leaves(c));
    ASSERT_NO_FATAL_FAILURE(meetingOver(run, c, run.carolUser, "C"));
    ASSERT_NO_FATAL_FAILURE(attendeesAre(a, conf, 1, "A"));
    noTileOf(a, conf, "Carol", "A");
    EXPECT_EQ(run.callsOf(run.demoUser).size(), 1u) << "the host's meeting lasts\n" << run.serviceState();
    ASSERT_EQ(CallRun::stateOf(a), "runs") << a.log();
    run.grabAll("end_02_host_alone");
    ASSERT_NO_FATAL_FAILURE(leaves(a));
    ASSERT_NO_FATAL_FAILURE(meetingOver(run, a, run.demoUser, "A"));
    EXPECT_TRUE(a.waitUntil([&] { return run.inCall().empty(); }, CallRun::kCallWait)) << run.sbcState();

    // The host leaves first, its attendee page open: the meeting ends for the two invited.
    conf = invitedMeeting(run);
    ASSERT_NE(conf, 0);
    ASSERT_NO_FATAL_FAILURE(attendeesAre(a, conf, 3, "A"));
    ASSERT_NO_FATAL_FAILURE(tilesOfThree(a, conf));
    run.grabAll("end_03_invited");
    ASSERT_NO_FATAL_FAILURE(leaves(a));
    ASSERT_NO_FATAL_FAILURE(meetingOver(run, a, run.demoUser, "A"));
    ASSERT_NO_FATAL_FAILURE(meetingOver(run, b, run.bobUser, "B"));
    ASSERT_NO_FATAL_FAILURE(meetingOver(run, c, run.carolUser, "C"));
    EXPECT_TRUE(a.waitUntil([&] { return run.inCall().empty(); }, CallRun::kCallWait)) << run.sbcState();
    run.grabAll("end_04_host_left");

    // A member's program quits: the meeting goes on for the other two; then the host's program
    // quits and the meeting ends for the last member.
    conf = joinedMeeting(run);
    ASSERT_NE(conf, 0);
    ASSERT_NO_FATAL_FAILURE(attendeesAre(a, conf, 3, "A"));
    std::chrono::milliseconds took{0};
    EXPECT_TRUE(CallRun::quitsInTime(c, took)) << "C took " << took.count() << " ms\n" << c.log();
    ASSERT_NO_FATAL_FAILURE(attendeesAre(a, conf, 2, "A"));
    noTileOf(a, conf, "Carol", "A");
    noTileOf(b, ThreePrograms::waitWindowShowing(b, "confLeaveButton"), "Carol", "B");
    EXPECT_TRUE(a.waitUntil([&] { return run.legsInRoomOf(run.demoUser) == 2; }, CallRun::kCallWait))
        << run.serviceState();
    ASSERT_EQ(CallRun::stateOf(b), "runs") << b.log();
    EXPECT_TRUE(CallRun::quitsInTime(a, took)) << "A took " << took.count() << " ms\n" << a.log();
    ASSERT_NO_FATAL_FAILURE(meetingOver(run, b, run.bobUser, "B"));
    EXPECT_TRUE(b.waitUntil([&] { return run.inCall().empty(); }, CallRun::kCallWait)) << run.sbcState();
    b.grab("e2e_conf_end_05_quits_b");
}

} // namespace
