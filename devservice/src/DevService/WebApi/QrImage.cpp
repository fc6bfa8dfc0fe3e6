#include "DevService/WebApi/QrImage.h"

#include <qrencode.h>
#include <zlib.h>

#include <cstdint>
#include <memory>
#include <stdexcept>

namespace DevService::WebApi {

namespace {

constexpr int kQuietZone = 4;

void putU32(std::string& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

void chunk(std::string& png, const char* type, const std::string& data)
{
    putU32(png, static_cast<uint32_t>(data.size()));
    const std::string typed = std::string(type, 4) + data;
    png += typed;
    putU32(png, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()),
                                            static_cast<uInt>(typed.size()))));
}

} // namespace

std::string qrPng(const std::string& text, int scale)
{
    std::unique_ptr<QRcode, void (*)(QRcode*)> code(QRcode_encodeString8bit(text.c_str(), 0, QR_ECLEVEL_M),
                                                    &QRcode_free);
    if (!code) throw std::runtime_error("the text does not fit a QR code");
    const int modules = code->width;
    const int side = (modules + 2 * kQuietZone) * scale;

    // Scanlines: filter type 0, then one grey byte a pixel.
    std::string raw;
    raw.reserve(static_cast<size_t>(side) * (side + 1));
    for (int y = 0; y < side; ++y) {
        raw.push_back('\0');
        const int my = y / scale - kQuietZone;
        for (int x = 0; x < side; ++x) {
            const int mx = x / scale - kQuietZone;
            const bool dark = my >= 0 && my < modules && mx >= 0 && mx < modules && (code->data[my * modules + mx] & 1);
            raw.push_back(dark ? '\0' : static_cast<char>(0xFF));
        }
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
                  static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("compressing the QR picture failed");
    packed.resize(packedSize);

    std::string header;
    putU32(header, static_cast<uint32_t>(side));
    putU32(header, static_cast<uint32_t>(side));
    header += std::string("\x08\x00\x00\x00\x00", 5); // 8-bit grey, deflate, adaptive filters, no interlace

    std::string png("\x89PNG\r\n\x1A\n", 8);
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", {});
    return png;
}

} // namespace DevService::WebApi
