// Two real programs in a call: A turns its camera on from the call screen and B's conference
// window shows A's synthetic camera (its colour bars found on a grab of B's display); A turns it
// off in its conference window and the bars leave B's screen; A leaves and the call ends.
// Grabs: <build>/grabs/e2e_share_*.png.
#include "ShareRun.h"

#include <gtest/gtest.h>

#include <iostream>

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
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("confVideoButton", conferenceA));
    EXPECT_TRUE(run.waitBarsAtB(false, "12_camera_off")) << "bar pixels on B " << run.lastBars;
    ASSERT_NO_FATAL_FAILURE(a.clickWhenShown("confLeaveButton", conferenceA));
    EXPECT_TRUE(a.waitUntil([&] { return run.inCall().empty(); }, CallRun::kCallWait)) << a.log() << b.log();
}

} // namespace
