/*
 * Checks that the stream factory hands back the configured simulcast layers, their sizes and
 * bitrates unchanged, whether it is asked for a matching, a larger or a zero size.
 */
#include "ViE/StreamFactory.h"

#include <gtest/gtest.h>

using Media::Video::VideoStream;

TEST(ViEStreamFactory, AnswersTheConfiguredLayersWhateverSizeItIsAskedFor)
{
    Media::Video::VideoSendStream::EncoderConfig config;
    config.streams = {{320, 180, 15, 240000, true, 120000, 240000, 56, 1.0},
                      {1280, 720, 30, 700000, true, 500000, 700000, 56, 1.0}};
    auto factory = makeRef<qv::ViE::StreamFactory>();
    const int sizes[][2] = {{1280, 720}, {1920, 1080}, {0, 0}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(size[0]);
        const auto layers = factory->CreateEncoderStreams(size[0], size[1], config);
        // This has to end the test on failure: the loop below indexes layers[0] and layers[1],
        // which a shorter answer would not have.
        ASSERT_EQ(layers.size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(layers[i].width, config.streams[i].width);
            EXPECT_EQ(layers[i].height, config.streams[i].height);
            EXPECT_EQ(layers[i].min_bitrate_bps, config.streams[i].min_bitrate_bps);
            EXPECT_EQ(layers[i].max_bitrate_bps, config.streams[i].max_bitrate_bps);
        }
    }
    EXPECT_EQ(factory->refCount(), 1); // made as a counted object, one reference held
}
