/*
 * Answers compositor, DPI and hidden-state queries from a selection's owner, the display's Xft
 * setting and a window's state atoms.
 */
#include "DWM.h"

#include <X11/Xatom.h>

#include <string>

namespace QVCapture {

bool DWM::isCompositionEnabled(XDisplay& x)
{
    // Each screen has its own selection: screen 0 asks for _NET_WM_CM_S0.
    const std::string name = "_NET_WM_CM_S" + std::to_string(x.screen());
    return XGetSelectionOwner(x.get(), x.atom(name.c_str())) != None;
}

void DWM::getMonitorDpi(XDisplay& x, uint32_t& dpiX, uint32_t& dpiY)
{
    dpiX = dpiY = x.xftDpi();
}

bool DWM::isNotCloaked(XDisplay& x, ::Window w)
{
    const Atom hidden = x.atom("_NET_WM_STATE_HIDDEN");
    for (Atom a : x.atoms(w, x.atom("_NET_WM_STATE")))
        if (a == hidden) return false;
    return true;
}

} // namespace QVCapture
