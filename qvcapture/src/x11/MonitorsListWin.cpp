#include "MonitorsListWin.h"

#include "DWM.h"
#include "Log/Log.h"
#include "TString.h"
#include "Utils/Format.h"
#include "XDisplay.h"

#include <X11/extensions/Xrandr.h>

namespace QVCapture {

namespace {

// The monitor name descriptor (tag 0xFC) of an EDID block: up to 13 characters ended by a line feed.
std::string edidName(const unsigned char* edid, unsigned long size)
{
    if (size < 128) return {};
    for (int d = 0; d < 4; ++d) {
        const unsigned char* block = edid + 54 + d * 18;
        if (block[0] != 0 || block[1] != 0 || block[3] != 0xFC) continue;
        std::string text;
        for (int i = 5; i < 18 && block[i] != 0x0A && block[i] != 0; ++i) text.push_back(static_cast<char>(block[i]));
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return TString::fromLatin1(text, 13);
    }
    return {};
}

bool isInternalOutput(const std::string& output)
{
    for (const char* prefix : {"eDP", "LVDS", "DSI"})
        if (output.rfind(prefix, 0) == 0) return true;
    return false;
}

} // namespace

std::string MonitorsListWin::friendlyName(RROutput output, const std::string& current)
{
    Display* dpy = m_display->get();
    XErrorTrap trap(dpy);
    std::string friendly;
    Atom type = None;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    if (XRRGetOutputProperty(dpy, output, m_display->atom("EDID"), 0, 64, False, False, AnyPropertyType, &type, &format,
                             &n, &after, &data) == Success &&
        data && format == 8)
        friendly = edidName(data, n);
    if (data) XFree(data);
    std::string outputName;
    if (XRRScreenResources* res = XRRGetScreenResourcesCurrent(dpy, m_display->root())) {
        if (XRROutputInfo* info = XRRGetOutputInfo(dpy, res, output)) {
            outputName.assign(info->name, static_cast<size_t>(info->nameLen));
            XRRFreeOutputInfo(info);
        }
        XRRFreeScreenResources(res);
    }
    trap.failed();
    if (friendly.empty() && isInternalOutput(outputName)) friendly = kInternalPanel;
    LOG_DBG("MonitorsListWin::updateMonitor - new monitor: deviceId = %s name = %s", outputName.c_str(),
            current.c_str());
    if (friendly.empty() || current.find(friendly) != std::string::npos) return current;
    LOG_DBG("MonitorsListWin::updateMonitor - change name from: %s to: %s", current.c_str(), friendly.c_str());
    return friendly;
}

void MonitorsListWin::refresh()
{
    m_count = 0;
    if (m_display) {
        Display* dpy = m_display->get();
        int eventBase = 0, errorBase = 0, major = 0, minor = 0;
        int n = 0;
        XRRMonitorInfo* info = nullptr;
        if (XRRQueryExtension(dpy, &eventBase, &errorBase) && XRRQueryVersion(dpy, &major, &minor) &&
            (major > 1 || (major == 1 && minor >= 5))) {
            XErrorTrap trap(dpy);
            info = XRRGetMonitors(dpy, m_display->root(), True, &n);
            if (trap.failed()) n = 0;
        }
        for (int i = 0; i < n; ++i) {
            char* atomName = info[i].name != None ? XGetAtomName(dpy, info[i].name) : nullptr;
            const std::string device = TString::fromUtf8(atomName ? atomName : "", 128);
            if (atomName) XFree(atomName);
            const std::string name = info[i].noutput > 0 ? friendlyName(info[i].outputs[0], device) : device;
            updateMonitor(device, name, info[i].x, info[i].y, info[i].width, info[i].height);
        }
        if (info) XRRFreeMonitors(info);
        if (n == 0) {
            Screen* s = ScreenOfDisplay(dpy, m_display->screen());
            updateMonitor("Screen", "Screen", 0, 0, WidthOfScreen(s), HeightOfScreen(s));
        }
    }
    m_monitors.resize(static_cast<size_t>(m_count));
}

void MonitorsListWin::updateMonitor(const std::string& device, const std::string& name, int32_t x, int32_t y, int32_t w,
                                    int32_t h)
{
    Monitor m;
    m.number = static_cast<uint32_t>(m_count + 1);
    m.name = name;
    m.device = device;
    m.left = x;
    m.top = y;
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

} // namespace QVCapture
