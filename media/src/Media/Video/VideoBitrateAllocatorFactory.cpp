/*
 * Splits a total rate over simulcast layers in three passes: minimums, targets, then the surplus
 * for the top layer. The factory hands each allocator its own copy of the layers, and Allocate
 * keeps nothing between calls, so the result depends on the total alone.
 */
#include "Media/Video/VideoBitrateAllocatorFactory.h"

#include <algorithm>

namespace Media::Video {

namespace {

class SimulcastRateAllocator final : public VideoBitrateAllocator {
public:
    explicit SimulcastRateAllocator(std::vector<VideoStream> layers) : m_layers(std::move(layers)) {}

    // With min/target/max of 50/150/200 and 100/500/700 kbps and a total of 900, the minimums
    // leave 750, the targets leave 250, and the top layer takes 200 more. The result is 150 and
    // 700, with 50 unused.
    std::vector<int> Allocate(int total_bps) override
    {
        std::vector<int> rates(m_layers.size(), 0);
        std::vector<size_t> on;
        int left = std::max(0, total_bps);
        for (size_t i = 0; i < m_layers.size(); ++i) {
            const VideoStream& l = m_layers[i];
            if (!l.active) continue;
            const int min = std::max(0, l.min_bitrate_bps);
            if (min > left) break;
            rates[i] = min;
            left -= min;
            on.push_back(i);
        }
        for (const size_t i : on) {
            // A target below the minimum adds nothing, rather than taking rate back.
            const int more = std::min(left, std::max(0, m_layers[i].target_bitrate_bps - rates[i]));
            rates[i] += more;
            left -= more;
        }
        if (!on.empty()) {
            const size_t top = on.back();
            const int ceiling = std::max(m_layers[top].max_bitrate_bps, m_layers[top].target_bitrate_bps);
            rates[top] += std::min(left, std::max(0, ceiling - rates[top]));
        }
        return rates;
    }

private:
    std::vector<VideoStream> m_layers;
};

class BuiltinVideoBitrateAllocatorFactory final : public VideoBitrateAllocatorFactory {
public:
    std::unique_ptr<VideoBitrateAllocator> CreateVideoBitrateAllocator(const std::vector<VideoStream>& layers) override
    {
        return std::make_unique<SimulcastRateAllocator>(layers);
    }
};

} // namespace

std::unique_ptr<VideoBitrateAllocatorFactory> VideoBitrateAllocatorFactory::CreateBuiltinVideoBitrateAllocatorFactory()
{
    return std::make_unique<BuiltinVideoBitrateAllocatorFactory>();
}

} // namespace Media::Video
