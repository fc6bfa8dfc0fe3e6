/*
 * Answers from the build flag alone which codecs exist; the Create methods of decoder and encoder
 * ask here first.
 */
#include "Media/Video/VideoCodecType.h"

namespace Media::Video {

bool videoCodecAvailable(VideoCodecType codec)
{
#ifdef TK_MEDIA_H264
    return codec == VideoCodecType::kVP8 || codec == VideoCodecType::kVP9 || codec == VideoCodecType::kH264;
#else
    return codec == VideoCodecType::kVP8 || codec == VideoCodecType::kVP9;
#endif
}

} // namespace Media::Video
