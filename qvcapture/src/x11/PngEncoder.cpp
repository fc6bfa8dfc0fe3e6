/*
 * Turns a BGRA pixel buffer into a complete PNG in a byte vector, with libpng pushing its output
 * through a callback that appends to that vector. Rows are reordered to RGBA one at a time in a
 * single row buffer, so the source stays untouched. A refused argument or a libpng error leaves
 * the vector empty.
 */
#include "PngEncoder.h"

#include "Log/Log.h"

#include <png.h>

#include <csetjmp>

namespace QVCapture {

namespace {

void writeBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Given a null flush callback, libpng falls back to its stdio one, which would take the vector for
// a FILE.
void flushNothing(png_structp) {}

} // namespace

bool PngEncoder::encodeBgra(const uint8_t* pixels, uint32_t width, uint32_t height, uint32_t stride,
                            std::vector<uint8_t>& out)
{
    out.clear();
    // Dividing the stride avoids overflow in width * 4: width 3 takes stride 12 but not 11, since
    // 11 / 4 is 2.
    if (!pixels || width == 0 || height == 0 || width > kMaxSide || height > kMaxSide || stride / 4 < width) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Allocated before setjmp, so an error jump lands where the buffer already exists and the
    // return frees it.
    std::vector<uint8_t> row(size_t(width) * 4);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        out.clear();
        LOG_FLT("Can't save bitmap into stream, error: 0x%08x", 1u);
        return false;
    }
    png_set_write_fn(png, &out, writeBytes, flushNothing);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* src = pixels + size_t(y) * stride;
        for (uint32_t x = 0; x < width; ++x) {
            row[x * 4 + 0] = src[x * 4 + 2];
            row[x * 4 + 1] = src[x * 4 + 1];
            row[x * 4 + 2] = src[x * 4 + 0];
            row[x * 4 + 3] = src[x * 4 + 3];
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

const std::vector<uint8_t>& PngEncoder::transparentPixel()
{
    // 1 x 1, 8-bit grey with alpha: grey 204, alpha 0 (68 bytes).
    static const std::vector<uint8_t> png = {
        0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00,
        0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x04, 0x00, 0x00, 0x00, 0xB5, 0x1C, 0x0C, 0x02, 0x00,
        0x00, 0x00, 0x0B, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0x38, 0xC3, 0x00, 0x00, 0x01, 0x9B, 0x00,
        0xCD, 0x91, 0x43, 0x1B, 0x55, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
    return png;
}

} // namespace QVCapture
