#pragma once
// QVCapture::QVClipTool: applies the regions to a frame: shared pixels become opaque, hidden parts inside the
// shared bounding box are pixelated into 16 x 16 blocks of their average colour, and everything
// outside that box is cleared; nothing shared clears the whole frame. One per back end, used on
// the capture thread inside a grab.
#include "CaptureFrame.h"
#include "QVRegion.h"

#include <set>

namespace QVCapture {

class SharedItemsListWin;

class QVClipTool : public QVRegion {
public:
    static constexpr int32_t kBlock = 16;

    // Builds both regions from the grab's window list (windows in excluded are already left out
    // of the image and hide nothing), then applies them.
    void build(const SharedItemsListWin& list, const std::set<unsigned long>& excluded, CaptureFrame& frame);
    void apply(CaptureFrame& frame);
    static void obscure(CaptureFrame& frame, const Rect& r);
};

} // namespace QVCapture
