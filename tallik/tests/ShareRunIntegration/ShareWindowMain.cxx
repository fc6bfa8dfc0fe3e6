// The share runs' application window, a process of its own (a window picked in the share chooser
// shares its whole application, so it must not be the test's):
//   tallik_share_window <display> <title> <x> <y> <width> <height> <rgb, hex>
// A titled normal window of one colour, its process id in _NET_WM_PID; prints "ready 0x<window>"
// once it is mapped and lives until it is terminated. The server paints its background.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 8) return 2;
    Display* dpy = XOpenDisplay(argv[1]);
    if (!dpy) return 3;
    const int x = std::atoi(argv[3]), y = std::atoi(argv[4]);
    const unsigned width = unsigned(std::atoi(argv[5])), height = unsigned(std::atoi(argv[6]));
    const unsigned long rgb = std::strtoul(argv[7], nullptr, 16);
    const ::Window w = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), x, y, width, height, 0, 0, rgb);
    const char* title = argv[2];
    XStoreName(dpy, w, title);
    XChangeProperty(dpy, w, XInternAtom(dpy, "_NET_WM_NAME", False), XInternAtom(dpy, "UTF8_STRING", False), 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(title), int(std::strlen(title)));
    const Atom normal = XInternAtom(dpy, "_NET_WM_WINDOW_TYPE_NORMAL", False);
    XChangeProperty(dpy, w, XInternAtom(dpy, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&normal), 1);
    const long pid = ::getpid();
    XChangeProperty(dpy, w, XInternAtom(dpy, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    // No window manager on the display: the place and size asked for are kept.
    XSizeHints hints{};
    hints.flags = USPosition | USSize;
    hints.x = x;
    hints.y = y;
    hints.width = int(width);
    hints.height = int(height);
    XSetWMNormalHints(dpy, w, &hints);
    XMapRaised(dpy, w);
    XSync(dpy, False);
    std::printf("ready 0x%lx\n", w);
    std::fflush(stdout);
    for (;;) pause();
}
