#include "XDisplay.h"

#include "Log/Log.h"

#include <X11/Xatom.h>
#include <X11/Xlibint.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace QVCapture {

namespace {

thread_local int t_lastError = 0;
thread_local int t_errors = 0;

int onXError(Display*, XErrorEvent* e)
{
    t_lastError = e->error_code;
    ++t_errors;
    return 0;
}

// Xlib's I/O error handler cannot return; the process-wide handler is left as it is.
void initXlib()
{
    static std::once_flag once;
    std::call_once(once, [] {
        XInitThreads();
        XSetErrorHandler(onXError);
    });
}

} // namespace

std::string XDisplay::availability()
{
    initXlib();
    const char* display = std::getenv("DISPLAY");
    if (display && *display) {
        if (Display* d = XOpenDisplay(nullptr)) {
            XCloseDisplay(d);
            return {};
        }
        return std::string("capture unavailable: no X server at ") + display;
    }
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (wayland && *wayland) return "capture unavailable: Wayland session without X";
    return "capture unavailable: no display";
}

std::shared_ptr<XDisplay> XDisplay::open()
{
    initXlib();
    const char* display = std::getenv("DISPLAY");
    Display* d = (display && *display) ? XOpenDisplay(nullptr) : nullptr;
    if (!d) {
        static std::once_flag logged;
        std::call_once(logged, [] { LOG_INF("Screen %s", availability().c_str()); });
        return nullptr;
    }
    return std::make_shared<XDisplay>(d);
}

XDisplay::XDisplay(Display* dpy)
    : m_dpy(dpy),
      m_root(DefaultRootWindow(dpy)),
      m_screen(DefaultScreen(dpy)),
      m_resourceMask(reinterpret_cast<struct _XDisplay*>(dpy)->resource_mask)
{}

XDisplay::~XDisplay()
{
    XCloseDisplay(m_dpy);
}

uint32_t XDisplay::clientOf(::Window w) const noexcept
{
    return static_cast<uint32_t>(w & ~m_resourceMask);
}

Atom XDisplay::atom(const char* name)
{
    return XInternAtom(m_dpy, name, False);
}

namespace {

// One property read; data is freed by the caller with XFree.
bool readProperty(Display* dpy, ::Window w, Atom property, Atom type, long maxLongs, int format, unsigned char*& data,
                  unsigned long& count)
{
    Atom actualType = None;
    int actualFormat = 0;
    unsigned long after = 0;
    data = nullptr;
    count = 0;
    XErrorTrap trap(dpy);
    const int rc = XGetWindowProperty(dpy, w, property, 0, maxLongs, False, type, &actualType, &actualFormat, &count,
                                      &after, &data);
    if (rc != Success || trap.failedBeforeReply() || !data || actualFormat != format ||
        (type != AnyPropertyType && actualType != type)) {
        if (data) XFree(data);
        data = nullptr;
        return false;
    }
    if (after > 0) {
        // Larger than the caller accepts: refused whole rather than cut.
        XFree(data);
        data = nullptr;
        return false;
    }
    return true;
}

} // namespace

std::vector<unsigned long> XDisplay::cardinals(::Window w, Atom property, Atom type, long maxItems)
{
    std::vector<unsigned long> out;
    unsigned char* data;
    unsigned long n;
    if (!readProperty(m_dpy, w, property, type, maxItems, 32, data, n)) return out;
    const unsigned long* v = reinterpret_cast<const unsigned long*>(data);
    out.assign(v, v + n);
    XFree(data);
    return out;
}

std::vector<::Window> XDisplay::windows(::Window w, Atom property)
{
    std::vector<::Window> out;
    for (unsigned long v : cardinals(w, property, XA_WINDOW)) out.push_back(static_cast<::Window>(v));
    return out;
}

std::vector<Atom> XDisplay::atoms(::Window w, Atom property)
{
    std::vector<Atom> out;
    for (unsigned long v : cardinals(w, property, XA_ATOM, 64)) out.push_back(static_cast<Atom>(v));
    return out;
}

std::string XDisplay::bytes(::Window w, Atom property, Atom type, long maxBytes)
{
    unsigned char* data;
    unsigned long n;
    if (!readProperty(m_dpy, w, property, type, (maxBytes + 3) / 4, 8, data, n)) return {};
    std::string out(reinterpret_cast<const char*>(data), n);
    XFree(data);
    return out;
}

bool XDisplay::hasProperty(::Window w, Atom property)
{
    Atom actualType = None;
    int actualFormat = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    XErrorTrap trap(m_dpy);
    const int rc = XGetWindowProperty(m_dpy, w, property, 0, 0, False, AnyPropertyType, &actualType, &actualFormat, &n,
                                      &after, &data);
    if (data) XFree(data);
    return rc == Success && !trap.failedBeforeReply() && actualType != None;
}

uint32_t XDisplay::xftDpi()
{
    const std::string resources = bytes(m_root, XA_RESOURCE_MANAGER, XA_STRING, 1 << 20);
    size_t at = 0;
    while (at < resources.size()) {
        size_t end = resources.find('\n', at);
        if (end == std::string::npos) end = resources.size();
        const std::string line = resources.substr(at, end - at);
        at = end + 1;
        if (line.rfind("Xft.dpi:", 0) != 0) continue;
        const double dpi = std::atof(line.c_str() + 8);
        if (dpi >= 24 && dpi <= 960) return static_cast<uint32_t>(dpi + 0.5);
    }
    return 96;
}

XErrorTrap::XErrorTrap(Display* dpy) : m_dpy(dpy), m_saved(t_errors)
{
    initXlib();
}

XErrorTrap::~XErrorTrap() = default;

bool XErrorTrap::failed()
{
    XSync(m_dpy, False);
    return t_errors != m_saved;
}

bool XErrorTrap::failedBeforeReply() const noexcept
{
    return t_errors != m_saved;
}

int XErrorTrap::lastError() const noexcept
{
    return t_lastError;
}

} // namespace QVCapture
