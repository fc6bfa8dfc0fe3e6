#pragma once
// qv::ViE::CaptureOveruseDetector: the capture half of the overuse observer. Two windows of the
// frames dropped before and after encoding decide whether capture is overused; the level counts the
// scale steps taken down (bounded by the limit, -1 for none). The observer owns it and acts on its
// answer. One thread (the engine worker), no lock.
#include "ViE/OveruseWindow.h"

#include <cstdint>

namespace qv::ViE {

class CaptureOveruseDetector {
public:
    // One second's source, pre-encoding and post-encoding frame rates (-1: not measured). True when
    // the overuse decision or the level changed; the windows are then rearmed.
    bool update(int32_t src, int32_t pre, int32_t post);

    int32_t overused = 0;
    int32_t level = 0;
    int32_t limit = -1;
    OveruseWindow pre{20, 50, 5, 10};
    OveruseWindow post{20, 50, 5, 10};
};

} // namespace qv::ViE
