/*
 * Converts between the engine's numeric video constants and names, media library types and sizes.
 * Most functions map unknown input to a fixed fallback instead of failing. readP2PCodecOverride()
 * is the exception: it reads an environment variable and reports whether it was usable.
 */
#include "ViE/Types.h"

#include "Log/Log.h"

#include <cmath>
#include <cstdlib>
#include <string_view>

namespace qv::ViE {

namespace {

using Media::Video::VideoType;

struct FormatRow {
    const char* name;
    uint32_t bits;
    VideoType type;
};
// Rows are looked up by pixel format value, so their order must match the PF_ constants, with the
// Unknown row at PF_NONE. MJPEG has 0 bits because compressed frames have no fixed size per pixel.
constexpr FormatRow kFormats[] = {
    {"I420", 12, VideoType::kI420},         {"YV12", 12, VideoType::kYV12},     {"YUY2", 16, VideoType::kYUY2},
    {"UYVY", 16, VideoType::kUYVY},         {"IYUV", 12, VideoType::kIYUV},     {"NV12", 12, VideoType::kNV12},
    {"NV21", 12, VideoType::kNV21},         {"ARGB", 32, VideoType::kARGB},     {"ABGR", 32, VideoType::kABGR},
    {"RGB24", 24, VideoType::kRGB24},       {"RGB565", 16, VideoType::kRGB565}, {"ARGB4444", 16, VideoType::kARGB4444},
    {"ARGB1555", 16, VideoType::kARGB1555}, {"BGRA", 32, VideoType::kBGRA},     {"MJPEG", 0, VideoType::kMJPEG},
    {"Unknown", 0, VideoType::kUnknown},
};

// Values past the table end at the Unknown row, which keeps the index in range.
const FormatRow& formatRow(uint32_t format)
{
    return kFormats[format < PF_NONE ? format : PF_NONE];
}

} // namespace

const char* pixelFormatName(uint32_t format)
{
    return formatRow(format).name;
}

uint32_t bitsPerPixel(uint32_t format)
{
    return formatRow(format).bits;
}

// Searches the rows before PF_NONE, so a type without a row yields PF_NONE.
PixelFormat pixelFormatFromVideoType(VideoType type)
{
    for (uint32_t f = 0; f < PF_NONE; ++f)
        if (kFormats[f].type == type) return PixelFormat(f);
    return PF_NONE;
}

VideoType pixelFormatToVideoType(uint32_t format)
{
    return formatRow(format).type;
}

const char* codecName(uint32_t codec)
{
    switch (codec) {
    case CODEC_VP8: return "VP8";
    case CODEC_VP9: return "VP9";
    case CODEC_H264: return "H264";
    default: return "UNKNOWN";
    }
}

// The payload type follows the codec value, so 1 gives 121; values above CODEC_H264 give -1.
int codecPayloadType(uint32_t codec)
{
    return codec <= CODEC_H264 ? int(120 + codec) : -1;
}

MediaCodecType codecToMediaCodecType(uint32_t codec)
{
    switch (codec) {
    case CODEC_VP8: return kMediaCodecVP8;
    case CODEC_VP9: return kMediaCodecVP9;
    case CODEC_H264: return kMediaCodecH264;
    default: return kMediaCodecNone;
    }
}

// H264 falls back to VP8 when the media library lacks it, as does any unknown codec. VP9 is
// returned without asking the library.
uint32_t availableCodec(uint32_t codec)
{
    using Media::Video::VideoCodecType;
    if (codec == CODEC_VP9) return CODEC_VP9;
    if (codec == CODEC_H264 && Media::Video::videoCodecAvailable(VideoCodecType::kH264)) return CODEC_H264;
    return CODEC_VP8;
}

// Goes through availableCodec(), so asking for H264 can yield kVP8.
Media::Video::VideoCodecType videoCodecType(uint32_t codec)
{
    using Media::Video::VideoCodecType;
    switch (availableCodec(codec)) {
    case CODEC_VP9: return VideoCodecType::kVP9;
    case CODEC_H264: return VideoCodecType::kH264;
    default: return VideoCodecType::kVP8;
    }
}

const char* qualityTypeName(int32_t quality)
{
    switch (quality) {
    case QT_720P: return "720p";
    case QT_360P: return "360p";
    case QT_180P: return "180p";
    default: return "Unknown";
    }
}

int flowCodeForQualityType(int32_t quality)
{
    switch (quality) {
    case QT_720P: return FLOW_720P;
    case QT_360P: return FLOW_360P;
    case QT_180P: return FLOW_180P;
    default: return 0;
    }
}

// Not an exact inverse of flowCodeForQualityType(): any other code, including its 0 for unknown,
// becomes QT_180P.
int32_t qualityTypeFromFlowCode(int flowCode)
{
    return flowCode == FLOW_720P ? QT_720P : flowCode == FLOW_360P ? QT_360P : QT_180P;
}

int layerCountForQuality(int32_t quality)
{
    switch (quality) {
    case QT_720P: return 3;
    case QT_360P: return 2;
    case QT_180P: return 1;
    default: return 0;
    }
}

// Only the exact values pass; 360, -90 and 45 all become 0.
int normalizeRotation(int degrees)
{
    return degrees == 90 || degrees == 180 || degrees == 270 ? degrees : 0;
}

// Matches exact values and no ranges: 20000 gives 4, but 30000 gives 0.
uint32_t networkLevel(uint32_t value)
{
    switch (value) {
    case 20000: return 4;
    case 40000: return 3;
    case 60000: return 2;
    case 80000: return 1;
    default: return 0;
    }
}

std::string sizeToString(const VideoSize& size)
{
    return std::to_string(size.width) + "," + std::to_string(size.height);
}

// Classifies by height, with stricter limits for square frames: 1280x720 is QT_720P, but 720x720
// only QT_360P.
int32_t qualityTypeForSize(const VideoSize& size)
{
    const uint32_t h = size.height;
    // A zero width skips the division and the square rule, leaving the height rule to decide.
    const float ratio = size.width ? float(size.height) / float(size.width) : 0.0f;
    if (size.width && ratio == 1.0f) return h >= 1080 ? QT_720P : h >= 360 ? QT_360P : QT_180P;
    return h > 540 ? QT_720P : h > 288 ? QT_360P : QT_180P;
}

std::string DevCapability::toString() const
{
    return "(w=" + std::to_string(width) + ", h=" + std::to_string(height) + ", fps=" + std::to_string(rate) +
           ", fmt=" + pixelFormatName(format) + ", rot=" + std::to_string(rotation) + ")";
}

// Expects codec and format joined by an underscore, in exact case: VP8_720p gives CODEC_VP8 at
// 1280x720. It returns false when the variable is unset, malformed or names an unsupported value.
bool readP2PCodecOverride(uint32_t& codec, uint32_t& width, uint32_t& height)
{
    const char* value = std::getenv("ZN_P2P_CODEC");
    if (!value) return false;
    const std::string_view text(value);
    const size_t split = text.find('_');
    // Needs at least one character after the first underscore.
    if (split == std::string_view::npos || split + 1 >= text.size()) return false;
    const std::string codecPart(text.substr(0, split)), formatPart(text.substr(split + 1));
    uint32_t c;
    if (codecPart == "VP8")
        c = CODEC_VP8;
    else if (codecPart == "VP9")
        c = CODEC_VP9;
    else if (codecPart == "H264")
        c = CODEC_H264;
    else {
        LOG_FLT("Wrong P2P codec(%s): supported values are VP8,VP9,H264", codecPart.c_str());
        return false;
    }
    uint32_t w, h;
    if (formatPart == "VGA" || formatPart == "480p")
        w = 640, h = 480;
    else if (formatPart == "HD" || formatPart == "720p")
        w = 1280, h = 720;
    else if (formatPart == "FHD" || formatPart == "1080p")
        w = 1920, h = 1080;
    else {
        LOG_FLT("Wrong P2P format(%s): supported values are VGA,HD,FHD or 480p,720p,1080p", formatPart.c_str());
        return false;
    }
    // The outputs are written only after both parts parsed, so a failure leaves the caller's
    // values intact.
    codec = c;
    width = w;
    height = h;
    return true;
}

} // namespace qv::ViE
