#pragma once
// QVCapture::MonitorsListWin: the monitors over XRandR 1.5 logical monitors (XRRGetMonitors, active ones, in
// the server's order). The device name is the monitor's RandR name; the readable name is the
// monitor name of its first output's EDID when the RandR name does not contain it already, or
// "Mobile PC Display" for an internal panel (eDP, LVDS, DSI) without one. A server without RandR
// monitors gives the whole screen as one monitor "Screen". DPI from DWM::getMonitorDpi. Records
// are rewritten in place; a monitor that goes shortens the list.
#include "MonitorsList.h"

#include <X11/extensions/Xrandr.h>

namespace QVCapture {

class XDisplay;

class MonitorsListWin : public MonitorsList {
public:
    explicit MonitorsListWin(XDisplay* display) : m_display(display) {}
    void refresh() override;

    static constexpr const char* kInternalPanel = "Mobile PC Display";

private:
    void updateMonitor(const std::string& device, const std::string& name, int32_t x, int32_t y, int32_t w, int32_t h);
    std::string friendlyName(RROutput output, const std::string& current);

    XDisplay* m_display;
    int32_t m_count = 0;
};

} // namespace QVCapture
