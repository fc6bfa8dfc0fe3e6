#pragma once
// QVCapture::MonitorsListWin: the monitors over XRandR 1.5 logical monitors (XRRGetMonitors, active ones, in
// the server's order). The device name is the monitor's RandR name; the readable name is that name,
// replaced by the friendly name of the monitor's first output when it does not contain it already.
// Friendly names come from the display configuration (RandR 1.2 outputs): an output's EDID monitor
// name, or "Mobile PC Display" for an internal panel (eDP, LVDS, DSI) without one; the first
// output of a name wins. A server without RandR monitors gives the whole screen as one monitor
// "Screen". DPI from DWM::getMonitorDpi. Records are rewritten in place; a monitor that goes
// shortens the list.
#include "MonitorsList.h"

#include <X11/extensions/Xrandr.h>

#include <map>
#include <string>

namespace QVCapture {

class XDisplay;

class MonitorsListWin : public MonitorsList {
public:
    explicit MonitorsListWin(XDisplay* display);
    ~MonitorsListWin() override;
    void refresh() override;

    // Fills the friendly-name map: output name -> friendly name.
    void EnumFriendlyMonitorNames();
    const std::map<std::string, std::string>& friendlyNames() const noexcept { return m_friendlyNames; }

    static constexpr const char* kInternalPanel = "Mobile PC Display";
    // Output technology codes and name flags of the display configuration.
    static constexpr uint32_t kTechnologyOther = 0xFFFFFFFFu, kTechnologyInternal = 0x80000000u;
    static constexpr uint32_t kNameFromEdid = 1, kNameForced = 2, kEdidIdsValid = 4;
    // The technology code of a RandR output by its connector name.
    static uint32_t outputTechnology(const std::string& output);

private:
    // outputId: the name of the monitor's first output, empty when it has none.
    void updateMonitor(const std::string& device, const std::string& outputId, int32_t x, int32_t y, int32_t w,
                       int32_t h);
    std::string outputName(RROutput output) const;

    XDisplay* m_display;
    int32_t m_count = 0;
    // RandR 1.2 outputs with their properties: what the friendly names are read from.
    bool m_displayConfig = false;
    std::map<std::string, std::string> m_friendlyNames;
};

} // namespace QVCapture
