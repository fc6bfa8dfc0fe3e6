/*
 * Converts the VP9 payload descriptor to and from bytes. size counts what write appends, and both
 * include the scalability structure only when width and height are positive. parseVp9Payload walks
 * the optional parts in wire order with one running position, checking it against the end before
 * reading, and hands back a pointer into the caller's buffer.
 */
#include "Media/Video/Vp9Descriptor.h"

namespace Media::Video {

namespace {
constexpr uint8_t kI = 0x80, kP = 0x40, kL = 0x20, kF = 0x10, kB = 0x08, kE = 0x04, kV = 0x02;
} // namespace

size_t Vp9Descriptor::size() const
{
    // Flags byte, two-byte picture id, then five bytes of scalability structure: 8 at most.
    return 1 + (pictureId ? 2 : 0) + (width > 0 && height > 0 ? 5 : 0);
}

void Vp9Descriptor::write(std::vector<uint8_t>& out) const
{
    const bool ss = width > 0 && height > 0;
    out.push_back(uint8_t((pictureId ? kI : 0) | (interPicture ? kP : 0) | (beginOfFrame ? kB : 0) |
                          (endOfFrame ? kE : 0) | (ss ? kV : 0)));
    if (pictureId) {
        out.push_back(uint8_t(0x80 | ((*pictureId >> 8) & 0x7f))); // M = 1: 15 bits
        out.push_back(uint8_t(*pictureId & 0xff));
    }
    if (ss) {
        out.push_back(0x10); // N_S = 0 (one spatial layer), Y = 1 (its size follows), G = 0
        out.push_back(uint8_t(width >> 8));
        out.push_back(uint8_t(width));
        out.push_back(uint8_t(height >> 8));
        out.push_back(uint8_t(height));
    }
}

bool parseVp9Payload(const uint8_t* data, size_t size, Vp9Payload& out)
{
    // Cleared first and then filled in place, so after a false result out may hold a partly read
    // descriptor and should not be used.
    out = Vp9Payload{};
    if (data == nullptr || size < 1) return false;
    const uint8_t flags = data[0];
    // F selects flexible mode, which adds reference fields that are not read here.
    if (flags & kF) return false;
    size_t pos = 1;
    Vp9Descriptor& d = out.descriptor;
    d.interPicture = flags & kP;
    d.beginOfFrame = flags & kB;
    d.endOfFrame = flags & kE;
    if (flags & kI) {
        if (pos >= size) return false;
        if (data[pos] & 0x80) {
            if (pos + 2 > size) return false;
            d.pictureId = uint16_t(((data[pos] & 0x7f) << 8) | data[pos + 1]);
            pos += 2;
        } else {
            d.pictureId = uint16_t(data[pos] & 0x7f);
            d.longPictureId = false;
            pos += 1;
        }
    }
    if (flags & kL) {
        // TID (3 bits), U, SID (3 bits), D; then TL0PICIDX (non-flexible mode).
        if (pos + 2 > size) return false;
        // Refuses a nonzero spatial id. Byte 0x50 passes with temporal id 2, its U bit being
        // ignored.
        if ((data[pos] >> 1) & 0x07) return false;
        d.temporalId = uint8_t(data[pos] >> 5);
        d.tl0PicIdx = data[pos + 1];
        pos += 2;
    }
    if (flags & kV) {
        if (pos >= size) return false;
        const uint8_t ss = data[pos++];
        // The top three bits hold the layer count minus one. Each layer's size takes four bytes,
        // so all are skipped even though only the first is kept: 05 00 02 d0 reads as 1280x720.
        const size_t layers = size_t(ss >> 5) + 1;
        if (ss & 0x10) {
            if (pos + 4 * layers > size) return false;
            d.width = (data[pos] << 8) | data[pos + 1]; // the first (only) spatial layer
            d.height = (data[pos + 2] << 8) | data[pos + 3];
            pos += 4 * layers;
        }
        if (ss & 0x08) {
            if (pos >= size) return false;
            const size_t groups = data[pos++];
            for (size_t g = 0; g < groups; ++g) {
                if (pos >= size) return false;
                const size_t refs = (data[pos] >> 2) & 0x03;
                // Picture group entries vary in length: one byte whose R field gives the number of
                // reference bytes after it. They are stepped over only to find where the VP9 data
                // begins.
                pos += 1 + refs;
                if (pos > size) return false;
            }
        }
    }
    if (pos >= size) return false;
    out.data = data + pos;
    out.size = size - pos;
    return true;
}

} // namespace Media::Video
