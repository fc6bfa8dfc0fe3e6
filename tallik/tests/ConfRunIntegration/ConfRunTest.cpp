// Three real programs hold a meeting: A hosts it from the home page and its conference window
// opens; B and C join through "Join meeting" and the lobby's "Ask to join"; the three legs share
// one room of the SBC and every conference window shows the conference screen with its gallery.
// Grabs: <build>/grabs/e2e_conf_*.png.
#include "ConfRun.h"

#include <gtest/gtest.h>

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
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("mwButton.home"));
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("homeHostMeeting"));
    const int confA = ThreePrograms::waitWindowShowing(a, "confGallery");
    ASSERT_NE(confA, 0) << ThreePrograms::probes(a) << a.log();
    ASSERT_TRUE(a.waitUntil([&] { return run.legsInRoomOf(1) == 1; }, CallRun::kCallWait)) << a.log();
    run.grabAll("01_hosted");

    // B and C join from their home pages through the lobby.
    ASSERT_NO_FATAL_FAILURE(run.join(b, "Demo"));
    ASSERT_NO_FATAL_FAILURE(run.join(c, "Demo"));
    ASSERT_TRUE(a.waitUntil([&] { return run.legsInRoomOf(3) == 3; }, CallRun::kCallWait))
        << run.inCall().size() << " legs\n" << a.log() << b.log() << c.log();

    // Every conference window shows the conference screen with its gallery.
    for (const ChatRun::AppSide* side : {&a, &b, &c}) {
        const int conf = ThreePrograms::waitWindowShowing(*side, "confGallery");
        ASSERT_NE(conf, 0) << ThreePrograms::probes(*side);
        EXPECT_FALSE(side->find("lobbyAskToJoin", conf)) << ThreePrograms::probes(*side);
    }
    run.grabAll("02_joined");
}

} // namespace
