#pragma once
// MonitorsListWin: the monitors over XRandR 1.5 logical monitors (XRRGetMonitors, active ones, in
// the server's order); the monitor's name is its RandR name, which is also its device name. A
// server without RandR monitors gives the whole screen as one monitor "Screen". DPI from
// DWM::getMonitorDpi. Records are rewritten in place; a monitor that goes shortens the list.
#include "MonitorsList.h"

class XDisplay;

class MonitorsListWin : public MonitorsList {
public:
    explicit MonitorsListWin(XDisplay* display) : m_display(display) {}
    void refresh() override;

private:
    void updateMonitor(const std::string& name, int32_t x, int32_t y, int32_t w, int32_t h);

    XDisplay* m_display;
    int32_t m_count = 0;
};
