#pragma once
// QVCapture::QVClipTool: applies the regions to a frame: shared pixels become opaque, hidden parts inside the
// shared bounding box are pixelated into 16 x 16 blocks of their average colour, and everything
// outside that box is cleared; nothing shared clears the whole frame. One per back end, used on
// the capture thread inside a grab.
#include "CaptureFrame.h"
#include "QVRegion.h"

#include <set>
#include <vector>

namespace QVCapture {

class SharedItemsListWin;

class QVClipTool : public QVRegion {
public:
    static constexpr int32_t kBlock = 16;

    // Builds both regions from the grab's window list (windows in excluded are already left out
    // of the image and hide nothing), then applies them.
    void build(const SharedItemsListWin& list, const std::set<unsigned long>& excluded, CaptureFrame& frame);
    // The regions of build without touching a frame; true when they differ from the ones before.
    bool buildRegions(const SharedItemsListWin& list, const std::set<unsigned long>& excluded);
    // The same from a window list topmost first; a window outside the area is no hidden window seen.
    bool buildRegions(const std::vector<ZOrderWindow>& windows, const std::set<unsigned long>& excluded);
    void apply(CaptureFrame& frame);
    // Writes the frame's pixels within area from src (an unclipped image of the frame's size) as
    // copying src into the frame and applying would; the blocks of hidden parts that area touches are
    // recomputed whole. Sets the clip rectangle. src may be the frame's own pixels.
    void applyFrom(const uint8_t* src, uint32_t srcStride, CaptureFrame& frame, const Rect& area) const;
    static void obscure(CaptureFrame& frame, const Rect& r);

private:
    // Hidden becomes its part within the shared bounding box, once when the regions are finished, so that each
    // apply lays the mosaic from the banded rectangles of that part.
    void clipHiddenToSharedBox();
};

} // namespace QVCapture
