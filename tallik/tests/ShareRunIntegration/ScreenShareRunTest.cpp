// Two real programs in a call: A shares its screen from the share chooser and B's conference
// window shows A's desktop (a box of one colour drawn on A's display found on a grab of B's
// display); A's pointer moves over the box and B's view draws A's cursor where it went; A stops
// sharing and the box leaves B's screen. The tiles of B's window name each party once while A
// shares and after, and A's gallery names both after its share. Neither program's log holds the
// data network's credentials: its conference's name or a node's key. Grabs:
// <build>/grabs/e2e_share_*.png.
#include "ShareBox.h"
#include "ShareRun.h"

#include <gtest/gtest.h>

#include <QPoint>
#include <QRect>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace {

using TwoPrograms = ShareRun::Run;

// A green no window of either program shows, in a corner of A's 1280 x 800 screen.
constexpr uint32_t kBox = 0x20D060;

TEST(ShareRun, AsSharedScreenReachesBsConferenceWindowAndLeavesWhenAStops)
{
    TwoPrograms run;
    ASSERT_NO_FATAL_FAILURE(run.callAndAnswer());
    auto& a = run.a;
    auto& b = run.b;
    const QRect boxOnA(ShareRun::ShareBox::kCornerX, ShareRun::ShareBox::kCornerY, ShareRun::ShareBox::kCornerWidth,
                       ShareRun::ShareBox::kCornerHeight);
    ShareRun::ShareBox box(a.display, boxOnA.x(), boxOnA.y(), boxOnA.width(), boxOnA.height(), kBox);
    ASSERT_TRUE(box.ok()) << "no connection to A's display " << a.display;
    const auto raise = [&] { box.raise(); };
    ASSERT_TRUE(run.waitColourAtB(kBox, false, "20_before", raise))
        << "the box on B before sharing: " << run.lastColour;

    // A opens the share chooser from its call screen and picks its desktop.
    ASSERT_NO_FATAL_FAILURE(run.pressCallButton("Share screen", "share_screen"));
    const int chooser = TwoPrograms::waitWindowShowing(a, "sis.panel");
    ASSERT_NE(chooser, 0) << TwoPrograms::probes(a);
    a.grab("e2e_share_21_chooser_a");
    ASSERT_TRUE(TwoPrograms::clickSettled(a, "sis.panel", chooser)) << TwoPrograms::probes(a);
    ASSERT_TRUE(run.waitColourAtB(kBox, true, "22_shared", raise))
        << "box pixels on B " << run.lastColour << "; A " << TwoPrograms::state(a) << ", B " << TwoPrograms::state(b)
        << "\n"
        << TwoPrograms::probes(b) << run.sbcState() << "B's share:\n"
        << ShareRun::shareTrail(b.log()) << "A's share:\n"
        << ShareRun::shareTrail(a.log()) << ShareRun::tail(b.log()) << "\nA:\n"
        << ShareRun::tail(a.log());
    std::cerr << "B shows " << run.lastColour << " pixels of A's box\n";
    a.grab("e2e_share_22_shared_a");
    // The data network's credentials while A shares: the conference's name lets a node join, a
    // node's key lets whoever holds it speak as the node (the log wrote keys as 0x%08X).
    std::vector<std::string> secrets = run.conferenceNames();
    ASSERT_FALSE(secrets.empty());
    for (const auto& node : run.dataNet.nodes()) {
        char key[16];
        std::snprintf(key, sizeof key, "0x%08X", node.key);
        secrets.emplace_back(key);
    }

    // A's pointer goes over its box, to one place and then another: B's view draws A's cursor
    // there, scaled as the box is, and no longer where it was.
    const QPoint places[] = {{940, 660}, {1170, 760}};
    for (int i = 0; i < 2; ++i) {
        const QPoint at = places[i], away = places[1 - i];
        a.xdotool({"mousemove", std::to_string(at.x()), std::to_string(at.y())});
        const std::string step = "22" + std::string(1, char('a' + i)) + "_cursor";
        ASSERT_TRUE(run.waitCursorAtB(kBox, boxOnA, at, away, step, raise))
            << "A's cursor at " << at.x() << "," << at.y() << ": on B the box is at " << run.lastBoxAtB.x() << ","
            << run.lastBoxAtB.y() << " " << run.lastBoxAtB.width() << "x" << run.lastBoxAtB.height()
            << ", cursor pixels there " << run.lastCursorAt << ", at the other place " << run.lastCursorAway << "\n"
            << ShareRun::tail(b.log()) << "\nA:\n"
            << ShareRun::tail(a.log());
        std::cerr << "B draws A's cursor at " << at.x() << "," << at.y() << ": " << run.lastCursorAt
                  << " pixels (box on B " << run.lastBoxAtB.width() << "x" << run.lastBoxAtB.height() << ")\n";
    }

    // B's tiles beside the share name each party once: never the own tile twice.
    const int conferenceB = TwoPrograms::waitWindowShowing(b, "confVideoButton");
    ASSERT_NE(conferenceB, 0) << TwoPrograms::probes(b);
    const auto once = [](const std::vector<std::string>& names) {
        return std::count(names.begin(), names.end(), "Bob (you)") <= 1 &&
               std::count(names.begin(), names.end(), "Demo User") <= 1 &&
               std::all_of(names.begin(), names.end(),
                           [](const std::string& n) { return n == "Bob (you)" || n == "Demo User"; });
    };
    EXPECT_TRUE(once(ShareRun::tileNames(b, conferenceB)))
        << "B's tiles while A shares: " << ShareRun::joined(ShareRun::tileNames(b, conferenceB));
    b.grab("e2e_share_22_tiles_b");

    // A stops sharing: B's view of A's screen goes.
    ASSERT_NO_FATAL_FAILURE(run.stopSharing());
    EXPECT_TRUE(run.waitColourAtB(kBox, false, "23_stopped", raise)) << "box pixels on B " << run.lastColour;
    // Both galleries name both parties, the sharer with its audio.
    const std::vector<std::string> namesB{"Bob (you)", "Demo User"};
    EXPECT_TRUE(b.waitUntil([&] { return ShareRun::tileNames(b, conferenceB) == namesB; }))
        << "B's tiles after the share: " << ShareRun::joined(ShareRun::tileNames(b, conferenceB));
    // A's conference window, when its share opened one.
    const int conferenceA = TwoPrograms::windowShowing(a, "confVideoButton");
    if (conferenceA != 0) {
        const std::vector<std::string> namesA{"Bob", "Demo User (you)"};
        EXPECT_TRUE(a.waitUntil([&] { return ShareRun::tileNames(a, conferenceA) == namesA; }))
            << "A's tiles after its share: " << ShareRun::joined(ShareRun::tileNames(a, conferenceA));
    }
    a.grab("e2e_share_24_after_share_a");
    b.grab("e2e_share_24_after_share_b");

    for (const auto* program : {&a, &b}) {
        const std::string log = program->log();
        for (const std::string& secret : secrets) {
            std::string lines;
            for (size_t at = log.find(secret); at != std::string::npos; at = log.find(secret, at + 1)) {
                const size_t from = log.rfind('\n', at) + 1;
                lines += log.substr(from, log.find('\n', at) - from) + "\n";
            }
            EXPECT_TRUE(lines.empty()) << secret << " in " << (program == &a ? "A" : "B") << "'s log:\n" << lines;
        }
    }
}

} // namespace
