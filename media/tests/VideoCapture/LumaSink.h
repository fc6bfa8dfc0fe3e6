#pragma once
// LumaSink: a capture sink for tests that keeps the size and the Y plane, row by row, of each frame.
// Any thread.
#include "Media/Video/VideoSinkInterface.h"

#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

class LumaSink final : public Media::Video::VideoSinkInterface {
public:
    void OnFrame(const Media::Video::VideoFrame& frame) override
    {
        const Media::Video::I420Buffer& p = *frame.buffer;
        std::vector<uint8_t> y;
        for (int r = 0; r < p.height(); ++r)
            y.insert(y.end(), p.dataY() + r * p.strideY(), p.dataY() + r * p.strideY() + p.width());
        std::lock_guard lock(mutex);
        sizes.emplace_back(p.width(), p.height());
        lumas.push_back(std::move(y));
    }
    size_t count()
    {
        std::lock_guard lock(mutex);
        return lumas.size();
    }
    std::mutex mutex;
    std::vector<std::pair<int, int>> sizes;
    std::vector<std::vector<uint8_t>> lumas;
};
