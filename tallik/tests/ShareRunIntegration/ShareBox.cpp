/*
 * Paints a one-colour window through an X connection held from constructor to destructor; if that
 * connection fails, the display stays null and raise() and the destructor do nothing.
 */
#include "ShareBox.h"

#include <X11/Xlib.h>

namespace ShareRun {

ShareBox::ShareBox(const std::string& display, int x, int y, int width, int height, uint32_t rgb)
    : m_width(width), m_height(height), m_rgb(rgb)
{
    Display* dpy = XOpenDisplay(display.c_str());
    if (!dpy) return;
    m_display = dpy;
    XSetWindowAttributes a{};
    a.background_pixel = rgb;
    // Unmanaged: it keeps its place and size.
    a.override_redirect = True;
    m_window =
        XCreateWindow(dpy, DefaultRootWindow(dpy), x, y, static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                      CopyFromParent, InputOutput, CopyFromParent, CWBackPixel | CWOverrideRedirect, &a);
    XMapRaised(dpy, m_window);
    // With override_redirect set, no window manager intercepts the map, so the window is already
    // mapped when this paints it.
    raise();
}

ShareBox::~ShareBox()
{
    if (!m_display) return;
    auto* dpy = static_cast<Display*>(m_display);
    XDestroyWindow(dpy, m_window);
    XCloseDisplay(dpy);
}

void ShareBox::raise()
{
    if (!m_display) return;
    auto* dpy = static_cast<Display*>(m_display);
    XRaiseWindow(dpy, m_window);
    GC gc = XCreateGC(dpy, m_window, 0, nullptr);
    XSetForeground(dpy, gc, m_rgb);
    XFillRectangle(dpy, m_window, gc, 0, 0, static_cast<unsigned>(m_width), static_cast<unsigned>(m_height));
    XFreeGC(dpy, gc);
    // Waits until the server has processed the raise and the fill, so a grab taken afterwards
    // comes after both.
    XSync(dpy, False);
}

} // namespace ShareRun
