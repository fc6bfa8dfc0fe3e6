#pragma once
// Steps of a person at the real program that several end-to-end runs share: clicking a control
// once it has settled or by its text, scrolling it into view, a probe written after now, waiting
// for a screen's answers, hovering until the hover shows, signing in the demo account by its QR
// code, and answering a file dialog.
#include "AppRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace SignInRun {

// Clicks the control of that name once it shows.
inline void clickWhenShown(AppSide& run, const std::string& name)
{
    run.clickWhenShown(name);
}

// The first shown control of that name whose text holds text (none when none shows in time).
inline std::optional<Control> withText(AppSide& run, const std::string& name, const std::string& text)
{
    std::optional<Control> found;
    run.waitUntil([&] {
        for (const Control& c : run.controls())
            if (c.name == name && c.text.find(text) != std::string::npos) {
                found = c;
                return true;
            }
        return false;
    });
    return found;
}

// Clicks the first shown control of that name whose text holds text.
inline void clickText(AppSide& run, const std::string& name, const std::string& text)
{
    auto c = withText(run, name, text);
    ASSERT_TRUE(c) << name << " " << text << "\n" << DesktopTest::readFile(run.probeFile());
    run.click(*c);
}

// Clicks the control whose name holds blanks (the probe's line parser stops at the first one).
inline void clickSpaced(AppSide& run, const std::string& name)
{
    std::optional<Control> found;
    ASSERT_TRUE(run.waitUntil([&] {
        std::istringstream in(DesktopTest::readFile(run.probeFile()));
        for (std::string line; std::getline(in, line);) {
            if (line.rfind(name + " ", 0) != 0) continue;
            std::istringstream f(line.substr(name.size()));
            Control c;
            c.name = name;
            if (f >> c.x >> c.y >> c.w >> c.h) found = c;
        }
        return found.has_value();
    })) << name << "\n"
        << DesktopTest::readFile(run.probeFile());
    run.click(*found);
}

// The lines of a probe the program wrote after this call (nullopt when none came within the
// limit): the pointer moves by a pixel, and the first probe that reports it there shows the
// window as it is since then (a read before may show a tree the program has already left).
inline std::optional<std::vector<Control>> freshControls(const AppSide& side,
                                                         std::chrono::seconds limit = std::chrono::seconds(60))
{
    const auto was = side.waitFor("pointer", 1, limit);
    if (!was) return std::nullopt;
    const int x = was->x > 0 ? was->x - 1 : was->x + 1, y = was->y;
    side.xdotool({"mousemove", std::to_string(x), std::to_string(y)});
    std::vector<Control> seen;
    const bool reported = side.waitUntil(
        [&] {
            seen = side.controls();
            for (const Control& c : seen)
                if (c.name == "pointer") return c.x == x && c.y == y;
            return false;
        },
        limit, std::chrono::milliseconds(100));
    if (!reported) return std::nullopt;
    return seen;
}

// Turns the wheel over the control until it lies inside the 800-pixel screen. Each turn is waited
// for whole: xdotool spaces its clicks, and a probe written after the first would show the
// control in place while the others still scroll it.
inline void scrollIntoView(AppSide& run, const std::string& name)
{
    for (int i = 0; i < 20; ++i) {
        auto c = run.waitFor(name);
        ASSERT_TRUE(c) << name << "\n" << DesktopTest::readFile(run.probeFile());
        if (c->y + c->h < 760) return;
        run.xdotool({"mousemove", std::to_string(c->x + c->w / 2), "400", "click", "--repeat", "3", "5"});
        ASSERT_TRUE(freshControls(run)) << DesktopTest::readFile(run.probeFile());
    }
}

// Waits until requested holds (the service has seen what the screen asked for) and a probe written
// after that shows neither a progress dialog nor a wait indicator: the answers are handled and the
// screen drawn again from them. False when that did not come within the limit.
inline bool waitAnswered(const AppSide& side, const std::function<bool()>& requested,
                         std::chrono::seconds limit = std::chrono::seconds(60))
{
    return side.waitUntil(
        [&] {
            if (!requested()) return false;
            const auto fresh = freshControls(side);
            return fresh && std::none_of(fresh->begin(), fresh->end(), [](const Control& c) {
                       return c.name == "progressDialog" || c.name == "waitIndicator";
                   });
        },
        limit);
}

// Puts the pointer on the middle of the control that where finds (looked up again each time)
// until a probe written after the move shows the control named shows, which the pointer's
// presence brings (a "more" button over a card); that control, or nullopt. A widget built again
// under a pointer that stays put gets no enter event: each try moves the pointer by a pixel.
inline std::optional<Control> hoverUntilShown(const AppSide& side, const std::function<std::optional<Control>()>& where,
                                              const std::string& shows, int tries = 20)
{
    for (int i = 0; i < tries; ++i) {
        const auto target = where();
        if (!target) return std::nullopt;
        const int x = target->x + target->w / 2 + i % 2, y = target->y + target->h / 2;
        side.xdotool({"mousemove", std::to_string(x), std::to_string(y)});
        std::optional<Control> found;
        side.waitUntil(
            [&] {
                const auto at = side.find("pointer");
                if (!at || at->x != x || at->y != y) return false;
                found = side.find(shows);
                return true;
            },
            std::chrono::seconds(60), std::chrono::milliseconds(100));
        // The hover may take a moment to show it.
        if (!found) found = side.waitFor(shows, 1, std::chrono::seconds(5));
        const auto still = where();
        if (found && still && still->x == target->x && still->y == target->y) return found;
    }
    return std::nullopt;
}

// Clicks the control of that name once it shows and holds its place, in a probe written after the
// one that showed it too: a starved program may not have drawn a scroll, a relayout or a page's
// slide for longer than clickWhenShown's moment of rest.
inline void clickSettled(const AppSide& side, const std::string& name)
{
    for (int i = 0; i < 20; ++i) {
        const auto seen = side.waitFor(name);
        ASSERT_TRUE(seen) << name << " never showed\n" << DesktopTest::readFile(side.probeFile());
        const auto fresh = freshControls(side);
        ASSERT_TRUE(fresh) << "no probe came\n" << DesktopTest::readFile(side.probeFile());
        const auto now = std::find_if(fresh->begin(), fresh->end(), [&](const Control& c) { return c.name == name; });
        if (now != fresh->end() && now->x == seen->x && now->y == seen->y && now->w == seen->w && now->h == seen->h)
            break;
    }
    ASSERT_NO_FATAL_FAILURE(side.clickWhenShown(name));
}

// Clicks the control of that name once it has settled (clickSettled) until effect holds. A page
// built again between the press and the release (on a load's answer) loses the click, as it would
// a person's, who clicks again: the click is repeated only while the effect has not come within a
// while and a probe written after that still shows the control. Fails when the effect has not come
// by the limit.
inline void clickUntil(const AppSide& side, const std::string& name, const std::function<bool()>& effect,
                       std::chrono::seconds limit = std::chrono::seconds(60))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        ASSERT_NO_FATAL_FAILURE(clickSettled(side, name));
        if (side.waitUntil(effect, std::chrono::seconds(10))) return;
        const auto fresh = freshControls(side);
        const bool still = fresh && std::any_of(fresh->begin(), fresh->end(),
                                                [&](const Control& c) { return c.name == name; });
        // Gone: the click took, its effect is on its way.
        if (!still || std::chrono::steady_clock::now() >= deadline) {
            ASSERT_TRUE(side.waitUntil(effect, limit))
                << "clicking " << name << " had no effect\n" << DesktopTest::readFile(side.probeFile());
            return;
        }
        std::cerr << "clicking " << name << " had no effect: again\n";
    }
}

// Clicks the control (clickUntil above) until the control named opens shows.
inline void clickUntil(const AppSide& side, const std::string& name, const std::string& opens)
{
    ASSERT_NO_FATAL_FAILURE(clickUntil(side, name, [&] { return side.find(opens).has_value(); }));
}

// Clicks the first row of the list whose title begins with title once a probe written after the
// one before shows it in the same place.
inline void clickRowTitled(const AppSide& side, const std::string& title)
{
    std::optional<Control> last;
    for (int i = 0; i < 20; ++i) {
        const auto fresh = freshControls(side);
        ASSERT_TRUE(fresh) << "no probe came\n" << DesktopTest::readFile(side.probeFile());
        std::optional<Control> now;
        for (const Control& c : *fresh)
            if (c.name == "rowTitle" && c.text.rfind(title, 0) == 0) {
                now = c;
                break;
            }
        if (now && last && now->x == last->x && now->y == last->y) {
            side.click(*now);
            return;
        }
        last = now;
    }
    FAIL() << "no row " << title << " held its place\n" << DesktopTest::readFile(side.probeFile());
}

// In the open "Join meeting" dialog, picks the row whose title begins with title and clicks Join,
// until Join closes the dialog. The picker builds its rows again as the service's suggestions for
// the typed text come in, and a pick whose press and release straddle that is lost: Join, without
// a pick, does nothing, and the person picks again. grabName: a grab of the pick, before Join.
inline void pickAndJoin(const AppSide& side, const std::string& title, const std::string& grabName = {})
{
    for (int i = 0; i < 3; ++i) {
        ASSERT_NO_FATAL_FAILURE(clickRowTitled(side, title));
        if (!grabName.empty() && i == 0) side.grab(grabName);
        ASSERT_NO_FATAL_FAILURE(clickSettled(side, "joinButton"));
        if (side.waitGone("joinMeeting", 1, std::chrono::seconds(15))) return;
        std::cerr << "the pick of " << title << " was lost: again\n";
    }
    FAIL() << "Join never took\n" << DesktopTest::readFile(side.probeFile());
}

// From the first start to the signed-in main window of the demo account, by a scanned QR code.
inline void signInByQr(AppRun& run, const char* grabName = nullptr, const char* signedIn = "signedIn")
{
    run.signInByQr(run.webApi->demoSubscriptionId(), grabName, signedIn);
}

// A top-level window of that exact title (a file dialog) shows.
inline bool windowShown(const AppSide& side, const std::string& title)
{
    return side.waitUntil(
        [&] { return side.xdotool({"search", "--onlyvisible", "--name", "^" + title + "$"}) == 0; },
        std::chrono::seconds(30), std::chrono::milliseconds(200));
}

// The keyboard focus to the program's main window, as a window manager gives it back when a
// dialog closes (the displays have none): the window under the pointer at its middle.
inline void focusMainWindow(const AppSide& side)
{
    const auto main = side.find("appWindow");
    ASSERT_TRUE(main) << DesktopTest::readFile(side.probeFile());
    side.xdotool({"mousemove", std::to_string(main->x + main->w / 2), std::to_string(main->y + main->h / 2)});
    DesktopTest::Child tool({"/usr/bin/xdotool", "getmouselocation", "--shell"}, {"DISPLAY=" + side.display});
    std::string window;
    for (std::string line = tool.readLine(); !line.empty(); line = tool.readLine())
        if (line.rfind("WINDOW=", 0) == 0) window = line.substr(7);
    tool.wait();
    ASSERT_FALSE(window.empty());
    side.xdotool({"windowfocus", "--sync", window});
}

// A Qt file-open dialog of that title takes the path in its name field (it has the focus), then
// Return; the main window gets the focus back.
inline void answerOpenDialog(const AppSide& side, const std::string& title, const std::string& path)
{
    ASSERT_TRUE(windowShown(side, title)) << "no \"" << title << "\" dialog\n" << side.log();
    side.xdotool({"search", "--onlyvisible", "--name", "^" + title + "$", "windowfocus", "--sync"});
    side.xdotool({"key", "ctrl+a"});
    side.type(path);
    side.xdotool({"key", "Return"});
    // The name field's completer may take the first Return.
    if (!side.waitGoneWindow("^" + title + "$", std::chrono::seconds(3))) side.xdotool({"key", "Return"});
    ASSERT_TRUE(side.waitGoneWindow("^" + title + "$")) << "the \"" << title << "\" dialog stayed";
    ASSERT_NO_FATAL_FAILURE(focusMainWindow(side));
}

} // namespace SignInRun
