#pragma once
// The steps of the chat runs: waits on the UI probe of a side (controls, history rows, the pointer),
// a screen at rest, clicks on a history row once the pointer is seen on it, a picture to paste, a
// colour in a grab, the chat tab; the fixture with both programs signed in, and ASSERT_STEP, which
// fails the test (both screens grabbed) when a step's screen does not show.
#include "ChatIntegration/ChatRun.h"

#include <QImage>
#include <QPoint>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

namespace ChatRun {

using SignInRun::Control;

// The bound of a wait for what a step shows: generous, as it only runs out when the step failed
// (a loaded machine takes seconds where an idle one takes milliseconds).
inline constexpr auto kShort = std::chrono::seconds(60);

inline std::string probeOf(const AppSide& side)
{
    return DesktopTest::readFile(side.probeFile());
}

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
    side.waitUntil(
        [&] {
            for (const Control& c : side.controls())
                if (c.name.rfind(prefix, 0) == 0 && c.text.find(text) != std::string::npos) {
                    found = c;
                    return true;
                }
            return false;
        },
        limit);
    return found;
}

// The shown history row whose text holds text.
inline std::optional<Row> rowWithText(const AppSide& side, const std::string& text, std::chrono::seconds limit = kShort)
{
    std::optional<Row> found;
    side.waitUntil(
        [&] {
            for (const Row& r : ChatRun::historyRows(side))
                if (r.text.find(text) != std::string::npos) {
                    found = r;
                    return true;
                }
            return false;
        },
        limit);
    return found;
}

// The probe has not changed for a while: the screen is at rest. False when it kept changing.
inline bool settle(const AppSide& side, std::chrono::milliseconds rest = std::chrono::milliseconds(400))
{
    std::string last = probeOf(side);
    for (int i = 0; i < 100; ++i) {
        side.waitForChange(rest);
        const std::string now = probeOf(side);
        if (now == last) return true;
        last = now;
    }
    return false;
}

// The shown history row with that time stamp, as the probe has it now.
inline std::optional<Row> rowNow(const AppSide& side, uint64_t ts)
{
    for (const Row& r : ChatRun::historyRows(side))
        if (r.ts == ts) return r;
    return std::nullopt;
}

// The probe's history has settled: no history load runs, no jump waits for its layout and no
// layout is pending ("historyState" f-bits 1, 2 and 8 clear; 4, not all measured, may stay in a
// long history). True without a history.
inline bool historySettled(const AppSide& side)
{
    for (const Control& c : side.controls())
        if (c.name == "historyState" && c.text.size() > 1 && (std::stoi(c.text.substr(1)) & (1 | 2 | 8)) != 0)
            return false;
    return true;
}

// The first shown history row that pick takes, found once the history has settled and is at rest
// (a jump or a load may still move the rows after the first of them show).
inline std::optional<Row> rowAtRest(const AppSide& side, const std::function<bool(const Row&)>& pick,
                                    std::chrono::seconds limit = kShort)
{
    std::optional<Row> found;
    side.waitUntil(
        [&] {
            if (!historySettled(side) || !settle(side) || !historySettled(side)) return false;
            for (const Row& r : ChatRun::historyRows(side))
                if (pick(r)) {
                    found = r;
                    return true;
                }
            return false;
        },
        limit);
    return found;
}

// Where the program sees the pointer: the probe's "pointer x y" line and the history row under it
// ("historyRow.<ts>", or empty).
struct Pointer {
    int x = -1, y = -1;
    std::string row;
};
inline std::optional<Pointer> pointerOf(const AppSide& side)
{
    const auto c = side.find("pointer");
    if (!c) return std::nullopt;
    return Pointer{c->x, c->y, c->text};
}

// Clicks a point of the history row with time stamp ts (where: the point for the row as it shows
// now, nullopt for none) with the button, once the history is at rest, the program sees the
// pointer there and the row under it is that row. The place is taken again when the history
// moved meanwhile. False when the row or the point did not show, or the history never held still.
inline bool clickRow(const AppSide& side, uint64_t ts, const std::function<std::optional<QPoint>(const Row&)>& where,
                     int button = 1)
{
    const std::string meant = "historyRow." + std::to_string(ts);
    for (int attempt = 0; attempt < 10; ++attempt) {
        side.waitUntil([&] { return historySettled(side); }, kShort);
        settle(side);
        const auto row = rowNow(side, ts);
        if (!row) return false;
        const auto at = where(*row);
        if (!at) return false;
        side.xdotool({"mousemove", std::to_string(at->x()), std::to_string(at->y())});
        std::optional<Pointer> seen;
        side.waitUntil(
            [&] {
                seen = pointerOf(side);
                return seen && seen->x == at->x() && seen->y == at->y();
            },
            kShort, std::chrono::milliseconds(100));
        // The hover may change the row's look: at rest again before the check.
        settle(side);
        seen = pointerOf(side);
        const auto still = rowNow(side, ts);
        if (!seen || seen->x != at->x() || seen->y != at->y() || seen->row != meant || !still || still->y != row->y ||
            still->h != row->h)
            continue;
        side.xdotool({"click", std::to_string(button)});
        return true;
    }
    return false;
}

// A small picture for the clipboard.
inline std::string writePicture(const std::string& path)
{
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(QColor(0x30, 0x80, 0xFF));
    image.save(QString::fromStdString(path), "PNG");
    return path;
}

// The side's clipboard offers the type (xclip started just before owns the selection only once it
// has run): true once its targets list it, false when they never did within the limit.
inline bool clipboardOffers(const AppSide& side, const std::string& type, std::chrono::seconds limit = kShort)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        DesktopTest::Child tool({"/usr/bin/xclip", "-o", "-selection", "clipboard", "-t", "TARGETS"},
                                {"DISPLAY=" + side.display});
        bool offered = false;
        for (std::string line = tool.readLine(); !line.empty(); line = tool.readLine())
            offered = offered || line == type;
        tool.wait();
        if (offered) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        side.waitForChange(std::chrono::milliseconds(100));
    }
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

// Fails the test when the step's screen does not show, both screens grabbed as they are.
#define ASSERT_STEP(cond, step, side)                                                                                  \
    if (!(cond)) {                                                                                                     \
        run.grabBoth(std::string("99_failed_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());     \
        FAIL() << "step \"" << step << "\" did not happen\n" << ::ChatRun::probeOf(side);                              \
    }

} // namespace ChatRun
