/*
 * Launches a private X server as a child process, learns its display number from its output, then
 * points both DISPLAY and a connection of its own at it. The helpers all draw through that one
 * connection and end with XSync, so the server has processed their requests before another
 * connection looks. Check ok() before calling any helper or root(), since a failed start leaves
 * the connection null and they use it without a test.
 */
#pragma once
// QVCaptureTest::XvfbDisplay: an Xvfb of the test's own (a free display number chosen by the server) as $DISPLAY
// while it lives, with helpers to split the screen into RandR monitors, make windows and paint
// them. Everything the test creates goes through its own connection; the server is stopped by its
// own process id.
#include "TestSupport/ChildProcess.h"
#include "XDisplay.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace QVCaptureTest {

using namespace QVCapture;

class XvfbDisplay {
public:
    explicit XvfbDisplay(const std::string& screen = "3840x1080x24", std::vector<std::string> extra = {})
    {
        // -displayfd 1 makes the server pick a free number and write it to its standard output,
        // which is the line awaited below.
        std::vector<std::string> argv{"Xvfb", "-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp"};
        argv.insert(argv.end(), extra.begin(), extra.end());
        m_server = std::make_unique<TestUtil::ChildProcess>(argv);
        // Only a line made wholly of digits counts, so other server output is skipped. A line "99"
        // gives the display name ":99".
        const std::string line = m_server->waitForLine([](const std::string& l) {
            return !l.empty() && l.find_first_not_of("0123456789") == std::string::npos;
        });
        // Without a number, dpy stays null and name stays empty.
        if (line.empty()) return;
        name = ":" + line;
        // Copied into a string at once, because the setenv below may invalidate the pointer that
        // getenv returned.
        if (const char* old = std::getenv("DISPLAY")) m_oldDisplay = old;
        ::setenv("DISPLAY", name.c_str(), 1);
        dpy = XOpenDisplay(name.c_str());
    }
    ~XvfbDisplay()
    {
        // Closed while the server still runs: m_server is a member, so it is destroyed only after
        // this body. By default Xlib ends the process when it finds its connection lost.
        if (dpy) XCloseDisplay(dpy);
        if (m_oldDisplay.empty()) {
            ::unsetenv("DISPLAY");
        } else {
            ::setenv("DISPLAY", m_oldDisplay.c_str(), 1);
        }
    }
    bool ok() const { return dpy != nullptr; }
    ::Window root() const { return DefaultRootWindow(dpy); }

    // Two logical monitors side by side, named A and B.
    void splitMonitors(int width, int height)
    {
        // Monitor A takes the server's one output, which replaces the output's own monitor.
        XRRScreenResources* res = XRRGetScreenResources(dpy, root());
        // The id is copied out before the resources are freed. With no output it is None, and both
        // monitors are then made without one.
        const RROutput output = res && res->noutput > 0 ? res->outputs[0] : None;
        if (res) XRRFreeScreenResources(res);
        for (int i = 0; i < 2; ++i) {
            const bool withOutput = i == 0 && output != None;
            XRRMonitorInfo* m = XRRAllocateMonitor(dpy, withOutput ? 1 : 0);
            if (withOutput) m->outputs[0] = output;
            m->name = XInternAtom(dpy, i == 0 ? "A" : "B", False);
            m->primary = i == 0;
            m->automatic = False;
            // With a width of 1920, A starts at x = 0 and B at x = 1920, so the two touch without
            // overlapping.
            m->x = i * width;
            m->y = 0;
            m->width = width;
            m->height = height;
            // The physical size is in millimetres; four pixels per millimetre is about 102 DPI
            // (1920 pixels over 480 mm).
            m->mwidth = width / 4;
            m->mheight = height / 4;
            XRRSetMonitor(dpy, root(), m);
            XFree(m);
        }
        XSync(dpy, False);
    }
    void setXftDpi(int dpi)
    {
        const std::string text = "Xft.dpi:\t" + std::to_string(dpi) + "\n";
        // Replaces the whole resource string, so resources set earlier are gone. The length counts
        // bytes without a terminating zero: 144 gives "Xft.dpi:", a tab, "144" and a newline.
        XChangeProperty(dpy, root(), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
        XSync(dpy, False);
    }
    ::Window window(const char* title, int x, int y, int w, int h, unsigned long colour, const char* type = nullptr,
                    bool overrideRedirect = false)
    {
        XSetWindowAttributes a{};
        // The server reads just the two attributes named in the value mask below; a new attribute
        // needs its mask bit as well.
        a.background_pixel = colour;
        a.override_redirect = overrideRedirect;
        const ::Window win =
            XCreateWindow(dpy, root(), x, y, static_cast<unsigned>(w), static_cast<unsigned>(h), 0, CopyFromParent,
                          InputOutput, CopyFromParent, CWBackPixel | CWOverrideRedirect, &a);
        // A null title leaves _NET_WM_NAME unset, which differs from an empty title.
        if (title) {
            XChangeProperty(dpy, win, XInternAtom(dpy, "_NET_WM_NAME", False), XInternAtom(dpy, "UTF8_STRING", False),
                            8, PropModeReplace, reinterpret_cast<const unsigned char*>(title),
                            static_cast<int>(std::string(title).size()));
        }
        if (type) {
            const Atom value = XInternAtom(dpy, type, False);
            // Xlib takes format 32 data as an array of long, whatever the size of long, so the
            // address of an Atom fits as it is.
            XChangeProperty(dpy, win, XInternAtom(dpy, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&value), 1);
        }
        // Mapped after the properties are set, so whoever sees the window appear can already read
        // its title and type.
        XMapRaised(dpy, win);
        XSync(dpy, False);
        return win;
    }
    // 16 x 16 squares of two colours over the whole window.
    void checker(::Window win, int w, int h, unsigned long a, unsigned long b)
    {
        GC gc = XCreateGC(dpy, win, 0, nullptr);
        for (int y = 0; y < h; y += 8)
            for (int x = 0; x < w; x += 8) {
                // The parity of column plus row picks the colour: the cell at (0, 0) has sum 0 and
                // gets b, the one at (8, 0) has sum 1 and gets a.
                XSetForeground(dpy, gc, ((x / 8 + y / 8) % 2) ? a : b);
                XFillRectangle(dpy, win, gc, x, y, 8, 8);
            }
        XFreeGC(dpy, gc);
        XSync(dpy, False);
    }
    // Paints the current contents and leaves the window's background pixel alone, so an area that
    // is cleared or exposed later may show the creation colour again.
    void fill(::Window win, int w, int h, unsigned long colour)
    {
        GC gc = XCreateGC(dpy, win, 0, nullptr);
        XSetForeground(dpy, gc, colour);
        XFillRectangle(dpy, win, gc, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h));
        XFreeGC(dpy, gc);
        XSync(dpy, False);
    }

    std::string name;
    Display* dpy = nullptr;

private:
    std::unique_ptr<TestUtil::ChildProcess> m_server;
    std::string m_oldDisplay;
};

} // namespace QVCaptureTest
