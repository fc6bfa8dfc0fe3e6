#pragma once
// QVCapture::MonitorsList: the monitors as capture sees them, numbered from 1 in the order of the last
// refresh, each with its name, display title "%i. %s [%ix%i]", rectangle on the virtual screen,
// DPI and device name. Not reference-counted: the capture front owns it and refreshes and reads
// it under its capture lock. The platform form (MonitorsListWin) fills it.
#include <cstdint>
#include <string>
#include <vector>

namespace QVCapture {

class XDisplay;

class MonitorsList {
public:
    struct Monitor {
        uint32_t number = 0;
        std::string name;
        std::string title;
        int32_t left = 0, top = 0, right = 0, bottom = 0;
        uint32_t dpiX = 96, dpiY = 96;
        std::string device;
        int32_t width() const noexcept { return right - left; }
        int32_t height() const noexcept { return bottom - top; }
    };

    // The platform's list over the front's connection (may be null: then the list stays empty).
    static MonitorsList* createPlatform(XDisplay* display);

    virtual void refresh() = 0;
    virtual ~MonitorsList() = default;
    static void release(MonitorsList* list) { delete list; }

    const std::vector<Monitor>& monitors() const noexcept { return m_monitors; }

protected:
    std::vector<Monitor> m_monitors;
};

} // namespace QVCapture
