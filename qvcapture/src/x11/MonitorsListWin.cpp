/*
 * Lists the monitors with position, DPI and a readable title, using RandR. A refresh first maps
 * the connected outputs to names read from their EDID, then walks the active monitors and looks up
 * the first output of each in that map, so the names must be gathered before the monitors. Where
 * RandR reports no monitors, the whole X screen stands in as a single one. Existing list entries
 * are overwritten in place and surplus ones cut off at the end.
 */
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
    // The four 18-byte descriptors start at offset 54 and end at 126, so a full 128-byte base
    // block covers every read below.
    if (size < 128) return {};
    for (int d = 0; d < 4; ++d) {
        const unsigned char* block = edid + 54 + d * 18;
        // Two zero bytes at the start tell a display descriptor from a detailed timing, whose
        // first two bytes hold a pixel clock.
        if (block[0] != 0 || block[1] != 0 || block[3] != 0xFC) continue;
        std::string text;
        // The text fills bytes 5 to 17. A line feed or a zero ends it early, and trailing padding
        // spaces are removed next.
        for (int i = 5; i < 18 && block[i] != 0x0A && block[i] != 0; ++i) text.push_back(static_cast<char>(block[i]));
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return TString::fromLatin1(text, 13);
    }
    return {};
}

} // namespace

MonitorsListWin::MonitorsListWin(XDisplay* display) : m_display(display)
{
    if (!m_display) return;
    Display* dpy = m_display->get();
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    // Output queries need RandR 1.2. The flag governs only the friendly names; refresh checks for
    // 1.5 on its own.
    m_displayConfig = XRRQueryExtension(dpy, &eventBase, &errorBase) && XRRQueryVersion(dpy, &major, &minor) &&
                      (major > 1 || (major == 1 && minor >= 2));
    if (!m_displayConfig) LOG_FLT("MonitorsListWin::MonitorsListWin() - can't load user32.dll ...");
}

MonitorsListWin::~MonitorsListWin() = default;

uint32_t MonitorsListWin::outputTechnology(const std::string& output)
{
    static const struct {
        const char* prefix;
        uint32_t code;
    } kinds[] = {{"eDP", kTechnologyInternal}, {"LVDS", kTechnologyInternal}, {"DSI", kTechnologyInternal},
                 {"VGA", 0},  {"DVI", 4},  {"HDMI", 5}, {"DP", 10}};
    // Matches the start of the name only, so "eDP-1" is internal while "DP-1" gives 10 and
    // "HDMI-1" gives 5. No prefix in the table begins with another, so their order doesn't matter.
    for (const auto& k : kinds)
        if (output.rfind(k.prefix, 0) == 0) return k.code;
    return kTechnologyOther;
}

// Gives the output's name, or an empty string when the query fails, in which case updateMonitor
// keeps the device name. The Current variant reads the server's known configuration without
// probing the hardware again.
std::string MonitorsListWin::outputName(RROutput output) const
{
    Display* dpy = m_display->get();
    XErrorTrap trap(dpy);
    std::string name;
    if (XRRScreenResources* res = XRRGetScreenResourcesCurrent(dpy, m_display->root())) {
        if (XRROutputInfo* info = XRRGetOutputInfo(dpy, res, output)) {
            name.assign(info->name, static_cast<size_t>(info->nameLen));
            XRRFreeOutputInfo(info);
        }
        XRRFreeScreenResources(res);
    }
    trap.failed();
    return name;
}

void MonitorsListWin::EnumFriendlyMonitorNames()
{
    if (!m_displayConfig) {
        LOG_WRN("MonitorsListWin::EnumFriendlyMonitorNames - can't get friendly monitor names");
        return;
    }
    Display* dpy = m_display->get();
    XErrorTrap trap(dpy);
    XRRScreenResources* res = XRRGetScreenResourcesCurrent(dpy, m_display->root());
    if (!res) {
        trap.failed();
        return;
    }
    const Atom edidAtom = m_display->atom("EDID");
    for (int i = 0; i < res->noutput; ++i) {
        XRROutputInfo* info = XRRGetOutputInfo(dpy, res, res->outputs[i]);
        if (!info) continue;
        const std::string path = TString::fromUtf8(std::string(info->name, static_cast<size_t>(info->nameLen)), 128);
        // Outputs that drive no monitor are not targets.
        const bool target = info->connection == RR_Connected;
        XRRFreeOutputInfo(info);
        // The first output with a given name wins; a later duplicate is not queried.
        if (!target || m_friendlyNames.count(path)) continue;
        Atom type = None;
        int format = 0;
        unsigned long n = 0, after = 0;
        unsigned char* data = nullptr;
        std::string friendly;
        uint32_t flags = 0;
        // The length counts 32-bit units, so 64 asks for up to 256 bytes: the base block and one
        // extension. With format 8, n is a byte count, and fewer than 128 bytes are not parsed.
        if (XRRGetOutputProperty(dpy, res->outputs[i], edidAtom, 0, 64, False, False, AnyPropertyType, &type, &format,
                                 &n, &after, &data) == Success &&
            data && format == 8 && n >= 128) {
            flags |= kEdidIdsValid;
            friendly = edidName(data, n);
        }
        if (data) XFree(data);
        flags |= friendly.empty() ? kNameForced : kNameFromEdid;
        const uint32_t technology = outputTechnology(path);
        LOG_DBG("MonitorsListWin::EnumFriendlyMonitorNames - new monitor: path = %s friendly name = %s video output "
                "technology = %u flags = %u",
                path.c_str(), friendly.c_str(), technology, flags);
        // A nameless built-in panel gets a fixed name. Other nameless outputs are stored with an
        // empty string, which updateMonitor takes as no better name.
        if (friendly.empty() && (flags & kNameForced) && technology == kTechnologyInternal) friendly = kInternalPanel;
        m_friendlyNames.emplace(path, friendly);
    }
    XRRFreeScreenResources(res);
    trap.failed();
}

// Counting restarts at 0 while m_monitors keeps its old entries for updateMonitor to overwrite.
// Without a display the list ends up empty.
void MonitorsListWin::refresh()
{
    m_count = 0;
    m_friendlyNames.clear();
    if (m_display) {
        EnumFriendlyMonitorNames();
        Display* dpy = m_display->get();
        int eventBase = 0, errorBase = 0, major = 0, minor = 0;
        int n = 0;
        XRRMonitorInfo* info = nullptr;
        // XRRGetMonitors came with RandR 1.5. On an older server n stays 0 and the single-screen
        // fallback below applies.
        if (XRRQueryExtension(dpy, &eventBase, &errorBase) && XRRQueryVersion(dpy, &major, &minor) &&
            (major > 1 || (major == 1 && minor >= 5))) {
            XErrorTrap trap(dpy);
            info = XRRGetMonitors(dpy, m_display->root(), True, &n);
            // An X error discards the count, which leads to the same fallback.
            if (trap.failed()) n = 0;
        }
        for (int i = 0; i < n; ++i) {
            char* atomName = info[i].name != None ? XGetAtomName(dpy, info[i].name) : nullptr;
            const std::string device = TString::fromUtf8(atomName ? atomName : "", 128);
            if (atomName) XFree(atomName);
            const std::string outputId = info[i].noutput > 0 ? outputName(info[i].outputs[0]) : std::string();
            updateMonitor(device, outputId, info[i].x, info[i].y, info[i].width, info[i].height);
        }
        if (info) XRRFreeMonitors(info);
        if (n == 0) {
            Screen* s = ScreenOfDisplay(dpy, m_display->screen());
            updateMonitor("Screen", {}, 0, 0, WidthOfScreen(s), HeightOfScreen(s));
        }
    }
    // Drops entries left from a longer list: going from three monitors to two, slots 0 and 1 were
    // overwritten and the third is removed here.
    m_monitors.resize(static_cast<size_t>(m_count));
}

// Fills the slot at m_count and then advances it, so calls must follow the order in which the
// monitors are to be numbered. right and bottom are exclusive: x 1920 with width 1280 gives right
// 3200.
void MonitorsListWin::updateMonitor(const std::string& device, const std::string& outputId, int32_t x, int32_t y,
                                    int32_t w, int32_t h)
{
    Monitor m;
    m.number = static_cast<uint32_t>(m_count + 1);
    m.name = device;
    m.device = device;
    m.left = x;
    m.top = y;
    m.right = x + w;
    m.bottom = y + h;
    DWM::getMonitorDpi(*m_display, m.dpiX, m.dpiY);
    LOG_DBG("DPI for monitor #%i - %ux%u", m_count, m.dpiX, m.dpiY);
    if (!outputId.empty()) {
        LOG_DBG("MonitorsListWin::updateMonitor - new monitor: deviceId = %s name = %s", outputId.c_str(),
                m.name.c_str());
        const auto it = m_friendlyNames.find(outputId);
        // The friendly name replaces the device name unless that already contains it; m.device
        // keeps the RandR name either way.
        if (it != m_friendlyNames.end() && !it->second.empty() && m.name.find(it->second) == std::string::npos) {
            LOG_DBG("MonitorsListWin::updateMonitor - change name from: %s to: %s", m.name.c_str(), it->second.c_str());
            m.name = it->second;
        }
    }
    // Numbered from 1 and built after the name is settled: the first monitor, named "Panel" at
    // 1920x1080, becomes "1. Panel [1920x1080]".
    Utils::appendFormat(m.title, "%i. %s [%ix%i]", m_count + 1, m.name.c_str(), w, h);
    if (static_cast<size_t>(m_count) < m_monitors.size()) {
        m_monitors[m_count] = m;
    } else {
        m_monitors.push_back(m);
    }
    ++m_count;
}

} // namespace QVCapture
