#include "ShareWindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <unistd.h>

namespace ShareRun {

ShareWindow::ShareWindow(const std::string& display, const std::string& title, int x, int y, int width, int height,
                         uint32_t rgb)
    : m_width(width), m_height(height), m_rgb(rgb)
{
    Display* dpy = XOpenDisplay(display.c_str());
    if (!dpy) return;
    m_display = dpy;
    m_window = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), x, y, static_cast<unsigned>(width),
                                   static_cast<unsigned>(height), 0, 0, rgb);
    XStoreName(dpy, m_window, title.c_str());
    XChangeProperty(dpy, m_window, XInternAtom(dpy, "_NET_WM_NAME", False), XInternAtom(dpy, "UTF8_STRING", False), 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(title.data()), int(title.size()));
    const Atom normal = XInternAtom(dpy, "_NET_WM_WINDOW_TYPE_NORMAL", False);
    XChangeProperty(dpy, m_window, XInternAtom(dpy, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&normal), 1);
    const long pid = ::getpid();
    XChangeProperty(dpy, m_window, XInternAtom(dpy, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    // No window manager on the display: the place and size asked for are kept.
    XSizeHints hints{};
    hints.flags = USPosition | USSize;
    hints.x = x;
    hints.y = y;
    hints.width = width;
    hints.height = height;
    XSetWMNormalHints(dpy, m_window, &hints);
    XMapRaised(dpy, m_window);
    raise();
}

ShareWindow::~ShareWindow()
{
    if (!m_display) return;
    auto* dpy = static_cast<Display*>(m_display);
    XDestroyWindow(dpy, m_window);
    XCloseDisplay(dpy);
}

void ShareWindow::raise()
{
    if (!m_display) return;
    auto* dpy = static_cast<Display*>(m_display);
    XRaiseWindow(dpy, m_window);
    GC gc = XCreateGC(dpy, m_window, 0, nullptr);
    XSetForeground(dpy, gc, m_rgb);
    XFillRectangle(dpy, m_window, gc, 0, 0, static_cast<unsigned>(m_width), static_cast<unsigned>(m_height));
    XFreeGC(dpy, gc);
    XSync(dpy, False);
}

} // namespace ShareRun
