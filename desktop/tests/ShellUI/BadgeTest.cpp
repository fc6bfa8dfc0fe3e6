/*
 * Checks the badge discs by reading single pixels of the rendered images, and saves the images
 * under the binary directory so they can also be looked at.
 */
#include "AppIcons.h"
#include "Badge.h"
#include "TestSupport/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(Badge, DiscsForCountsAreRedWithWhiteTextAndNoneForZero)
{
    EXPECT_TRUE(Badge::disc(0).isNull());
    EXPECT_TRUE(Badge::disc(-3).isNull());
    const std::string out = std::string(TK_BINARY_DIR) + "/desktop/badges";
    std::filesystem::create_directories(out);
    // The counts sit on both sides of a change in length: 9 to 10 and 99 to 100.
    for (int count : {9, 10, 99, 100}) {
        SCOPED_TRACE(count);
        QImage disc = Badge::disc(count);
        // The pixel reads below use fixed coordinates up to 47, so a wrong size ends the test
        // here.
        ASSERT_EQ(disc.size(), QSize(48, 48));
        EXPECT_TRUE(disc.save(QString::fromStdString(out + "/badge-" + std::to_string(count) + ".png")));
        EXPECT_EQ(qAlpha(disc.pixel(0, 0)), 0);                        // outside the disc
        EXPECT_EQ(disc.pixel(24, 4), QColor(0xff, 0x4d, 0x4d).rgba()); // the disc's colour
        int white = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x) white += disc.pixel(x, y) == 0xffffffffu;
        EXPECT_GT(white, 20); // the count is drawn
    }
    QImage over = Badge::overlay(AppIcons::normal(), 5).pixmap(48, 48).toImage();
    EXPECT_TRUE(over.save(QString::fromStdString(out + "/icon-5.png")));
    // The point lies towards the bottom right corner, where the overlay must differ from the plain
    // icon.
    EXPECT_NE(over.pixel(40, 40), AppIcons::normal().pixmap(48, 48).toImage().pixel(40, 40));
}
