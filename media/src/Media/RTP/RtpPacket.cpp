#include "Media/RTP/RtpPacket.h"

#include "Media/RTP/ByteIO.h"

namespace Media::RTP {

namespace {
constexpr size_t kFixedHeader = 12;
}

ParseError RtpPacket::parse(const uint8_t* data, size_t size, RtpPacket& out)
{
    if (data == nullptr || size < kFixedHeader) return ParseError::TooShort;
    if ((data[0] >> 6) != 2) return ParseError::BadVersion;
    const bool padding = (data[0] & 0x20) != 0;
    const bool extension = (data[0] & 0x10) != 0;
    const size_t csrcCount = data[0] & 0x0f;
    size_t pos = kFixedHeader;
    if (size < pos + 4 * csrcCount) return ParseError::CsrcPastEnd;
    RtpPacket p;
    p.marker = (data[1] & 0x80) != 0;
    p.payloadType = data[1] & 0x7f;
    p.sequenceNumber = read16(data + 2);
    p.timestamp = read32(data + 4);
    p.ssrc = read32(data + 8);
    for (size_t i = 0; i < csrcCount; ++i, pos += 4) p.csrcs.push_back(read32(data + pos));
    if (extension) {
        if (size < pos + 4) return ParseError::ExtensionPastEnd;
        p.hasExtension = true;
        p.extensionProfile = read16(data + pos);
        const size_t words = read16(data + pos + 2);
        pos += 4;
        if (size - pos < 4 * words) return ParseError::ExtensionPastEnd;
        p.extension.assign(data + pos, data + pos + 4 * words);
        pos += 4 * words;
    }
    size_t end = size;
    if (padding) {
        const size_t count = data[size - 1];
        if (count == 0 || count > size - pos) return ParseError::BadPadding;
        p.paddingSize = uint8_t(count);
        end -= count;
    }
    p.payload.assign(data + pos, data + end);
    out = std::move(p);
    return ParseError::None;
}

std::vector<uint8_t> RtpPacket::serialize() const
{
    std::vector<uint8_t> out;
    const size_t csrcCount = csrcs.size() > 15 ? 15 : csrcs.size();
    out.reserve(kFixedHeader + 4 * csrcCount + 4 + extension.size() + payload.size() + paddingSize);
    out.push_back(uint8_t(0x80 | (paddingSize ? 0x20 : 0) | (hasExtension ? 0x10 : 0) | csrcCount));
    out.push_back(uint8_t((marker ? 0x80 : 0) | (payloadType & 0x7f)));
    put16(out, sequenceNumber);
    put32(out, timestamp);
    put32(out, ssrc);
    for (size_t i = 0; i < csrcCount; ++i) put32(out, csrcs[i]);
    if (hasExtension) {
        const size_t words = (extension.size() + 3) / 4;
        put16(out, extensionProfile);
        put16(out, uint16_t(words));
        out.insert(out.end(), extension.begin(), extension.end());
        out.resize(out.size() + (4 * words - extension.size()), 0);
    }
    out.insert(out.end(), payload.begin(), payload.end());
    if (paddingSize) {
        out.resize(out.size() + paddingSize - 1, 0);
        out.push_back(paddingSize);
    }
    return out;
}

bool isRtcp(const uint8_t* data, size_t size)
{
    return data != nullptr && size >= 2 && data[1] >= 192 && data[1] <= 223;
}

} // namespace Media::RTP
