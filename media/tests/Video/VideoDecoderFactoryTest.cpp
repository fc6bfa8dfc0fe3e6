/*
 * Checks that a receive stream asks the decoder factory in its config for its decoder, once and
 * for the configured codec. A wrapper factory notes each request and passes it to the built-in
 * one, so the stream still gets its decoder from there.
 */
#include "Media/Video/VideoDecoderFactory.h"
#include "Media/Video/VideoReceiveStream.h"
#include "SimClock.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Media::Video;

namespace {

// The built-in decoders, counting what it is asked for.
class CountingDecoders final : public VideoDecoderFactory {
public:
    std::unique_ptr<VideoDecoder> CreateVideoDecoder(VideoCodecType codec) override
    {
        asked.push_back(codec);
        return m_builtin->CreateVideoDecoder(codec);
    }
    std::vector<VideoCodecType> asked;

private:
    std::unique_ptr<VideoDecoderFactory> m_builtin = VideoDecoderFactory::CreateBuiltinVideoDecoderFactory();
};

TEST(VideoDecoderFactory, AReceiveStreamMakesItsDecoderByTheFactoryItIsLent)
{
    MediaTest::SimClock clock;
    for (const VideoCodecType codec : {VideoCodecType::kVP8, VideoCodecType::kVP9}) {
        // A fresh counter for each codec, so the list checked below holds this stream's requests
        // alone.
        CountingDecoders decoders;
        VideoReceiveStream::Config config;
        config.codec = codec;
        config.decoder_factory = &decoders;
        VideoReceiveStream stream(config, clock, "cname");
        // One entry: the decoder is asked for in the constructor, without Start.
        EXPECT_EQ(decoders.asked, std::vector<VideoCodecType>{codec});
        EXPECT_EQ(stream.GetConfig().decoder_factory, &decoders);
    }
    EXPECT_NE(VideoDecoderFactory::CreateBuiltinVideoDecoderFactory()->CreateVideoDecoder(VideoCodecType::kVP8),
              nullptr);
}

} // namespace
