// A top-level window of a process of its own for the capture tests:
//   qvcapture_test_window <title> <normal|utility|dock> x y w h
// Prints "ready 0x<window>" once the window is mapped and lives until it is terminated.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 7) return 2;
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) return 3;
    const ::Window root = DefaultRootWindow(dpy);
    const ::Window w = XCreateSimpleWindow(dpy, root, std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]),
                                           std::atoi(argv[6]), 0, 0, 0x00FF00);
    XStoreName(dpy, w, argv[1]);
    const std::string type = std::string("_NET_WM_WINDOW_TYPE_") + (std::strcmp(argv[2], "utility") == 0 ? "UTILITY"
                                                                    : std::strcmp(argv[2], "dock") == 0  ? "DOCK"
                                                                                                         : "NORMAL");
    const Atom value = XInternAtom(dpy, type.c_str(), False);
    XChangeProperty(dpy, w, XInternAtom(dpy, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&value), 1);
    XMapWindow(dpy, w);
    XSync(dpy, False);
    std::printf("ready 0x%lx\n", w);
    std::fflush(stdout);
    for (;;) pause();
}
