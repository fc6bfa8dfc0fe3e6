#pragma once
// qv::ViE value types: pixel formats, codecs and quality types with their tables, camera sizes and
// capabilities, stream sources, the statistics records of channels, and the P2P codec override.
// Nothing here locks; a record is guarded by whoever holds it.

#include "Media/Video/VideoCodecType.h"
#include "Media/Video/VideoType.h"

#include <cstdint>
#include <string>

namespace qv::ViE {

// A 32-bit code; codes above PF_NONE behave like PF_NONE.
enum PixelFormat : uint32_t {
    PF_I420 = 0,
    PF_YV12 = 1,
    PF_YUY2 = 2,
    PF_UYVY = 3,
    PF_IYUV = 4,
    PF_NV12 = 5,
    PF_NV21 = 6,
    PF_ARGB = 7,
    PF_ABGR = 8,
    PF_RGB24 = 9,
    PF_RGB565 = 10,
    PF_ARGB4444 = 11,
    PF_ARGB1555 = 12,
    PF_BGRA = 13,
    PF_MJPEG = 14,
    PF_NONE = 15,
};

enum Codec : uint32_t { CODEC_VP8 = 0, CODEC_VP9 = 1, CODEC_H264 = 2 };

// The media layer's codec types, -1 for none.
enum MediaCodecType : int32_t { kMediaCodecNone = -1, kMediaCodecVP8 = 0, kMediaCodecVP9 = 1, kMediaCodecH264 = 2 };

// A lower code is a higher quality.
enum QualityType : int32_t { QT_720P = 0, QT_360P = 1, QT_180P = 2 };
// The flow code of a quality in the top four bits of its SSRC and in the RTCP flow words.
enum FlowCode : int32_t { FLOW_720P = 3, FLOW_360P = 9, FLOW_180P = 12 };

constexpr uint32_t kSourceTypeCount = 25;
constexpr uint32_t kMainSourceType = 0; // the main slot
constexpr uint32_t kNoSourceType = 256;

const char* pixelFormatName(uint32_t format);
uint32_t bitsPerPixel(uint32_t format);
PixelFormat pixelFormatFromVideoType(Media::Video::VideoType type);
Media::Video::VideoType pixelFormatToVideoType(uint32_t format);

const char* codecName(uint32_t codec);
int codecPayloadType(uint32_t codec);
MediaCodecType codecToMediaCodecType(uint32_t codec);
// The codec the media layer of this build carries for a codec: itself, or VP8 for a codec it was
// built without (or an unknown one).
uint32_t availableCodec(uint32_t codec);
// The media layer's type of an available codec.
Media::Video::VideoCodecType videoCodecType(uint32_t codec);

const char* qualityTypeName(int32_t quality);
int flowCodeForQualityType(int32_t quality);
int32_t qualityTypeFromFlowCode(int flowCode);
int layerCountForQuality(int32_t quality);

int normalizeRotation(int degrees);
uint32_t networkLevel(uint32_t value);

struct VideoSize {
    uint32_t width = 0;
    uint32_t height = 0;
    bool operator==(const VideoSize& o) const { return width == o.width && height == o.height; }
    bool operator!=(const VideoSize& o) const { return !(*this == o); }
};
std::string sizeToString(const VideoSize& size);
int32_t qualityTypeForSize(const VideoSize& size);

struct DevCapability {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t rate = 0;
    uint32_t format = PF_NONE;
    uint32_t rotation = 0;

    // 64-bit: a camera's sizes are outside input.
    int64_t area() const { return int64_t(width) * int64_t(height); }
    bool operator==(const DevCapability& o) const
    {
        return width == o.width && height == o.height && rate == o.rate && format == o.format && rotation == o.rotation;
    }
    bool operator!=(const DevCapability& o) const { return !(*this == o); }
    std::string toString() const;
};

// The ZN_P2P_CODEC override: true with codec and size when it holds a valid value.
bool readP2PCodecOverride(uint32_t& codec, uint32_t& width, uint32_t& height);

} // namespace qv::ViE
