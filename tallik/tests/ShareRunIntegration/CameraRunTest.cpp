// Two real programs in a call: A turns its camera on from the call screen and B's conference
// window shows A's synthetic camera (its colour bars found on a grab of B's display); each gallery
// names both parties, the own tile "(you)", the other by name with its audio; A turns the camera
// off in its conference window and the bars leave B's screen, where A's tile shows A's card, as
// A's own tile does on A's; A leaves and the call ends.
// Grabs: <build>/grabs/e2e_share_*.png.
#include "ShareRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

namespace {

using TwoPrograms = ShareRun::Run;

TEST(ShareRun, ACamerasPictureReachesBsConferenceWindow)
{
    TwoPrograms run;
    ASSERT_NO_FATAL_FAILURE(run.callAndAnswer());
    auto& a = run.a;
    auto& b = run.b;

    ASSERT_TRUE(run.waitBarsAtB(false, "10_before")) << "bars on B before any camera: " << run.lastBars;

    ASSERT_NO_FATAL_FAILURE(run.pressCallButton("Video", "video"));
    ASSERT_TRUE(run.waitBarsAtB(true, "11_camera")) << "bar pixels on B " << run.lastBars << "; A "
                                                    << TwoPrograms::state(a) << ", B " << TwoPrograms::state(b) << "\n"
                                                    << TwoPrograms::probes(b) << ShareRun::tail(b.log());
    std::cerr << "B shows " << run.lastBars << " pixels of each bar\n";
    a.grab("e2e_share_11_camera_a");

    // The camera turned on opened A's conference window over its call screen: A turns it off
    // there, and B's window no longer shows its picture; then A leaves.
    const int conferenceA = TwoPrograms::waitWindowShowing(a, "confVideoButton");
    ASSERT_NE(conferenceA, 0) << TwoPrograms::probes(a);
    const int conferenceB = TwoPrograms::waitWindowShowing(b, "confVideoButton");
    ASSERT_NE(conferenceB, 0) << TwoPrograms::probes(b);
    // Each gallery names both parties: the own tile as "(you)", the other, whose audio flows, by name.
    const std::vector<std::string> namesA{"Bob", "Demo User (you)"}, namesB{"Bob (you)", "Demo User"};
    EXPECT_TRUE(a.waitUntil([&] { return ShareRun::tileNames(a, conferenceA) == namesA; }))
        << "A's tiles: " << ShareRun::joined(ShareRun::tileNames(a, conferenceA));
    EXPECT_TRUE(b.waitUntil([&] { return ShareRun::tileNames(b, conferenceB) == namesB; }))
        << "B's tiles: " << ShareRun::joined(ShareRun::tileNames(b, conferenceB));
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("confVideoButton", conferenceA));
    EXPECT_TRUE(run.waitBarsAtB(false, "12_camera_off")) << "bar pixels on B " << run.lastBars;
    // A's tile on B is A's card again, not its last picture, and A's own tile is its own card.
    const auto showsCard = [](const CallRun::AppSide& side, int window, const std::string& name) {
        return side.waitUntil([&] {
            for (const ChatRun::Control& c : side.controls(window))
                if (c.name == "confCardName" && c.text == name) return true;
            return false;
        });
    };
    EXPECT_TRUE(showsCard(b, conferenceB, "Demo User")) << "B's tiles: " << ShareRun::joined(ShareRun::tileNames(b, conferenceB));
    EXPECT_TRUE(showsCard(a, conferenceA, "Demo User (you)")) << "A's tiles: " << ShareRun::joined(ShareRun::tileNames(a, conferenceA));
    b.grab("e2e_share_12_camera_off_b");
    a.grab("e2e_share_12_camera_off_a");
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("confLeaveButton", conferenceA));
    EXPECT_TRUE(a.waitUntil([&] { return run.inCall().empty(); }, CallRun::kCallWait)) << a.log() << b.log();
}

} // namespace
