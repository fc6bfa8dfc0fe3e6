#include "TKD/Nic/GifScan.h"

#include <cstring>

namespace TKD::Nic {

namespace {

// Past the data sub-blocks at pos (each a length byte, the last one 0); false when they run
// past the end.
bool skipSubBlocks(const uint8_t* data, size_t size, size_t& pos)
{
    while (pos < size) {
        const size_t n = data[pos];
        ++pos;
        if (n == 0) return true;
        if (n > size - pos) return false;
        pos += n;
    }
    return false;
}

size_t colorTableSize(uint8_t packed)
{
    return (packed & 0x80) ? 3u * (2u << (packed & 7)) : 0;
}

} // namespace

GifScan GifScan::of(const uint8_t* data, size_t size)
{
    GifScan scan;
    if (!data || size < 13 || (std::memcmp(data, "GIF87a", 6) != 0 && std::memcmp(data, "GIF89a", 6) != 0)) return scan;
    scan.gif = true;
    scan.width = uint32_t(data[6]) | uint32_t(data[7]) << 8;
    scan.height = uint32_t(data[8]) | uint32_t(data[9]) << 8;
    size_t pos = 13;
    const size_t global = colorTableSize(data[10]);
    if (global > size - pos) return scan;
    pos += global;
    while (pos < size) {
        const uint8_t kind = data[pos++];
        if (kind == 0x3B) {
            scan.complete = true;
            return scan;
        }
        if (kind == 0x21) { // extension: label, sub-blocks
            if (pos >= size) return scan;
            ++pos;
            if (!skipSubBlocks(data, size, pos)) return scan;
            continue;
        }
        if (kind != 0x2C) return scan; // not a block: the decoder stops here too
        // Image descriptor: position and size (8 bytes), packed byte, local table, LZW code
        // size, sub-blocks.
        if (size - pos < 9) return scan;
        const size_t local = colorTableSize(data[pos + 8]);
        pos += 9;
        if (local > size - pos) return scan;
        pos += local;
        if (pos >= size) return scan;
        ++pos;
        ++scan.frames;
        if (!skipSubBlocks(data, size, pos)) return scan;
    }
    return scan;
}

} // namespace TKD::Nic
