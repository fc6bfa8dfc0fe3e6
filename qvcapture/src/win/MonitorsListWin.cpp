/*
 * Fills the monitor records from RandR, or with one record for the whole screen when RandR yields
 * none. refresh() restarts the count, updateMonitor() writes each record at that index and
 * advances it, and the final resize cuts off records left from a longer list. Without a display
 * the list ends up empty.
 */
#include "MonitorsListWin.h"

#include "DWM.h"
#include "Log/Log.h"
#include "TString.h"
#include "Utils/Format.h"
#include "XDisplay.h"

#include <X11/extensions/Xrandr.h>

void MonitorsListWin::refresh()
{
    m_count = 0;
    if (m_display) {
        Display* dpy = m_display->get();
        int eventBase = 0, errorBase = 0, major = 0, minor = 0;
        int n = 0;
        XRRMonitorInfo* info = nullptr;
        // XRRGetMonitors needs RandR 1.5 on the server, so the version is asked first.
        if (XRRQueryExtension(dpy, &eventBase, &errorBase) && XRRQueryVersion(dpy, &major, &minor) &&
            (major > 1 || (major == 1 && minor >= 5))) {
            XErrorTrap trap(dpy);
            info = XRRGetMonitors(dpy, m_display->root(), True, &n);
            // A failed request counts as no monitors and leads to the whole-screen record below.
            if (trap.failed()) n = 0;
        }
        for (int i = 0; i < n; ++i) {
            char* atomName = info[i].name != None ? XGetAtomName(dpy, info[i].name) : nullptr;
            // A monitor without a name atom gets an empty name but is still listed.
            const std::string name = TString::fromUtf8(atomName ? atomName : "", 128);
            if (atomName) XFree(atomName);
            updateMonitor(name, info[i].x, info[i].y, info[i].width, info[i].height);
        }
        if (info) XRRFreeMonitors(info);
        if (n == 0) {
            Screen* s = ScreenOfDisplay(dpy, m_display->screen());
            updateMonitor("Screen", 0, 0, WidthOfScreen(s), HeightOfScreen(s));
        }
    }
    m_monitors.resize(static_cast<size_t>(m_count));
}

void MonitorsListWin::updateMonitor(const std::string& name, int32_t x, int32_t y, int32_t w, int32_t h)
{
    Monitor m;
    m.number = static_cast<uint32_t>(m_count + 1);
    m.name = name;
    m.device = name;
    m.left = x;
    m.top = y;
    // Right and bottom are exclusive: x 1920 with width 1280 gives right 3200.
    m.right = x + w;
    m.bottom = y + h;
    DWM::getMonitorDpi(*m_display, m.dpiX, m.dpiY);
    LOG_DBG("DPI for monitor #%i - %ux%u", m_count, m.dpiX, m.dpiY);
    Utils::appendFormat(m.title, "%i. %s [%ix%i]", m_count + 1, m.name.c_str(), w, h);
    if (static_cast<size_t>(m_count) < m_monitors.size()) {
        m_monitors[m_count] = m;
    } else {
        m_monitors.push_back(m);
    }
    ++m_count;
}
