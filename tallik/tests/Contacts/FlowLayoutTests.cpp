/*
 * Checks where the delegate puts chips and the input in a box 400 wide, and when it asks for
 * another layout or reports a new height.
 */
#include "Tallik/Contacts/ContactsLayoutDelegate.h"

#include <gtest/gtest.h>

using Tallik::Contacts::ContactsLayoutDelegate;

// With gaps of 4, chips of 150 and 100 put the input at 258, past half of 400. The 142 left cannot
// hold a text of 200, so it moves to y 32 and the height is 32 + 30 = 62. After one chip of 150 it
// stays at 154.
TEST(CompactPickerFlow, ChipsWrapAndTheInputMovesDownOnlyPastHalfARow)
{
    struct Case {
        const char* name;
        std::vector<QSize> chips;
        int textWidth;
        std::vector<QPoint> placed;
        QPoint input;
        int inputWidth;
        int height; // after the follow-up pass
    } cases[] = {
        {"no chips", {}, 40, {}, {0, 0}, 400, 30},
        {"two chips leave room", {{100, 28}, {100, 28}}, 40, {{0, 0}, {104, 0}}, {208, 0}, 192, 30},
        {"under half a row the input stays whatever its text", {{150, 28}}, 380, {{0, 0}}, {154, 0}, 246, 30},
        {"past half a row a long text takes a row of its own",
         {{150, 28}, {100, 28}},
         200,
         {{0, 0}, {154, 0}},
         {0, 32},
         400,
         62},
        {"chips wrap", {{200, 28}, {150, 28}, {100, 28}}, 40, {{0, 0}, {204, 0}, {0, 32}}, {104, 32}, 296, 62},
        {"a chip wider than the box still starts the first row", {{500, 28}}, 40, {{0, 0}}, {0, 32}, 400, 62},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContactsLayoutDelegate d;
        // The first pass gives setTextWidth() a layout to measure against; the second shows its
        // effect.
        d.layout(400, c.chips, 30);
        d.setTextWidth(c.textWidth);
        const auto placed = d.layout(400, c.chips, 30);
        EXPECT_EQ(placed.chips, c.placed);
        EXPECT_EQ(placed.input, c.input);
        EXPECT_EQ(placed.inputWidth, c.inputWidth);
        EXPECT_EQ(d.contentHeight(), c.height);
    }
}

TEST(CompactPickerFlow, ATextWidthAsksForALayoutOnlyWhenItsFitChanges)
{
    ContactsLayoutDelegate d;
    int relayouts = 0, reported = 0;
    d.relayout = [&] { ++relayouts; };
    d.heightChanged = [&] { ++reported; };
    d.layout(400, {{300, 28}}, 30);
    // 400 - 300 - 4 leaves 96: 60 fits, 120 does not, and that change asks for the layout.
    EXPECT_EQ(d.freeWidth(), 96);
    EXPECT_FALSE(d.setTextWidth(60));
    EXPECT_TRUE(d.setTextWidth(120));
    EXPECT_EQ(relayouts, 1);
    d.layout(400, {{300, 28}}, 30); // the input moves down: the height grows
    EXPECT_EQ(d.contentHeight(), 62);
    EXPECT_EQ(reported, 0);
    d.layout(400, {{300, 28}}, 30); // the next pass reports it
    EXPECT_EQ(reported, 1);
}
