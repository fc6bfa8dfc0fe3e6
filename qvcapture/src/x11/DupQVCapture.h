#pragma once
// QVCapture::DupQVCapture: the damage back end (engine id 3). Watches the root with XDamage and copies what
// was repainted after the server reported it; a grab without damage and with the same clip regions
// re-delivers the previous frame unchanged and costs no copy. Not ready without the extension; failed
// copies are tolerated ten times in a row, the eleventh clears ready. After a set-up up to five
// all-black screens are dropped without a log line; later black frames are delivered.
#include "IQVCaptureWin.h"
#include "ScreenMirror.h"

#include <string>

namespace QVCapture {

class DupQVCapture : public IQVCaptureWin {
public:
    DupQVCapture(XDisplay* display, bool scaleTo96Dpi);
    ~DupQVCapture() override;
    bool init(const MonitorsList::Monitor& m);
    CaptureFrame* grab(SharedItemsList* list, SILConfig* config) override;

    // Copies from the screen made so far (a still screen makes none).
    uint64_t copies() const noexcept { return m_copies; }

private:
    void reset();

    XDisplay* m_display;
    ScreenMirror m_mirror;
    std::string m_displayName;
    OutputGeometry m_geometry;
    int32_t m_failureBudget = 10;
    // Until the first frame after a set-up is delivered, up to five all-black frames are dropped.
    bool m_firstFrame = true;
    int32_t m_blackSkips = 5;
    uint64_t m_copies = 0;
    CaptureFrame m_frame;
};

} // namespace QVCapture
