/*
 * Wraps VideoEncoder::Create in a factory object without state of its own, so a codec the build
 * lacks comes back as null.
 */
#include "Media/Video/VideoEncoderFactory.h"

namespace Media::Video {

namespace {

class BuiltinVideoEncoderFactory final : public VideoEncoderFactory {
public:
    std::unique_ptr<VideoEncoder> CreateVideoEncoder(VideoCodecType codec) override
    {
        return VideoEncoder::Create(codec);
    }
};

} // namespace

std::unique_ptr<VideoEncoderFactory> VideoEncoderFactory::CreateBuiltinVideoEncoderFactory()
{
    return std::make_unique<BuiltinVideoEncoderFactory>();
}

} // namespace Media::Video
