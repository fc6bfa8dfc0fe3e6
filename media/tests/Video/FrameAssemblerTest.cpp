// H.264 frames put back together from a multi-slice sender that repeats SPS and PPS before every
// slice: a frame comes out only when every packet from its first to its marker is there.
#include "Media/Video/FrameAssembler.h"
#include "Media/Video/H264Payload.h"

#include <gtest/gtest.h>

#include <set>

using namespace Media::Video;

namespace {

// One RTP packet as sent. The sequence number has its 16-bit wire width and wraps; the marker is
// set on the last packet of a frame.
struct SentPacket {
    uint16_t sequence;
    uint32_t timestamp;
    bool marker;
    std::vector<uint8_t> payload;
};

// Needs a size of at least 2, as both leading bytes are written. The filler has no zero bytes, so
// no start code can appear inside a unit.
std::vector<uint8_t> nal(uint8_t header, size_t size, uint8_t first)
{
    std::vector<uint8_t> n(size, 0x5A);
    n[0] = header;
    n[1] = first;
    return n;
}

void append(std::vector<uint8_t>& annexB, const std::vector<uint8_t>& unit)
{
    annexB.insert(annexB.end(), {0, 0, 0, 1});
    annexB.insert(annexB.end(), unit.begin(), unit.end());
}

// Two slices per frame, each behind its own SPS and PPS: per slice one STAP-A and three FU-A
// fragments, so a frame is packets 8k .. 8k+7. Slice 0 starts at macroblock 0 (ue(v) '1'), slice 1
// at macroblock 40 (its first bit 0).
struct Sender {
    std::vector<SentPacket> packets;
    // Each frame's Annex B bytes in sending order, which the assembled data must match exactly.
    std::vector<std::vector<uint8_t>> accessUnits;

    // Starting at 65530, the eight packets of the first frame take 65530 to 65535, then 0 and 1,
    // so the wrap falls inside a frame.
    explicit Sender(int frames, uint16_t firstSequence = 65530)
    {
        uint16_t sequence = firstSequence;
        for (int f = 0; f < frames; ++f) {
            const uint32_t timestamp = 3000u * uint32_t(f + 1);
            // 0x65 is an IDR slice (type 5), 0x41 a non-IDR slice (type 1).
            const uint8_t sliceType = f == 0 ? 0x65 : 0x41;
            std::vector<uint8_t> au;
            for (int s = 0; s < 2; ++s) {
                // Each slice is packetized on its own; that is what puts an SPS and PPS aggregate
                // before the second slice as well.
                std::vector<uint8_t> part;
                append(part, nal(0x67, 12, 0x42));
                append(part, nal(0x68, 4, 0xCE));
                append(part, nal(sliceType, 2500, s == 0 ? 0x88 : 0x05));
                const auto payloads = H264Packetizer::Packetize(part.data(), part.size(), 1000);
                // The slice has 2499 bytes after its header and a fragment carries at most 998 of
                // them beside its two header bytes, which makes three fragments after the
                // aggregate.
                EXPECT_EQ(payloads.size(), 4u);
                for (size_t i = 0; i < payloads.size(); ++i)
                    packets.push_back({sequence++, timestamp, s == 1 && i + 1 == payloads.size(), payloads[i]});
                au.insert(au.end(), part.begin(), part.end());
            }
            accessUnits.push_back(std::move(au));
        }
    }
};

struct Receiver {
    FrameAssembler assembler{VideoCodecType::kH264};
    std::vector<AssembledFrame> frames;

    // Unwrap widens the sequence number first, so that 0 counts on from 65535. Insert adds
    // finished frames to the list, which grows over the whole test. The function returns void
    // because ASSERT_TRUE needs that.
    void deliver(const SentPacket& p)
    {
        ASSERT_TRUE(assembler.Insert(assembler.Unwrap(p.sequence), p.timestamp, p.marker, p.payload.data(),
                                     p.payload.size(), frames));
    }
    std::vector<uint32_t> timestamps() const
    {
        std::vector<uint32_t> out;
        for (const auto& f : frames) out.push_back(f.rtpTimestamp);
        return out;
    }
};

} // namespace

TEST(FrameAssembler, H264FrameComesOutOnlyWhenWhole)
{
    const Sender sender(3); // frames at 3000, 6000, 9000
    // The lost numbers are indexes into the sender's packets, not sequence numbers: frame 2 is 8
    // to 15. When 7 to 11 are lost, what is left of frame 2 starts with parameter sets, yet it
    // must not pass for a whole frame.
    const struct {
        const char* name;
        std::set<size_t> lost;
        std::vector<uint32_t> out;
    } cases[] = {
        {"nothing lost", {}, {3000, 6000, 9000}},
        {"the second frame's first slice", {8, 9, 10, 11}, {3000, 9000}},
        {"a fragment inside the second frame", {13}, {3000, 9000}},
        {"the first frame's marker", {7}, {6000, 9000}},
        {"the first frame's marker and the second frame's first slice", {7, 8, 9, 10, 11}, {9000}},
        {"the first frame's first slice", {0, 1, 2, 3}, {6000, 9000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Receiver receiver;
        for (size_t i = 0; i < sender.packets.size(); ++i)
            if (!c.lost.count(i)) receiver.deliver(sender.packets[i]);
        EXPECT_EQ(receiver.timestamps(), c.out);
        // The timestamp leads back to the sent frame: 6000 / 3000 - 1 is index 1.
        for (const auto& frame : receiver.frames)
            EXPECT_TRUE(frame.data == sender.accessUnits[frame.rtpTimestamp / 3000 - 1]) << frame.rtpTimestamp;
    }
}

TEST(FrameAssembler, H264FrameThatLostItsFirstSliceComesOutOnceRepaired)
{
    const Sender sender(2);
    Receiver receiver;
    // Packets 8 to 11 are held back while 12 to 15, with the marker, arrive. The assembler has to
    // keep that second half waiting.
    for (size_t i = 0; i < sender.packets.size(); ++i)
        if (i < 8 || i >= 12) receiver.deliver(sender.packets[i]);
    EXPECT_EQ(receiver.timestamps(), std::vector<uint32_t>{3000});
    for (size_t i = 8; i < 12; ++i) receiver.deliver(sender.packets[i]); // repaired
    ASSERT_EQ(receiver.timestamps(), (std::vector<uint32_t>{3000, 6000}));
    EXPECT_TRUE(receiver.frames[1].data == sender.accessUnits[1]);
    // Frames given out leave no packets behind.
    EXPECT_EQ(receiver.assembler.size(), 0u);
}
