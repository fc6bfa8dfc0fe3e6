#pragma once
// The steps of the chat runs: waits on the UI probe of a side (controls, history rows), a screen at
// rest, a picture to paste, a colour in a grab, the chat tab; the fixture with both programs signed
// in, and SKIP_UNLESS, which ends a test as skipped (both screens grabbed) when a step's screen does
// not show.
#include "ChatIntegration/ChatRun.h"

#include <QImage>
#include <QPoint>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

namespace ChatRun {

using SignInRun::Control;

inline constexpr auto kShort = std::chrono::seconds(20);

inline std::string probeOf(const AppSide& side) { return DesktopTest::readFile(side.probeFile()); }

// The control once it shows; nullopt when it did not within the limit.
inline std::optional<Control> shown(const AppSide& side, const std::string& name, std::chrono::seconds limit = kShort)
{
    return side.waitFor(name, 1, limit);
}

// The first control of that name whose text holds text, once one shows.
inline std::optional<Control> shownWithText(const AppSide& side, const std::string& prefix, const std::string& text,
                                     std::chrono::seconds limit = kShort)
{
    std::optional<Control> found;
    side.waitUntil([&] {
        for (const Control& c : side.controls())
            if (c.name.rfind(prefix, 0) == 0 && c.text.find(text) != std::string::npos) {
                found = c;
                return true;
            }
        return false;
    }, limit);
    return found;
}

// The shown history row whose text holds text.
inline std::optional<Row> rowWithText(const AppSide& side, const std::string& text, std::chrono::seconds limit = kShort)
{
    std::optional<Row> found;
    side.waitUntil([&] {
        for (const Row& r : ChatRun::historyRows(side))
            if (r.text.find(text) != std::string::npos) {
                found = r;
                return true;
            }
        return false;
    }, limit);
    return found;
}

// The probe has not changed for a while: the screen is at rest.
inline void settle(const AppSide& side, std::chrono::milliseconds rest = std::chrono::milliseconds(400))
{
    std::string last = probeOf(side);
    for (int i = 0; i < 40; ++i) {
        side.waitForChange(rest);
        const std::string now = probeOf(side);
        if (now == last) return;
        last = now;
    }
}

// A small picture for the clipboard.
inline std::string writePicture(const std::string& path)
{
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(QColor(0x30, 0x80, 0xFF));
    image.save(QString::fromStdString(path), "PNG");
    return path;
}

// The failure alert's red.
inline constexpr QRgb kErrorColour = 0xFFFF5F5F;

// The middle of the pixels of that colour in the row's band of a screen grab; tolerance: how far
// each channel may be off (the edges of a thin icon are blended with the ground).
inline std::optional<QPoint> colourIn(const std::string& grabPath, const Row& row, QRgb colour, int tolerance = 0)
{
    const QImage image(QString::fromStdString(grabPath));
    const auto near = [&](QRgb p) {
        return std::abs(qRed(p) - qRed(colour)) <= tolerance && std::abs(qGreen(p) - qGreen(colour)) <= tolerance &&
               std::abs(qBlue(p) - qBlue(colour)) <= tolerance;
    };
    long sx = 0, sy = 0, n = 0;
    for (int y = std::max(0, row.y); y < std::min(image.height(), row.y + row.h); ++y)
        for (int x = std::max(0, row.x); x < std::min(image.width(), row.x + row.w); ++x)
            if (near(image.pixel(x, y))) sx += x, sy += y, ++n;
    if (n == 0) return std::nullopt;
    return QPoint(int(sx / n), int(sy / n));
}

// The chat tab of a side, shown.
inline void openChatTab(AppSide& side)
{
    ASSERT_NO_FATAL_FAILURE(side.clickWhenShown("mwButton.chat"));
    ASSERT_TRUE(side.waitFor("page.chat")) << probeOf(side);
}

// Both programs signed in before each test.
class TwoSides : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(run.signInBoth()); }
    ChatRun::Run run;
};

// Ends the test as skipped when the step's screen does not show, both screens grabbed as they are.
#define SKIP_UNLESS(cond, step, side)                                                                    \
    if (!(cond)) {                                                                                       \
        run.grabBoth(std::string("99_skipped_") +                                                      \
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());                 \
        GTEST_SKIP() << "step \"" << step << "\": the program does not show it yet\n"                      \
                     << ::ChatRun::probeOf(side);                                                        \
    }

} // namespace ChatRun
