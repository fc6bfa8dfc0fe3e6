/*
 * Reads and writes the 12-byte fixed RTP header and the CSRC list behind it, with numbers in
 * big-endian order. After parse, payload points into the caller's buffer, which must outlive its
 * use.
 */
#include "MTE/RTPHeader.h"

#include "MTE/Wire.h"
#include "Media/RTP/ByteIO.h"

namespace qv::MTE {

Utils::Result<void, Error> RTPHeader::parse(const uint8_t* data, uint32_t size)
{
    // Cleared before the checks, so a reused object keeps no old CSRCs or payload when parsing
    // fails.
    csrcs.clear();
    payload = nullptr;
    payloadSize = 0;
    if (size < 12) return Utils::Failure(Error::HeaderTooShort);
    if ((data[0] & 0xC0) != 0x80) return Utils::Failure(Error::BadVersion);
    payloadType = data[1] & 0x7F;
    sequenceNumber = data[2] * 256 + data[3];
    timestamp = Media::RTP::read32(data + 4);
    ssrc = Media::RTP::read32(data + 8);
    uint32_t count = data[0] & 0x0F;
    for (uint32_t i = 0; i < count; ++i) {
        // Two CSRCs need 20 bytes; with 16, the second one fails here after the first was stored.
        if (size < 12 + 4 * (i + 1)) return Utils::Failure(Error::CsrcPastEnd);
        csrcs.push_back(Media::RTP::read32(data + 12 + 4 * i));
    }
    uint32_t h = 12 + 4 * count;
    // A packet that ends with its header is valid and leaves payload null.
    if (h < size) {
        payload = data + h;
        payloadSize = size - h;
    }
    return {};
}

Utils::Result<uint32_t, Error> RTPHeader::serialize(uint8_t* buffer, uint32_t size) const
{
    // The count field has four bits, so 15 is the limit.
    if (csrcs.size() > 15) return Utils::Failure(Error::TooManyCsrcs);
    if (size < 12) return Utils::Failure(Error::BufferTooSmall);
    buffer[0] = uint8_t(0x80 | (csrcs.size() & 0x0F));
    buffer[1] = uint8_t(payloadType & 0xFF);
    buffer[2] = uint8_t(sequenceNumber >> 8);
    buffer[3] = uint8_t(sequenceNumber);
    putBE32(buffer + 4, timestamp);
    putBE32(buffer + 8, ssrc);
    if (csrcs.empty()) return 12;
    uint32_t total = 12 + 4 * static_cast<uint32_t>(csrcs.size());
    if (size < total) return Utils::Failure(Error::BufferTooSmall);
    for (size_t i = 0; i < csrcs.size(); ++i) putBE32(buffer + 12 + 4 * i, csrcs[i]);
    return total;
}

} // namespace qv::MTE
