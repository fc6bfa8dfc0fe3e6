// Camera pictures as a capture back end would hand them over: a format, a size, a stride and a
// rotation from the first bytes, the picture from the rest, through the conversion entry.
#include "Media/Video/Convert.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Media::Video;
    if (size < 6) return 0;
    const auto type = VideoType(data[0] % 16);
    const int width = 1 + (data[1] | ((data[2] & 0x01) << 8));
    const int height = (1 + data[3]) * ((data[2] & 0x02) ? -1 : 1);
    const int stride = (data[2] & 0x04) ? int(PackedRowBytes(type, width)) + data[4] : 0;
    const auto rotation = VideoRotation(90 * (data[5] % 4));
    const uint8_t* picture = data + 6;
    size_t length = size - 6;
    // Half the inputs take the length the format asks for, to reach the converters.
    const uint64_t wanted =
        stride ? uint64_t(stride) * uint64_t(std::abs(height)) : CalcBufferSize(type, width, std::abs(height));
    if ((data[2] & 0x08) && wanted != 0 && wanted <= length) length = size_t(wanted);
    const ConvertResult r = ConvertToI420(type, picture, length, width, height, stride, rotation);
    if (r.buffer) {
        const bool swap = rotation == VideoRotation::kRotation90 || rotation == VideoRotation::kRotation270;
        if (r.buffer->width() != (swap ? std::abs(height) : width)) std::abort();
        if (r.buffer->height() != (swap ? width : std::abs(height))) std::abort();
    }
    return 0;
}
