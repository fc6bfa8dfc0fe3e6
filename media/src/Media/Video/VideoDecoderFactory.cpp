/*
 * Wraps VideoDecoder::Create in a factory object without state of its own, so a codec the build
 * lacks comes back as null.
 */
#include "Media/Video/VideoDecoderFactory.h"

namespace Media::Video {

namespace {

class BuiltinVideoDecoderFactory final : public VideoDecoderFactory {
public:
    std::unique_ptr<VideoDecoder> CreateVideoDecoder(VideoCodecType codec) override
    {
        return VideoDecoder::Create(codec);
    }
};

} // namespace

std::unique_ptr<VideoDecoderFactory> VideoDecoderFactory::CreateBuiltinVideoDecoderFactory()
{
    return std::make_unique<BuiltinVideoDecoderFactory>();
}

} // namespace Media::Video
