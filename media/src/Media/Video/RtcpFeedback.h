#pragma once
// Media::Video::RtcpFeedback: the RFC 4585 feedback messages video needs, read from and written
// into RTCP compounds: generic NACK (RTPFB, FMT 1), PLI (PSFB, FMT 1), FIR (RFC 5104: PSFB, FMT 4,
// one entry per media SSRC with its request sequence number) and the receiver's estimated
// maximum bitrate (REMB: PSFB, FMT 15, "REMB", 6-bit exponent and 18-bit mantissa). The reader walks every
// packet of a compound with the length checks of RtcpPacket and skips other types.

#include "Media/RTP/ParseError.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Media::Video {

struct RtcpNack {
    uint32_t senderSsrc = 0;
    uint32_t mediaSsrc = 0;
    std::vector<uint16_t> sequences;
};

struct RtcpPli {
    uint32_t senderSsrc = 0;
    uint32_t mediaSsrc = 0;
};

struct RtcpFir {
    uint32_t senderSsrc = 0;
    uint32_t mediaSsrc = 0; // of the entry
    uint8_t sequence = 0;   // the same number again: the same request repeated
};

struct RtcpRemb {
    uint32_t senderSsrc = 0;
    uint64_t bitrateBps = 0;
    std::vector<uint32_t> ssrcs;
};

struct RtcpFeedback {
    std::vector<RtcpNack> nacks;
    std::vector<RtcpPli> plis;
    std::vector<RtcpFir> firs;
    std::vector<RtcpRemb> rembs;

    [[nodiscard]] static RTP::ParseError parse(const uint8_t* data, size_t size, RtcpFeedback& out);
    // Appends a NACK packet for the sequences (at most 16 a word, as many words as needed).
    static void writeNack(std::vector<uint8_t>& out, uint32_t senderSsrc, uint32_t mediaSsrc,
                          const std::vector<uint16_t>& sequences);
    static void writePli(std::vector<uint8_t>& out, uint32_t senderSsrc, uint32_t mediaSsrc);
    static void writeFir(std::vector<uint8_t>& out, uint32_t senderSsrc, uint32_t mediaSsrc, uint8_t sequence);
    // Appends a REMB packet (the bitrate rounded down to what 18 bits of mantissa hold).
    static void writeRemb(std::vector<uint8_t>& out, uint32_t senderSsrc, uint64_t bitrateBps,
                          const std::vector<uint32_t>& ssrcs);
};

} // namespace Media::Video
