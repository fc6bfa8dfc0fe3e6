/*
 * Checks how a total bitrate is shared among simulcast layers, and that a send stream makes its
 * encoders through the factory lent to it. The first test puts one total after another to the
 * built-in allocator and compares whole lists of rates; the second builds a two-layer stream
 * around a counting encoder factory and reads its layers back. Both take their layers from one
 * helper that fixes the picture size and leaves the rates to the caller.
 */
#include "../SimClock.h"
#include "Media/Video/VideoBitrateAllocatorFactory.h"
#include "Media/Video/VideoEncoderFactory.h"
#include "Media/Video/VideoSendStream.h"

#include <gtest/gtest.h>

using namespace Media::Video;

namespace {

VideoStream layer(int min, int target, int max, bool active = true)
{
    VideoStream s;
    s.width = 160;
    s.height = 90;
    s.min_bitrate_bps = min;
    s.target_bitrate_bps = target;
    s.max_bitrate_bps = max;
    s.active = active;
    return s;
}

// The built-in encoders, counted.
class CountingEncoders final : public VideoEncoderFactory {
public:
    std::unique_ptr<VideoEncoder> CreateVideoEncoder(VideoCodecType codec) override
    {
        ++made;
        return VideoEncoder::Create(codec);
    }
    int made = 0;
};

} // namespace

TEST(VideoBitrateAllocator, MinimumsFromTheLowestUpThenTargetsThenTheRestToTheTop)
{
    // In kbps: 900 pays the minimums 100 + 200 + 500 and the 100 left lifts the lowest layer to
    // its target. 700 can't pay the top minimum after 100 + 200, so the top is off, the targets
    // take 600 and the last 100 goes to the middle.
    struct Case {
        const char* what;
        int total;
        std::vector<bool> active;
        std::vector<int> rates;
    };
    // Layers: 100-200-300, 200-400-500, 500-700-1000 (kbps, as bps).
    const Case cases[] = {
        {"the targets together", 1300000, {true, true, true}, {200000, 400000, 700000}},
        {"more: the top layer up to its maximum", 5000000, {true, true, true}, {200000, 400000, 1000000}},
        {"the minimums and some", 900000, {true, true, true}, {200000, 200000, 500000}},
        {"the top layer's minimum missing: it is off, the rest to the middle",
         700000,
         {true, true, true},
         {200000, 500000, 0}},
        {"the middle's missing: it and the top are off", 250000, {true, true, true}, {250000, 0, 0}},
        {"nothing", 0, {true, true, true}, {0, 0, 0}},
        {"an inactive middle gets nothing", 1300000, {true, false, true}, {200000, 0, 1000000}},
    };
    auto factory = VideoBitrateAllocatorFactory::CreateBuiltinVideoBitrateAllocatorFactory();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<VideoStream> layers = {layer(100000, 200000, 300000, c.active[0]),
                                                 layer(200000, 400000, 500000, c.active[1]),
                                                 layer(500000, 700000, 1000000, c.active[2])};
        // Bitrate beyond what the rules hand out stays unspent: with the middle inactive, 1300
        // kbps gives 200 + 1000 and leaves 100.
        EXPECT_EQ(factory->CreateVideoBitrateAllocator(layers)->Allocate(c.total), c.rates);
    }
}

TEST(VideoBitrateAllocator, TheStreamMakesItsEncodersByTheFactoryItIsLentAndRunsThemAtTheirShare)
{
    MediaTest::SimClock clock;
    // Declared before stream, as the allocators are, so what the config points to outlives it.
    CountingEncoders encoders;
    auto allocators = VideoBitrateAllocatorFactory::CreateBuiltinVideoBitrateAllocatorFactory();
    VideoSendStream::Config config;
    config.rtp.ssrcs = {1, 2};
    config.encoder_factory = &encoders;
    config.bitrate_allocator_factory = allocators.get();
    VideoSendStream::EncoderConfig encoder;
    encoder.streams = {layer(50000, 150000, 200000), layer(100000, 300000, 400000)};
    encoder.streams[1].width = 320;
    encoder.streams[1].height = 180;
    VideoSendStream stream(config, encoder, clock, "cname");
    // Both encoders are made by the constructor, one for each layer, before anything is started.
    EXPECT_EQ(encoders.made, 2);
    ASSERT_EQ(stream.layers().size(), 2u);
    EXPECT_EQ(stream.layers()[0].target_bitrate_bps, 150000);
    EXPECT_EQ(stream.layers()[1].target_bitrate_bps, 300000);
}
