#pragma once
// Steps of a person at the real program that several end-to-end runs share: clicking a control
// once it has settled or by its text, scrolling it into view, signing in the demo account by its QR
// code, and answering a file dialog.
#include "AppRun.h"

#include <gtest/gtest.h>

#include <iostream>
#include <optional>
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

// Turns the wheel over the control until it lies inside the 800-pixel screen.
inline void scrollIntoView(AppRun& run, const std::string& name)
{
    for (int i = 0; i < 20; ++i) {
        auto c = run.waitFor(name);
        ASSERT_TRUE(c) << name << "\n" << DesktopTest::readFile(run.probeFile());
        if (c->y + c->h < 760) return;
        run.xdotool({"mousemove", std::to_string(c->x + c->w / 2), "400", "click", "--repeat", "3", "5"});
        run.waitForChange(std::chrono::milliseconds(500));
    }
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
