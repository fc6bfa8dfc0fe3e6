#include "MonitorFit.h"

#include <gtest/gtest.h>

// A side longer than the work area takes the area's length from its edge, also on a screen smaller
// than the minimum; with no monitor the window opens at (0, 0) as 800 × 600.
TEST(MonitorFit, ALongSideTakesTheWorkAreaAndNoMonitorGivesTheMinimumAtTheOrigin)
{
    const struct {
        QRect rect;
        std::optional<QRect> area;
        QRect expected;
    } cases[] = {
        {{100, 50, 1024, 768}, QRect(0, 0, 1920, 1040), {100, 50, 1024, 768}},
        {{100, 50, 2000, 768}, QRect(0, 0, 1920, 1040), {0, 50, 1920, 768}},
        {{100, 50, 1024, 1200}, QRect(0, 0, 1920, 1040), {100, 0, 1024, 1040}},
        {{-200, -100, 1024, 768}, QRect(0, 0, 700, 500), {0, 0, 700, 500}},
        {{2000, 30, 1200, 900}, QRect(1920, 20, 1280, 700), {2000, 20, 1200, 700}},
        {{300, 200, 1024, 768}, std::nullopt, {0, 0, 800, 600}},
        {{300, 200, 1024, 768}, QRect(), {0, 0, 800, 600}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rect.x() << "," << c.rect.y() << " " << c.rect.width() << "x"
                                        << c.rect.height());
        EXPECT_EQ(MonitorFit::fitted(c.rect, c.area), c.expected);
    }
}

// Without a stored placement the main window opens at 1024 × 768 logical pixels, the conference
// window at 1024 × 768 device pixels: smaller in logical pixels on a scaled screen.
TEST(MonitorFit, TheConferenceWindowsDefaultSizeIsInDevicePixels)
{
    EXPECT_EQ(MonitorFit::defaultSize(1, 1.0), QSize(1024, 768));
    EXPECT_EQ(MonitorFit::defaultSize(1, 1.5), QSize(1024, 768));
    EXPECT_EQ(MonitorFit::defaultSize(2, 1.0), QSize(1024, 768));
    EXPECT_EQ(MonitorFit::defaultSize(2, 1.5), QSize(682, 512));
    EXPECT_EQ(MonitorFit::defaultSize(2, 2.0), QSize(512, 384));
}
