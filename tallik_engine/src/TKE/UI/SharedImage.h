#pragma once
// TKE::UI::SharedImage: the zero-copy hand-off of one shared-screen image to the UI engine. The
// screen-sharing decoder lends its pixels (4 bytes each) and waits until the raster thread sets
// drawn, or a second passes.
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace TKE::UI {

struct SharedImage {
    std::mutex mutex;
    std::condition_variable drawnCondition;
    const uint8_t* data = nullptr;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t stride = 0;
    bool drawn = false;
};

} // namespace TKE::UI
