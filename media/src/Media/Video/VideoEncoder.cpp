/*
 * Picks the encoder class for a codec; VpxEncoder is made without one, and Settings carries the
 * codec to Init.
 */
#include "Media/Video/VideoEncoder.h"

#include "Media/Video/H264Encoder.h"
#include "Media/Video/VpxEncoder.h"

namespace Media::Video {

std::unique_ptr<VideoEncoder> VideoEncoder::Create(VideoCodecType codec)
{
    if (!videoCodecAvailable(codec)) return nullptr;
#ifdef TK_MEDIA_H264
    if (codec == VideoCodecType::kH264) return std::make_unique<H264Encoder>();
#endif
    return std::make_unique<VpxEncoder>();
}

} // namespace Media::Video
