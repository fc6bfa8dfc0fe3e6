// Quitting while sharing: A calls B, B answers, A shares its desktop and B's screen shows it; A is
// told to quit (SIGTERM, the tray's Quit path) and exits with status 0 within 3 s, and so does B,
// which is viewing the share. Grabs: <build>/grabs/e2e_share_quit_*.png.
#include "ShareBox.h"
#include "ShareRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>

namespace {

using TwoPrograms = ShareRun::Run;

// A colour no window of either program shows, in a corner of A's screen.
constexpr uint32_t kBox = 0x2060D0;

TEST(ShareQuitRun, AProgramToldToQuitWhileSharingAndOneViewingExitWithStatusZeroInThreeSeconds)
{
    TwoPrograms run;
    ASSERT_NO_FATAL_FAILURE(run.callAndAnswer());
    auto& a = run.a;
    auto& b = run.b;
    ShareRun::ShareBox box(a.display, ShareRun::ShareBox::kCornerX, ShareRun::ShareBox::kCornerY,
                           ShareRun::ShareBox::kCornerWidth, ShareRun::ShareBox::kCornerHeight, kBox);
    ASSERT_TRUE(box.ok()) << "no connection to A's display " << a.display;
    const auto raise = [&] { box.raise(); };

    ASSERT_NO_FATAL_FAILURE(run.pressCallButton("Share screen", "share_screen"));
    const int chooser = TwoPrograms::waitWindowShowing(a, "sis.panel");
    ASSERT_NE(chooser, 0) << TwoPrograms::probes(a);
    ASSERT_TRUE(TwoPrograms::clickSettled(a, "sis.panel", chooser)) << TwoPrograms::probes(a);
    ASSERT_TRUE(run.waitColourAtB(kBox, true, "quit_01_shared", raise))
        << "box pixels on B " << run.lastColour << "\n"
        << run.sbcState() << "B's share:\n"
        << ShareRun::shareTrail(b.log()) << "A's share:\n"
        << ShareRun::shareTrail(a.log());

    std::chrono::milliseconds took{0};
    EXPECT_TRUE(CallRun::quitsInTime(a, took)) << "A took " << took.count() << " ms\n" << ShareRun::tail(a.log());
    std::cerr << "A (sharing) quit in " << took.count() << " ms\n";
    EXPECT_TRUE(CallRun::quitsInTime(b, took)) << "B took " << took.count() << " ms\n" << ShareRun::tail(b.log());
    std::cerr << "B (viewing) quit in " << took.count() << " ms\n";
}

} // namespace
