#pragma once
// QVCapture::DWM: what the capture asks of the desktop's compositor and scaling, over X11: whether a
// compositing manager runs (the owner of _NET_WM_CM_S<screen>), a monitor's DPI (Xft.dpi from the
// root's RESOURCE_MANAGER, the same for every monitor; 96 when unset) and whether a window is
// hidden by the window manager (_NET_WM_STATE_HIDDEN on a mapped window). Stateless; callers hold
// the lock of the connection they pass.
#include "XDisplay.h"

#include <cstdint>

namespace QVCapture {

class DWM {
public:
    static bool isCompositionEnabled(XDisplay& x);
    static void getMonitorDpi(XDisplay& x, uint32_t& dpiX, uint32_t& dpiY);
    static bool isNotCloaked(XDisplay& x, ::Window w);
};

} // namespace QVCapture
