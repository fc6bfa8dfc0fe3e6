// The history's scroll controller: jumps before the viewport has a size, silent corrections and
// the running fling's correction.
#include "HistoryHarness.h"

#include <gtest/gtest.h>

namespace HistoryTest {
namespace {

// Sums the corrections it is handed, so a test can tell what reached the fling apart from what
// moved the position.
class FakeFling : public ScrollActivity {
public:
    void addOffsetCorrection(double d) override { correction += d; }
    double correction = 0;
};

TEST(ChatHistoryScrollController, JumpWithoutDimensionsIsLoggedAndRecorded)
{
    Harness h;
    int notified = 0;
    h.controller.addListener([&] { ++notified; });
    h.controller.attach(&h.position);
    h.position.dims = false;
    h.position.px = 5;
    // The position stays at 5, yet 120 is recorded as the jump offset and the listeners hear of it
    // once.
    h.controller.jumpTo(120);
    EXPECT_TRUE(contains(h.panics, "Fail history scroll jump, no dimensions"));
    EXPECT_EQ(h.position.px, 5);
    EXPECT_EQ(h.controller.jumpOffset(), 120);
    EXPECT_EQ(h.controller.lastOffset(), 120);
    EXPECT_EQ(h.controller.initialPixels(), 120);
    EXPECT_EQ(notified, 1);
}

TEST(ChatHistoryScrollController, CorrectionsAreSilentAndReachTheFling)
{
    Harness h;
    int notified = 0;
    h.controller.addListener([&] { ++notified; });
    FakeFling fling;
    h.controller.setActivity(&fling);

    // Without a position: nothing moves, only the fling's correction.
    EXPECT_EQ(h.controller.fixPosition(30), 0);
    EXPECT_EQ(fling.correction, 30);
    // A shift is the target less the current place. With no position there is none to compute, so
    // the target comes back as it is and the fling gets nothing.
    EXPECT_EQ(h.controller.fixPositionTo(70), 70);
    EXPECT_EQ(fling.correction, 30);

    h.controller.attach(&h.position);
    h.position.px = 100;
    EXPECT_EQ(h.controller.fixPosition(-40), 60);
    EXPECT_EQ(h.position.px, 60);
    EXPECT_EQ(h.controller.fixPositionTo(90), 90);
    // Going from 60 to 90 hands over a shift of 30, so the sum is 20, and it stays there once the
    // fling has been disposed.
    EXPECT_EQ(fling.correction, 30 - 40 + 30);
    EXPECT_EQ(notified, 0);

    h.controller._onActivityDisposed(&fling);
    h.controller.fixPosition(5);
    EXPECT_EQ(fling.correction, 20);
}

TEST(ChatHistoryScrollController, OffsetFollowsThePositionOrTheLastSeen)
{
    Harness h;
    h.controller.jumpTo(44);
    EXPECT_EQ(h.controller.offset(), 44);
    h.controller.attach(&h.position);
    h.position.px = 10;
    EXPECT_EQ(h.controller.offset(), 10);
    // px was written directly, so this tells the controller of the move to 10. After the detach
    // the offset falls back to that value instead of the earlier 44.
    h.controller.notifyListeners();
    h.controller.detach(&h.position);
    EXPECT_EQ(h.controller.offset(), 10);
}

} // namespace
} // namespace HistoryTest
