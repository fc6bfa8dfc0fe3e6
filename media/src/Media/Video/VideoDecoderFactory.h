#pragma once
// Media::Video::VideoDecoderFactory: makes a receive stream's decoder for a codec. The built-in one
// gives the codecs of this build (VideoDecoder::Create); a receive stream given none uses that
// directly. Stateless: any thread.
#include "Media/Video/VideoCodecType.h"
#include "Media/Video/VideoDecoder.h"

#include <memory>

namespace Media::Video {

class VideoDecoderFactory {
public:
    virtual ~VideoDecoderFactory() = default;
    // Null for a codec this build does not have.
    virtual std::unique_ptr<VideoDecoder> CreateVideoDecoder(VideoCodecType codec) = 0;

    static std::unique_ptr<VideoDecoderFactory> CreateBuiltinVideoDecoderFactory();
};

} // namespace Media::Video
