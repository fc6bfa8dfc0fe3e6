// H.264 RTP payloads (RFC 6184, packetization mode 1) written and read back, and the reader's
// refusals.
#include "Media/Video/H264Payload.h"

#include <gtest/gtest.h>

using namespace Media::Video;

namespace {

// Allows a unit of the header alone, but the size must be at least 1.
std::vector<uint8_t> nal(uint8_t header, size_t size, uint8_t first)
{
    std::vector<uint8_t> n(size, 0x5A);
    n[0] = header;
    if (size > 1) n[1] = first;
    return n;
}

// NAL units behind start codes, four bytes each as the reader writes them.
std::vector<uint8_t> annexB(const std::vector<std::vector<uint8_t>>& nals)
{
    std::vector<uint8_t> out;
    for (const auto& n : nals) {
        out.insert(out.end(), {0, 0, 0, 1});
        out.insert(out.end(), n.begin(), n.end());
    }
    return out;
}

} // namespace

TEST(H264Payload, KeyFrameGoesAsOneAggregateAndFragmentsAndReadsBackWhole)
{
    // SPS, PPS and an IDR slice whose first macroblock is 0 (ue(v) '1').
    const auto sps = nal(0x67, 12, 0x42), pps = nal(0x68, 4, 0xCE), idr = nal(0x65, 2500, 0x88);
    std::vector<uint8_t> au = annexB({sps, pps, idr});
    au.erase(au.begin()); // a three-byte start code first: both kinds are read
    // The parameter sets fit one aggregate, while the 2500-byte slice exceeds the limit of 1000
    // and is cut into three fragments.
    const auto payloads = H264Packetizer::Packetize(au.data(), au.size(), 1000);
    ASSERT_EQ(payloads.size(), 4u);
    // STAP-A with NRI 3: two sizes and units.
    EXPECT_EQ(payloads[0][0], 0x78);
    // One header byte, then each unit behind its two-byte size: 21 bytes.
    EXPECT_EQ(payloads[0].size(), 1u + 2 + 12 + 2 + 4);
    std::vector<uint8_t> back;
    for (size_t i = 0; i < payloads.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_LE(payloads[i].size(), 1000u);
        H264Payload p;
        ASSERT_TRUE(parseH264Payload(payloads[i].data(), payloads[i].size(), p));
        if (i > 0) {
            EXPECT_EQ(payloads[i][0], 0x7C); // FU-A, NRI 3
            // The second byte holds the start bit, the end bit and the unit type 5: 0x85, 0x05 and
            // 0x45 for the three fragments.
            EXPECT_EQ(payloads[i][1], uint8_t((i == 1 ? 0x80 : 0) | (i == 3 ? 0x40 : 0) | 5));
        }
        // The aggregate counts as a start through its parameter sets, the first fragment through
        // its slice header. Later fragments carry no header to tell from.
        EXPECT_EQ(p.frameStart, i <= 1);
        EXPECT_EQ(p.keyFrame, i <= 1);
        // Joining the parsed bytes must give the access unit. For the slice, the reader has to
        // rebuild the header 0x65 from the NRI bits of 0x7C and type 5, once, at the first
        // fragment.
        back.insert(back.end(), p.bytes.begin(), p.bytes.end());
    }
    EXPECT_EQ(back, annexB({sps, pps, idr}));
}

TEST(H264Payload, SmallUnitGoesAloneAndSliceStartsAreRead)
{
    // 0x9A begins with bit 1, which is the whole ue(v) code for macroblock 0. 0x40 begins with bit
    // 0, so its number is larger and the slice continues a frame.
    const auto slice = nal(0x41, 300, 0x9A), later = nal(0x41, 200, 0x40); // first_mb 0, then not
    const auto au = annexB({slice});
    const auto payloads = H264Packetizer::Packetize(au.data(), au.size(), 1000);
    ASSERT_EQ(payloads.size(), 1u);
    // The payload is the unit itself, without its start code.
    EXPECT_EQ(payloads[0], slice);
    H264Payload p;
    ASSERT_TRUE(parseH264Payload(slice.data(), slice.size(), p));
    EXPECT_TRUE(p.frameStart);
    EXPECT_FALSE(p.keyFrame);
    ASSERT_TRUE(parseH264Payload(later.data(), later.size(), p));
    EXPECT_FALSE(p.frameStart);
    // Two bytes are used up by the fragment headers alone, so no data could ever be sent.
    EXPECT_TRUE(H264Packetizer::Packetize(au.data(), au.size(), 2).empty());
    EXPECT_TRUE(H264Packetizer::Packetize(au.data(), 0, 1000).empty());
}

TEST(H264Payload, RefusedPayloads)
{
    // Each row breaks one rule. In the cut aggregate a whole unit comes first and one byte of the
    // next size follows, so good units at the front do not save a payload. 0xC5 sets the start and
    // end bits together, which a fragment must not do.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"type 0", {0x00, 0x11}},
        {"STAP-B", {0x19, 0x00, 0x01, 0x00, 0x02, 0x41, 0x80}},
        {"MTAP16", {0x1A, 0x00}},
        {"FU-B", {0x1D, 0x85, 0x00, 0x01, 0x11}},
        {"type 30", {0x1E, 0x11}},
        {"aggregate size past the end", {0x18, 0x00, 0x05, 0x41, 0x80}},
        {"aggregate size cut", {0x18, 0x00, 0x02, 0x41, 0x80, 0x00}},
        {"aggregate of nothing", {0x18}},
        {"aggregate unit of no bytes", {0x18, 0x00, 0x00}},
        {"fragment without bytes", {0x7C, 0x85}},
        {"fragment both start and end", {0x7C, 0xC5, 0x11}},
    };
    for (const auto& c : cases) {
        H264Payload p;
        EXPECT_FALSE(parseH264Payload(c.bytes.data(), c.bytes.size(), p)) << c.name;
    }
}
