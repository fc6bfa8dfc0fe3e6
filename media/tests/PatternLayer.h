#pragma once
// A render sink for one decoded layer of the synthetic camera: its size and the frame counters read
// back from each picture (0xffff where none could be read).
#include "Media/Video/TestPattern.h"
#include "Media/Video/VideoSinkInterface.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace MediaTest {

class PatternLayer final : public Media::Video::VideoSinkInterface {
public:
    void OnFrame(const Media::Video::VideoFrame& frame) override
    {
        std::lock_guard lock(mutex);
        width = frame.width();
        height = frame.height();
        counters.push_back(Media::Video::TestPattern::ReadCounter(*frame.buffer).value_or(0xffff));
    }
    size_t count()
    {
        std::lock_guard lock(mutex);
        return counters.size();
    }
    std::mutex mutex;
    int width = 0, height = 0;
    std::vector<uint16_t> counters;
};

} // namespace MediaTest
