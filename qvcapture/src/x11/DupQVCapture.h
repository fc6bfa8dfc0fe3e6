#pragma once
// QVCapture::DupQVCapture: the damage back end (engine id 3). Watches the root with XDamage and copies the
// monitor again only after the screen was repainted; a grab without damage and with the same
// window layout re-delivers the previous frame unchanged and costs no copy. Not ready without the
// extension; failed copies are tolerated ten times in a row, the eleventh clears ready.
#include "IQVCaptureWin.h"
#include "ImageGrabber.h"

#include <X11/extensions/Xdamage.h>

#include <string>
#include <vector>

namespace QVCapture {

class DupQVCapture : public IQVCaptureWin {
public:
    DupQVCapture(XDisplay* display, bool scaleTo96Dpi);
    ~DupQVCapture() override;
    bool init(const MonitorsList::Monitor& m);
    CaptureFrame* grab(SharedItemsList* list, SILConfig* config) override;

    // Copies of the screen made so far (a still screen makes none).
    uint64_t copies() const noexcept { return m_copies; }

private:
    void reset();
    bool takeDamage();

    XDisplay* m_display;
    ImageGrabber m_grabber;
    Damage m_damage = 0;
    int m_eventBase = 0;
    bool m_dirty = true;
    std::string m_displayName;
    OutputGeometry m_geometry;
    int32_t m_failureBudget = 10;
    uint64_t m_copies = 0;
    uint8_t* m_raw = nullptr; // the grabber's last screen
    uint32_t m_rawStride = 0;
    std::vector<uint8_t> m_pixels;
    std::vector<std::pair<unsigned long, bool>> m_lastLayout;
    std::vector<int32_t> m_lastRects;
    CaptureFrame m_frame;
};

} // namespace QVCapture
