/*
 * Picks the decoder class for a codec, and builds the copying Decode on top of the virtual
 * DecodeLent.
 */
#include "Media/Video/VideoDecoder.h"

#include "Media/Video/H264Decoder.h"
#include "Media/Video/VpxDecoder.h"

namespace Media::Video {

std::unique_ptr<VideoDecoder> VideoDecoder::Create(VideoCodecType codec)
{
    if (!videoCodecAvailable(codec)) return nullptr;
#ifdef TK_MEDIA_H264
    if (codec == VideoCodecType::kH264) return std::make_unique<H264Decoder>();
#endif
    return std::make_unique<VpxDecoder>(codec);
}

I420Buffer::Ptr VideoDecoder::Decode(const uint8_t* data, size_t size)
{
    const I420Buffer::Ptr lent = DecodeLent(data, size);
    if (!lent) return nullptr;
    // The copy outlives the next decode, which the lent picture does not, so callers that queue
    // pictures need this method.
    return I420Buffer::Copy(lent->width(), lent->height(), lent->dataY(), lent->strideY(), lent->dataU(),
                            lent->strideU(), lent->dataV(), lent->strideV());
}

} // namespace Media::Video
