#pragma once
// Media::Video::VideoEncoderFactory: makes a layer's encoder for a codec. The built-in one gives
// the codecs of this build (VideoEncoder::Create); a send stream given none uses that directly.
// Stateless: any thread.
#include "Media/Video/VideoCodecType.h"
#include "Media/Video/VideoEncoder.h"

#include <memory>

namespace Media::Video {

class VideoEncoderFactory {
public:
    virtual ~VideoEncoderFactory() = default;
    // Null for a codec this build does not have.
    virtual std::unique_ptr<VideoEncoder> CreateVideoEncoder(VideoCodecType codec) = 0;

    static std::unique_ptr<VideoEncoderFactory> CreateBuiltinVideoEncoderFactory();
};

} // namespace Media::Video
