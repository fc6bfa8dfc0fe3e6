#pragma once
// Media::Video::VideoCodecType: the codecs the video streams carry (both over libvpx).

namespace Media::Video {

enum class VideoCodecType { kVP8, kVP9 };

} // namespace Media::Video
