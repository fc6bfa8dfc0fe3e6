#pragma once
// Media::Video::VideoCodecType: the codecs the video streams carry (VP8 and VP9 over libvpx, H.264
// over OpenH264 when built with TK_MEDIA_H264, on by default).

namespace Media::Video {

enum class VideoCodecType { kVP8, kVP9, kH264 };

// Whether this build encodes and decodes the codec.
[[nodiscard]] bool videoCodecAvailable(VideoCodecType codec);

} // namespace Media::Video
