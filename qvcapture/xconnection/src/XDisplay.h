#pragma once
// QVCapture::XDisplay: one Xlib connection of the capture subsystem with its atoms and property readers. The
// capture front owns one and every list and back end uses it under the front's capture lock; the
// cursor capturer has its own (it runs on the polling thread). Xlib is put into thread mode once
// and its errors are trapped per thread (XErrorTrap) instead of ending the process. Opening fails
// quietly without an X server; availability() then tells why (a Wayland session without X is
// reported as "capture unavailable").
#include <X11/Xlib.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QVCapture {

class XDisplay {
public:
    // A new connection to $DISPLAY, or null (logged once per process) when there is none.
    static std::shared_ptr<XDisplay> open();
    // "" when an X server answers; otherwise the reason capture is unavailable.
    static std::string availability();

    explicit XDisplay(::Display* dpy);
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    ::Display* get() const noexcept { return m_dpy; }
    ::Window root() const noexcept { return m_root; }
    int screen() const noexcept { return m_screen; }
    // The X client part of a resource id (windows of one connection share it).
    uint32_t clientOf(::Window w) const noexcept;

    Atom atom(const char* name);

    // Property readers; empty results when the property is missing, of another type or too large.
    std::vector<unsigned long> cardinals(::Window w, Atom property, Atom type, long maxItems = 4096);
    std::vector<::Window> windows(::Window w, Atom property);
    std::vector<Atom> atoms(::Window w, Atom property);
    // The raw bytes of a property of 8-bit format (strings).
    std::string bytes(::Window w, Atom property, Atom type, long maxBytes = 65536);
    bool hasProperty(::Window w, Atom property);

    // Scaling of the desktop from Xft.dpi in the root's RESOURCE_MANAGER; 96 when unset.
    uint32_t xftDpi();

private:
    ::Display* m_dpy;
    ::Window m_root;
    int m_screen;
    unsigned long m_resourceMask;
};

// Collects the X errors of this thread while it lives (nested traps see their own errors).
class XErrorTrap {
public:
    explicit XErrorTrap(::Display* dpy);
    ~XErrorTrap();
    // Syncs with the server and tells whether any request since construction failed.
    bool failed();
    // The same without the round trip, for a trap around requests with replies only: each one's
    // error reaches the handler before the call returns.
    bool failedBeforeReply() const noexcept;
    int lastError() const noexcept;

private:
    ::Display* m_dpy;
    int m_saved;
};

} // namespace QVCapture
