/*
 * Converts the VP8 payload descriptor to and from bytes. size and write are a pair: a caller can
 * reserve room from the first and rely on the second to append exactly that many bytes.
 * parseVp8Payload goes the other way, reading the optional fields in the order write emits them,
 * then looks into the VP8 bytes themselves when the packet starts a frame.
 */
#include "Media/Video/Vp8Descriptor.h"

namespace Media::Video {

namespace {
constexpr uint8_t kX = 0x80, kN = 0x20, kS = 0x10;
constexpr uint8_t kI = 0x80, kL = 0x40, kT = 0x20, kK = 0x10;
constexpr size_t kKeyFrameHeader = 10; // frame tag, start code, width, height
} // namespace

size_t Vp8Descriptor::size() const
{
    // The same test decides the extension byte in write, so a new optional field has to be added
    // in both places. A 15-bit picture id with tl0PicIdx and a temporal id takes 1 + 1 + 2 + 1 + 1
    // = 6 bytes.
    const bool extended = pictureId || tl0PicIdx || temporalId || keyIdx;
    size_t n = 1;
    if (!extended) return n;
    ++n;
    if (pictureId) n += longPictureId ? 2 : 1;
    if (tl0PicIdx) ++n;
    if (temporalId || keyIdx) ++n;
    return n;
}

void Vp8Descriptor::write(std::vector<uint8_t>& out) const
{
    const bool extended = pictureId || tl0PicIdx || temporalId || keyIdx;
    out.push_back(uint8_t((extended ? kX : 0) | (nonReference ? kN : 0) | (startOfPartition ? kS : 0) |
                          (partitionId & 0x07)));
    if (!extended) return;
    out.push_back(uint8_t((pictureId ? kI : 0) | (tl0PicIdx ? kL : 0) | (temporalId ? kT : 0) | (keyIdx ? kK : 0)));
    if (pictureId) {
        if (longPictureId) {
            // The top bit marks the two-byte form, high bits first: id 0x1234 is written as 0x92
            // 0x34.
            out.push_back(uint8_t(0x80 | ((*pictureId >> 8) & 0x7f)));
            out.push_back(uint8_t(*pictureId));
        } else {
            out.push_back(uint8_t(*pictureId & 0x7f));
        }
    }
    if (tl0PicIdx) out.push_back(*tl0PicIdx);
    // The temporal id and key index share one byte, and an absent one is written as 0; the T and K
    // bits tell the reader which to believe. Temporal id 2 with layerSync and key index 5 gives
    // 0xa5.
    if (temporalId || keyIdx)
        out.push_back(uint8_t(((temporalId.value_or(0) & 0x03) << 6) | (layerSync ? 0x20 : 0) |
                              (keyIdx.value_or(0) & 0x1f)));
}

bool parseVp8Payload(const uint8_t* data, size_t size, Vp8Payload& out)
{
    if (data == nullptr || size == 0) return false;
    // Parsed into a local, so out is left untouched whenever the result is false.
    Vp8Payload p;
    Vp8Descriptor& d = p.descriptor;
    size_t pos = 0;
    const uint8_t first = data[pos++];
    d.nonReference = first & kN;
    d.startOfPartition = first & kS;
    d.partitionId = first & 0x07;
    if (first & kX) {
        if (pos >= size) return false;
        const uint8_t ext = data[pos++];
        if (ext & kI) {
            if (pos >= size) return false;
            if (data[pos] & 0x80) {
                if (size - pos < 2) return false;
                d.pictureId = uint16_t(((data[pos] & 0x7f) << 8) | data[pos + 1]);
                d.longPictureId = true;
                pos += 2;
            } else {
                d.pictureId = uint16_t(data[pos] & 0x7f);
                d.longPictureId = false;
                ++pos;
            }
        }
        if (ext & kL) {
            if (pos >= size) return false;
            d.tl0PicIdx = data[pos++];
        }
        if (ext & (kT | kK)) {
            if (pos >= size) return false;
            const uint8_t b = data[pos++];
            if (ext & kT) {
                d.temporalId = uint8_t(b >> 6);
                d.layerSync = b & 0x20;
            }
            if (ext & kK) d.keyIdx = uint8_t(b & 0x1f);
        }
    }
    // Guarantees at least one VP8 byte, which the read of p.data[0] below depends on.
    if (pos >= size) return false;
    p.data = data + pos;
    p.size = size - pos;
    p.frameStart = d.startOfPartition && d.partitionId == 0;
    if (p.frameStart) {
        p.keyFrame = (p.data[0] & 0x01) == 0;
        // A key frame cut before its tenth byte is still accepted, with width and height left at
        // 0.
        if (p.keyFrame && p.size >= kKeyFrameHeader) {
            const uint8_t* h = p.data;
            if (h[3] != 0x9d || h[4] != 0x01 || h[5] != 0x2a) return false;
            // Sizes are little-endian in the low 14 bits; the top two hold a scaling hint and are
            // masked off. Bytes 0x80 0x02 give 640.
            p.width = (h[6] | (h[7] << 8)) & 0x3fff;
            p.height = (h[8] | (h[9] << 8)) & 0x3fff;
        }
    }
    out = p;
    return true;
}

} // namespace Media::Video
