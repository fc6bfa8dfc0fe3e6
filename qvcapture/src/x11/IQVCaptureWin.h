#pragma once
// QVCapture::IQVCaptureWin: the X11 back ends' base with its clip tool, the platform's engine list
// (composite 2, damage 3, image 1, each scored 0) and the factory from an engine id. Without an X
// connection a back end is made but never ready.
#include "IQVCapture.h"
#include "QVClipTool.h"

namespace QVCapture {

class XDisplay;

class IQVCaptureWin : public IQVCapture {
public:
    using IQVCapture::IQVCapture;
    static void platformEngines(EngineList& list);
    static IQVCapture* create(XDisplay* display, const MonitorsList::Monitor& m, uint32_t id, bool scaleTo96Dpi);

protected:
    QVClipTool clipTool;
};

} // namespace QVCapture
