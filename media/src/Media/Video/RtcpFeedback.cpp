/*
 * Reads and writes RTCP feedback for video: NACK, PLI, FIR and REMB. parse walks a compound packet
 * and sorts what it finds into one list per kind, passing over other RTCP types; the write
 * functions append at most one packet each to out, so several can follow one another. The packets
 * share one layout: a header whose low five bits hold the format, the sender's SSRC, a media SSRC,
 * then the entries. The length written in a header counts 32-bit words less one, so a PLI of 12
 * bytes has 2.
 */
#include "Media/Video/RtcpFeedback.h"

#include "Media/RTP/ByteIO.h"
#include "Media/RTP/RtcpPacket.h"

#include <algorithm>

namespace Media::Video {

using RTP::ParseError;
using RTP::put16;
using RTP::put32;
using RTP::read16;
using RTP::read32;

namespace {
constexpr uint8_t kRTPFB = 205, kPSFB = 206;
constexpr uint8_t kNackFmt = 1, kPliFmt = 1, kFirFmt = 4, kAfbFmt = 15;
} // namespace

ParseError RtcpFeedback::parse(const uint8_t* data, size_t size, RtcpFeedback& out)
{
    if (data == nullptr || size < 4) return ParseError::TooShort;
    // Everything is gathered in r and moved to out only at the end, so an error in any packet
    // leaves out untouched.
    RtcpFeedback r;
    size_t pos = 0;
    while (pos < size) {
        RTP::RtcpHeader packet;
        if (const ParseError e = RTP::nextRtcpPacket(data, size, pos, packet); e != ParseError::None) return e;
        if (packet.type < 192 || packet.type > 223) return ParseError::BadPayloadType;
        const uint8_t fmt = packet.count, type = packet.type;
        const uint8_t* body = packet.body;
        const size_t bodySize = packet.bodySize;
        // Format 15 carries application-defined messages, so the name REMB has to be checked;
        // others of that format are passed over.
        if (type == kPSFB && fmt == kAfbFmt && bodySize >= 12 && body[8] == 'R' && body[9] == 'E' && body[10] == 'M' &&
            body[11] == 'B') {
            if (bodySize < 16) return ParseError::BadLength;
            const size_t count = body[12];
            if (bodySize < 16 + 4 * count) return ParseError::BadLength;
            RtcpRemb remb;
            remb.senderSsrc = read32(body);
            const uint32_t exponent = body[13] >> 2;
            const uint64_t mantissa = (uint64_t(body[13] & 3) << 16) | (uint64_t(body[14]) << 8) | body[15];
            // An 18-bit mantissa shifted by 46 just fills 64 bits; a larger exponent could lose
            // bits, so the rate saturates instead. Exponent 3 with mantissa 250000 gives 2000000.
            remb.bitrateBps = exponent > 46 ? UINT64_MAX : mantissa << exponent;
            for (size_t i = 0; i < count; ++i) remb.ssrcs.push_back(read32(body + 16 + 4 * i));
            r.rembs.push_back(std::move(remb));
            continue;
        }
        if (type == kPSFB && fmt == kFirFmt) {
            // After the two SSRCs come entries of eight bytes: an SSRC, a sequence number and
            // three bytes that are not read.
            if (bodySize < 8 || (bodySize - 8) % 8 != 0) return ParseError::BadLength;
            const uint32_t sender = read32(body);
            for (size_t at = 8; at + 8 <= bodySize; at += 8) r.firs.push_back({sender, read32(body + at), body[at + 4]});
            continue;
        }
        if ((type == kRTPFB && fmt == kNackFmt) || (type == kPSFB && fmt == kPliFmt)) {
            if (bodySize < 8) return ParseError::BadLength;
            const uint32_t sender = read32(body), media = read32(body + 4);
            if (type == kPSFB) {
                r.plis.push_back({sender, media});
            } else {
                RtcpNack nack{sender, media, {}};
                for (size_t at = 8; at + 4 <= bodySize; at += 4) {
                    // Bit 0 of blp stands for pid + 1: pid 100 with 0x0005 names 100, 101 and 103.
                    // The sums wrap past 65535 to 0.
                    const uint16_t pid = read16(body + at), blp = read16(body + at + 2);
                    nack.sequences.push_back(pid);
                    for (int bit = 0; bit < 16; ++bit)
                        if (blp & (1u << bit)) nack.sequences.push_back(uint16_t(pid + bit + 1));
                }
                r.nacks.push_back(std::move(nack));
            }
        }
    }
    out = std::move(r);
    return ParseError::None;
}

void RtcpFeedback::writeNack(std::vector<uint8_t>& out, uint32_t senderSsrc, uint32_t mediaSsrc,
                             const std::vector<uint16_t>& sequences)
{
    if (sequences.empty()) return;
    std::vector<std::pair<uint16_t, uint16_t>> items; // PID, BLP
    for (uint16_t s : sequences) {
        if (!items.empty()) {
            // The distance from the last PID wraps like the sequence numbers do. Of 100, 101, 103
            // and 117, the first three share one item with mask 0x0005, and 117, being 17 away,
            // begins another. Ascending input packs best; a number just below the last PID opens a
            // new item.
            const uint16_t d = uint16_t(s - items.back().first);
            if (d == 0) continue;
            if (d <= 16) {
                items.back().second |= uint16_t(1u << (d - 1));
                continue;
            }
        }
        items.push_back({s, 0});
    }
    // Numbers in items beyond the 253rd are not requested by this packet.
    items.resize(std::min<size_t>(items.size(), 253)); // the length field's limit, kept well inside an MTU
    out.push_back(uint8_t(0x80 | kNackFmt));
    out.push_back(kRTPFB);
    put16(out, uint16_t(2 + items.size()));
    put32(out, senderSsrc);
    put32(out, mediaSsrc);
    for (auto& [pid, blp] : items) {
        put16(out, pid);
        put16(out, blp);
    }
}

void RtcpFeedback::writePli(std::vector<uint8_t>& out, uint32_t senderSsrc, uint32_t mediaSsrc)
{
    out.push_back(uint8_t(0x80 | kPliFmt));
    out.push_back(kPSFB);
    put16(out, 2);
    put32(out, senderSsrc);
    put32(out, mediaSsrc);
}

void RtcpFeedback::writeFir(std::vector<uint8_t>& out, uint32_t senderSsrc, uint32_t mediaSsrc, uint8_t sequence)
{
    out.push_back(uint8_t(0x80 | kFirFmt));
    out.push_back(kPSFB);
    put16(out, 4);
    put32(out, senderSsrc);
    put32(out, 0); // media source: unused, the entry names it
    put32(out, mediaSsrc);
    out.insert(out.end(), {sequence, 0, 0, 0});
}

void RtcpFeedback::writeRemb(std::vector<uint8_t>& out, uint32_t senderSsrc, uint64_t bitrateBps,
                             const std::vector<uint32_t>& ssrcs)
{
    const size_t count = std::min<size_t>(ssrcs.size(), 255);
    uint32_t exponent = 0;
    while ((bitrateBps >> exponent) > 0x3FFFF) ++exponent;
    // The shift drops low bits, so the rate sent is never above the one given: 1000001 goes out as
    // 250000 with exponent 2, that is 1000000.
    const uint32_t mantissa = uint32_t(bitrateBps >> exponent);
    out.push_back(uint8_t(0x80 | kAfbFmt));
    out.push_back(kPSFB);
    put16(out, uint16_t(4 + count));
    put32(out, senderSsrc);
    put32(out, 0); // media source: unused
    out.insert(out.end(), {'R', 'E', 'M', 'B'});
    out.push_back(uint8_t(count));
    out.push_back(uint8_t((exponent << 2) | (mantissa >> 16)));
    out.push_back(uint8_t(mantissa >> 8));
    out.push_back(uint8_t(mantissa));
    for (size_t i = 0; i < count; ++i) put32(out, ssrcs[i]);
}

} // namespace Media::Video
