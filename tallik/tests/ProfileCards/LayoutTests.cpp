/*
 * Checks how half-width and full-width cards are arranged into rows, and which menu entries a card
 * offers for its current width.
 */
#include "Tallik/ProfileCards/UserGeneratedContentLayout.h"

#include <gtest/gtest.h>

using Tallik::ProfileCards::UserGeneratedContent;
using Tallik::ProfileCards::UserGeneratedContentAlignment;
using Tallik::ProfileCards::UserGeneratedContentLayout;

TEST(UgcLayoutPlace, HalvesPairUpFullWidthCardsTakeARowAndAnOpenRowClosesFirst)
{
    // Rows and columns are 10 px apart, and a row is as tall as its tallest card. In the fourth
    // case the full card ends at 50, the pair starts at 60 and is 120 high, so the last half
    // starts at 60 + 120 + 10 = 190. The height is then 190 + 60 = 250, with no gap after the last
    // row.
    struct Case {
        std::vector<QSize> sizes;
        std::vector<bool> half;
        std::vector<QPoint> offsets;
        int height;
    } cases[] = {
        {{}, {}, {}, 0},
        {{{195, 100}, {195, 80}}, {true, true}, {{0, 0}, {205, 0}}, 100},
        {{{195, 100}, {400, 50}}, {true, false}, {{0, 0}, {0, 110}}, 160},
        {{{400, 50}, {195, 100}, {195, 120}, {195, 60}},
         {false, true, true, true},
         {{0, 0}, {0, 60}, {205, 60}, {0, 190}},
         250},
        {{{195, 100}, {195, 100}, {400, 30}}, {true, true, false}, {{0, 0}, {205, 0}, {0, 110}}, 140},
    };
    for (const Case& c : cases) {
        const auto placed = UserGeneratedContentLayout::place(c.sizes, c.half);
        EXPECT_EQ(placed.offsets, c.offsets) << c.sizes.size();
        EXPECT_EQ(placed.height, c.height) << c.sizes.size();
    }
}

TEST(UgcLayoutPlace, TheMenuChangesTheWidthAndDeletes)
{
    auto half = UserGeneratedContent::memo(UserGeneratedContentAlignment::halfWidth, {"", "m"});
    // The original card has to stay half width here, since its own menu is still expected to offer
    // 100%.
    auto full = half->updateAlignment(UserGeneratedContentAlignment::fullWidth);
    EXPECT_EQ(UserGeneratedContentLayout::menuTexts(*half), (std::vector<QString>{"Change width to 100%", "Delete"}));
    EXPECT_EQ(UserGeneratedContentLayout::menuTexts(*full), (std::vector<QString>{"Change width to 50%", "Delete"}));
    EXPECT_TRUE(UserGeneratedContentLayout::menuTexts(*UserGeneratedContent::empty()).empty());
}
