#pragma once
// QVCapture::IQVCapture: a capture back end turning one monitor into one CaptureFrame. Engine ids: 1 the
// image back end (XShm/XGetImage), 2 the composite back end, 3 the damage back end. The front
// keeps a back end whose grab fails while ready and drops one that fails while not ready. Used on
// the capture thread only, under the front's capture lock.
#include "CaptureFrame.h"
#include "MonitorsList.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace QVCapture {

class SharedItemsList;
class SILConfig;

struct OutputGeometry {
    uint32_t srcWidth = 0, srcHeight = 0, width = 0, height = 0, dpi = 96;
};

class IQVCapture {
public:
    static constexpr uint32_t kGDI = 1, kMAG = 2, kDUP = 3, kNone = 65536;

    IQVCapture(uint32_t engineId, bool scaleTo96Dpi) : engineId(engineId), scaleTo96Dpi(scaleTo96Dpi) {}
    virtual ~IQVCapture() = default;
    virtual void release() { delete this; }
    virtual CaptureFrame* grab(SharedItemsList* list, SILConfig* config) = 0;

    OutputGeometry outputGeometry(const MonitorsList::Monitor& m) const;
    // A failed grab of a back end that tolerates budget failed grabs in a row: spends one of them;
    // with none left, the back end is no longer ready.
    void spendFailure(int32_t& budget) noexcept
    {
        if (budget > 0)
            --budget;
        else
            ready = false;
    }

    uint32_t engineId;
    bool scaleTo96Dpi;
    bool ready = false;
};

using EngineList = std::vector<std::pair<uint32_t, int32_t>>;

} // namespace QVCapture
