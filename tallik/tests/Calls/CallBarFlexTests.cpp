/*
 * Takes one flex model through rest, hover, leave and tap; each step starts from the state the
 * step before it left, so their order matters.
 */
#include "Tallik/Calls/CallBarFlex.h"

#include <gtest/gtest.h>

using Tallik::Calls::CallBarFlex;
using Slot = CallBarFlex::Slot;

TEST(CallBarFlex, AtRestHoverAndTap)
{
    CallBarFlex f;
    const Slot fixed{false, 0};
    EXPECT_EQ(f.slots(3), (std::vector<Slot>{{true, 80}, fixed}));
    EXPECT_EQ(f.slots(1), (std::vector<Slot>{{true, 80}}));

    f.enter(1);
    EXPECT_EQ(f.slots(2), (std::vector<Slot>{{true, 80}, {true, 15}}));
    // Halfway through the 250 ms hover run: 15 + (30 - 15) / 2 = 22.5, which comes out as 22.
    f.advance(125);
    EXPECT_EQ(f.slots(2), (std::vector<Slot>{{true, 80}, {true, 22}}));
    f.advance(125);
    EXPECT_EQ(f.slots(2), (std::vector<Slot>{{true, 80}, {true, 30}}));
    EXPECT_TRUE(f.isExpanded(1));
    f.leave(1);
    EXPECT_EQ(f.slots(2), (std::vector<Slot>{{true, 80}, fixed}));
    EXPECT_FALSE(f.isExpanded(1));

    f.tap(1);
    EXPECT_EQ(f.slots(2), (std::vector<Slot>{{true, 15}, {true, 15}}));
    f.advance(250);
    EXPECT_EQ(f.slots(2), (std::vector<Slot>{fixed, {true, 80}}));
    EXPECT_EQ(f.selected(), 1);
    // Tapping the selected bar changes nothing; one bar left is selected.
    f.tap(1);
    EXPECT_EQ(f.animation(), CallBarFlex::Animation::none);
    // Asking for one bar puts the selection back from 1 to 0, so this call has to come before
    // selected() is read.
    EXPECT_EQ(f.slots(1), (std::vector<Slot>{{true, 80}}));
    EXPECT_EQ(f.selected(), 0);
}
