// Two real programs in a call: A shares one application's window from the share chooser ("Choose
// apps", the window by its title, "Share") and B's conference window shows that window (its colour
// on a grab of B's display) and nothing else of A's desktop (a box of another colour beside it stays
// away); A stops sharing and the window's colour leaves B's screen. The window belongs to a process
// of its own (ShareWindow). Grabs: <build>/grabs/e2e_share_3*.png.
#include "ShareBox.h"
#include "ShareRun.h"
#include "ShareWindow.h"

#include <gtest/gtest.h>

#include <iostream>

namespace {

using TwoPrograms = ShareRun::Run;
using ChatRun::Control;

// Colours no window of either program shows: the shared window's orange, and the green of a box
// on A's display that is not shared. Both stand beside A's main window on its 1280 x 800 screen.
constexpr uint32_t kWindow = 0xE08020;
constexpr uint32_t kBox = 0x20D060;
constexpr const char* kTitle = "Share run window";
// The window in the applications page's preview (300 x 206 for A's whole screen): about 28 x 84.
constexpr int kPreviewShown = 500;

// Whether side's window shows a control of that name with that text.
bool showing(const ChatRun::AppSide& side, int window, const std::string& name, const std::string& text)
{
    for (const Control& c : side.controls(window))
        if (c.name == name && c.text == text) return true;
    return false;
}

TEST(ShareRun, OneWindowOfAnotherApplicationReachesBAloneAndLeavesWhenAStops)
{
    TwoPrograms run;
    ASSERT_NO_FATAL_FAILURE(run.callAndAnswer());
    auto& a = run.a;
    auto& b = run.b;
    ShareRun::ShareWindow window(a.display, kTitle, 4, 420, 118, 360, kWindow);
    ASSERT_TRUE(window.ok()) << "no window on A's display " << a.display << ": " << window.output();
    ShareRun::ShareBox box(a.display, 1160, 40, 110, 300, kBox);
    ASSERT_TRUE(box.ok()) << "no connection to A's display " << a.display;
    const auto raise = [&] {
        window.raise();
        box.raise();
    };
    ASSERT_TRUE(run.waitColourAtB(kWindow, false, "30_before", raise))
        << "the window's colour on B before sharing: " << run.lastColour;

    // A opens the share chooser from its call screen, turns to its applications and picks the
    // window by its title.
    ASSERT_NO_FATAL_FAILURE(run.pressCallButton("Share screen", "share_screen"));
    const int chooser = TwoPrograms::waitWindowShowing(a, "sis.panel");
    ASSERT_NE(chooser, 0) << TwoPrograms::probes(a);
    ASSERT_TRUE(TwoPrograms::clickSettled(a, chooser, [](const Control& c) {
        return c.name == "sis.panel" && c.text == "Choose apps";
    })) << TwoPrograms::probes(a);
    a.grab("e2e_share_31_chooser_a");
    const int apps = TwoPrograms::waitWindowShowing(a, "sis.share");
    ASSERT_NE(apps, 0) << "Choose apps did not open the applications page\n" << TwoPrograms::probes(a);
    ASSERT_TRUE(TwoPrograms::clickSettled(a, apps,
                                          [](const Control& c) { return c.name == "sis.item" && c.text == kTitle; }))
        << "no item \"" << kTitle << "\"\n"
        << TwoPrograms::probes(a);
    ASSERT_TRUE(a.waitUntil([&] { return showing(a, apps, "sis.item.selected", kTitle); }, CallRun::kCallWait))
        << TwoPrograms::probes(a) << ShareRun::tail(a.log());
    // The page's preview shows what is chosen: the window.
    int previewed = -1;
    ASSERT_TRUE(a.waitUntil(
        [&] {
            const auto preview = a.find("sis.preview", apps);
            if (!preview) return false;
            const QImage shot(QString::fromStdString(a.grab("e2e_share_32_apps_a")));
            previewed = ShareRun::colourPixels(shot.copy(preview->x, preview->y, preview->w, preview->h), kWindow);
            return previewed >= kPreviewShown;
        },
        CallRun::kCallWait, std::chrono::milliseconds(500)))
        << "window pixels in A's preview " << previewed << "\n"
        << TwoPrograms::probes(a) << ShareRun::tail(a.log());
    ASSERT_TRUE(TwoPrograms::clickSettled(a, "sis.share", apps)) << TwoPrograms::probes(a);

    ASSERT_TRUE(run.waitColoursAtB(kWindow, kBox, "33_shared", raise))
        << "window pixels on B " << run.lastColour << ", box pixels " << run.lastAbsent << "; A "
        << TwoPrograms::state(a) << ", B " << TwoPrograms::state(b) << "\n"
        << TwoPrograms::probes(b) << run.sbcState() << "B's share:\n"
        << ShareRun::shareTrail(b.log()) << "A's share:\n"
        << ShareRun::shareTrail(a.log()) << ShareRun::tail(b.log()) << "\nA:\n"
        << ShareRun::tail(a.log());
    std::cerr << "B shows " << run.lastColour << " pixels of A's window and " << run.lastAbsent << " of the box\n";
    a.grab("e2e_share_33_shared_a");

    // A stops sharing: B's view of the window goes.
    ASSERT_NO_FATAL_FAILURE(run.stopSharing());
    EXPECT_TRUE(run.waitColourAtB(kWindow, false, "34_stopped", raise)) << "window pixels on B " << run.lastColour;
}

} // namespace
