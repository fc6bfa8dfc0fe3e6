/*
 * Has a child process create the window, takes the window's id from its ready line, then raises
 * and repaints it over a separate X connection. If either step fails, ok() stays false and raise()
 * does nothing.
 */
#include "ShareWindow.h"

#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace ShareRun {

ShareWindow::ShareWindow(const std::string& display, const std::string& title, int x, int y, int width, int height,
                         uint32_t rgb)
{
    char colour[16];
    std::snprintf(colour, sizeof colour, "%06X", unsigned(rgb & 0xFFFFFF));
    m_process = std::make_unique<TestUtil::ChildProcess>(std::vector<std::string>{
        TK_SHARE_WINDOW, display, title, std::to_string(x), std::to_string(y), std::to_string(width),
        std::to_string(height), colour});
    const std::string ready =
        m_process->waitForLine([](const std::string& line) { return line.rfind("ready ", 0) == 0; },
                               std::chrono::seconds(10));
    if (ready.empty()) return;
    // The id is read as hexadecimal after the six-character prefix: "ready 1a00003" gives
    // 0x1a00003.
    m_window = std::strtoul(ready.c_str() + 6, nullptr, 16);
    m_display = XOpenDisplay(display.c_str());
    raise();
}

ShareWindow::~ShareWindow()
{
    if (m_display) XCloseDisplay(static_cast<Display*>(m_display));
    m_process.reset(); // ends the window's process by its id
}

void ShareWindow::raise()
{
    if (!ok()) return;
    auto* dpy = static_cast<Display*>(m_display);
    XRaiseWindow(dpy, m_window);
    // Zero width and height reach the window's far edges; clearing paints its own background, so
    // no colour is kept here.
    XClearArea(dpy, m_window, 0, 0, 0, 0, False);
    XSync(dpy, False);
}

} // namespace ShareRun
