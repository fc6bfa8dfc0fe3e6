#include "Media/RTP/RtcpPacket.h"

#include "Media/RTP/ByteIO.h"

namespace Media::RTP {

namespace {

constexpr uint8_t kSR = 200, kRR = 201, kSDES = 202, kBYE = 203;
constexpr size_t kBlockSize = 24;

void readBlocks(const uint8_t* p, size_t count, std::vector<ReportBlock>& out)
{
    for (size_t i = 0; i < count; ++i, p += kBlockSize) {
        ReportBlock b;
        b.ssrc = read32(p);
        b.fractionLost = p[4];
        uint32_t lost = read24(p + 5);
        b.cumulativeLost = (lost & 0x800000) ? int32_t(lost | 0xff000000u) : int32_t(lost);
        b.extendedHighestSequence = read32(p + 8);
        b.jitter = read32(p + 12);
        b.lastSenderReport = read32(p + 16);
        b.delaySinceLastSenderReport = read32(p + 20);
        out.push_back(b);
    }
}

// Reads the CNAME items of an SDES packet's chunks; false when a chunk runs past the body.
bool readSdes(const uint8_t* p, size_t size, size_t chunks, uint32_t senderSsrc, std::string& cname)
{
    size_t pos = 0;
    for (size_t c = 0; c < chunks; ++c) {
        if (size - pos < 4) return false;
        const uint32_t ssrc = read32(p + pos);
        pos += 4;
        for (;;) {
            if (pos >= size) return false;
            const uint8_t type = p[pos];
            if (type == 0) {
                pos = (pos + 4) & ~size_t(3); // the null item and padding to the next word
                break;
            }
            if (size - pos < 2 || size - pos - 2 < p[pos + 1]) return false;
            const size_t len = p[pos + 1];
            if (type == 1 && (ssrc == senderSsrc || cname.empty()))
                cname.assign(reinterpret_cast<const char*>(p + pos + 2), len);
            pos += 2 + len;
        }
        if (pos > size) return false;
    }
    return true;
}

void header(std::vector<uint8_t>& out, size_t count, uint8_t type, size_t bodyBytes)
{
    out.push_back(uint8_t(0x80 | count));
    out.push_back(type);
    put16(out, uint16_t(bodyBytes / 4)); // words after the first, the header counted
}

} // namespace

ParseError nextRtcpPacket(const uint8_t* data, size_t size, size_t& pos, RtcpHeader& out)
{
    if (size - pos < 4) return ParseError::BadLength;
    const uint8_t* h = data + pos;
    if ((h[0] >> 6) != 2) return ParseError::BadVersion;
    const size_t length = 4 + 4 * size_t(read16(h + 2));
    if (length > size - pos) return ParseError::BadLength;
    size_t bodySize = length - 4;
    if (h[0] & 0x20) {
        const size_t padding = length > 4 ? h[length - 1] : 0;
        if (padding == 0 || padding > bodySize) return ParseError::BadPadding;
        bodySize -= padding;
    }
    out = {uint8_t(h[0] & 0x1f), h[1], h + 4, bodySize};
    pos += length;
    return ParseError::None;
}

ParseError RtcpPacket::parse(const uint8_t* data, size_t size, RtcpPacket& out)
{
    if (data == nullptr || size < 8) return ParseError::TooShort;
    RtcpPacket r;
    bool first = true;
    size_t pos = 0;
    while (pos < size) {
        RtcpHeader packet;
        if (const ParseError e = nextRtcpPacket(data, size, pos, packet); e != ParseError::None) return e;
        if (first && packet.type != kSR && packet.type != kRR) return ParseError::BadFirstPacket;
        if (packet.type < 192 || packet.type > 223) return ParseError::BadPayloadType;
        const size_t count = packet.count;
        const uint8_t type = packet.type;
        const uint8_t* body = packet.body;
        const size_t bodySize = packet.bodySize;
        switch (type) {
        case kSR:
        case kRR: {
            const size_t fixed = type == kSR ? 24 : 4;
            if (bodySize < fixed + count * kBlockSize) return ParseError::BadLength;
            if (first) {
                r.senderSsrc = read32(body);
                if (type == kSR) {
                    SenderInfo s;
                    s.ntpTimestamp = (uint64_t(read32(body + 4)) << 32) | read32(body + 8);
                    s.rtpTimestamp = read32(body + 12);
                    s.packetCount = read32(body + 16);
                    s.octetCount = read32(body + 20);
                    r.senderInfo = s;
                }
            }
            readBlocks(body + fixed, count, r.reportBlocks);
            break;
        }
        case kSDES:
            if (!readSdes(body, bodySize, count, r.senderSsrc, r.cname)) return ParseError::BadLength;
            break;
        case kBYE:
            if (bodySize < 4 * count) return ParseError::BadLength;
            for (size_t i = 0; i < count; ++i) r.byeSsrcs.push_back(read32(body + 4 * i));
            break;
        default: break;
        }
        first = false;
    }
    out = std::move(r);
    return ParseError::None;
}

std::vector<uint8_t> RtcpPacket::serialize() const
{
    std::vector<uint8_t> out;
    const size_t blocks = reportBlocks.size() > 31 ? 31 : reportBlocks.size();
    const bool sr = senderInfo.has_value();
    header(out, blocks, sr ? kSR : kRR, (sr ? 24 : 4) + blocks * kBlockSize);
    put32(out, senderSsrc);
    if (sr) {
        put32(out, uint32_t(senderInfo->ntpTimestamp >> 32));
        put32(out, uint32_t(senderInfo->ntpTimestamp));
        put32(out, senderInfo->rtpTimestamp);
        put32(out, senderInfo->packetCount);
        put32(out, senderInfo->octetCount);
    }
    for (size_t i = 0; i < blocks; ++i) {
        const ReportBlock& b = reportBlocks[i];
        put32(out, b.ssrc);
        out.push_back(b.fractionLost);
        int32_t lost = b.cumulativeLost;
        if (lost > 0x7fffff) lost = 0x7fffff;
        if (lost < -0x800000) lost = -0x800000;
        put24(out, uint32_t(lost) & 0xffffff);
        put32(out, b.extendedHighestSequence);
        put32(out, b.jitter);
        put32(out, b.lastSenderReport);
        put32(out, b.delaySinceLastSenderReport);
    }
    if (!cname.empty()) {
        const size_t len = cname.size() > 255 ? 255 : cname.size();
        const size_t chunk = (4 + 2 + len + 1 + 3) & ~size_t(3); // SSRC, item, at least one null
        header(out, 1, kSDES, chunk);
        const size_t start = out.size();
        put32(out, senderSsrc);
        out.push_back(1);
        out.push_back(uint8_t(len));
        out.insert(out.end(), cname.begin(), cname.begin() + len);
        out.resize(start + chunk, 0);
    }
    if (!byeSsrcs.empty()) {
        const size_t count = byeSsrcs.size() > 31 ? 31 : byeSsrcs.size();
        header(out, count, kBYE, 4 * count);
        for (size_t i = 0; i < count; ++i) put32(out, byeSsrcs[i]);
    }
    return out;
}

} // namespace Media::RTP
