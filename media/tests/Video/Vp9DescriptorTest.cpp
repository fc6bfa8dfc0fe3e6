// The VP9 payload descriptor (RFC 9628) as written by hand, the packetiser's B and E marks, and the
// reader's refusals.
#include "Media/Video/Vp9Descriptor.h"
#include "Media/Video/Vp9Packetizer.h"

#include <gtest/gtest.h>

using namespace Media::Video;

TEST(Vp9Descriptor, KeyFrameStartBytesAndReadBack)
{
    Vp9Descriptor d;
    d.pictureId = 0x1234;
    d.beginOfFrame = true;
    // No flag is set for the scalability structure: the V bit and the size fields in the expected
    // bytes follow from width and height.
    d.width = 1280;
    d.height = 720;
    std::vector<uint8_t> bytes;
    d.write(bytes);
    // I B V; M = 1 and 15 bits of picture id; SS: N_S = 0, Y = 1, then 1280 and 720.
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0x8A, 0x92, 0x34, 0x10, 0x05, 0x00, 0x02, 0xD0}));
    EXPECT_EQ(bytes.size(), d.size());
    // A payload needs at least one byte after the descriptor; without this one the parser would
    // refuse it, as the descriptor-only case below shows.
    bytes.push_back(0x82); // the first VP9 byte
    Vp9Payload p;
    ASSERT_TRUE(parseVp9Payload(bytes.data(), bytes.size(), p));
    EXPECT_EQ(p.descriptor.pictureId, 0x1234);
    EXPECT_TRUE(p.descriptor.beginOfFrame);
    EXPECT_FALSE(p.descriptor.interPicture);
    EXPECT_EQ(p.descriptor.width, 1280);
    EXPECT_EQ(p.descriptor.height, 720);
    EXPECT_EQ(p.size, 1u);
    EXPECT_EQ(p.data[0], 0x82);
}

// The refusals are of two kinds: input that ends too early, and input that is complete but uses a
// second spatial layer (0x02 holds spatial id 1) or flexible mode (the 0x10 bit in 0x98). A change
// that adds support for either has to move its row.
TEST(Vp9Descriptor, RefusedPayloads)
{
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"descriptor only", {0x8C, 0x80, 0x01}},
        {"picture id cut", {0x88, 0x80}},
        {"layer indices cut", {0xA8, 0x81, 0x00, 0x00}},
        {"second spatial layer", {0xA8, 0x81, 0x00, 0x02, 0x05, 0x11}},
        {"flexible mode", {0x98, 0x81, 0x00, 0x11}},
        {"size of the structure cut", {0x8A, 0x80, 0x01, 0x10, 0x05, 0x00, 0x02}},
    };
    for (const auto& c : cases) {
        Vp9Payload p;
        // EXPECT with the name attached lets the remaining rows run after a failure.
        EXPECT_FALSE(parseVp9Payload(c.bytes.data(), c.bytes.size(), p)) << c.name;
    }
    // Layer indices (TID 2, SID 0) with TL0PICIDX in non-flexible mode, then a 7-bit picture id.
    const std::vector<uint8_t> layered = {0xA8, 0x81, 0x00, 0x40, 0x05, 0x11};
    Vp9Payload l;
    ASSERT_TRUE(parseVp9Payload(layered.data(), layered.size(), l));
    // 0x40 is binary 010 0 000 0: temporal id 2 in the top three bits, spatial id 0 further down.
    EXPECT_EQ(l.descriptor.temporalId, 2);
    EXPECT_EQ(l.descriptor.tl0PicIdx, 5);
    EXPECT_EQ(l.size, 1u);
    const std::vector<uint8_t> shortId = {0x88, 0x05, 0x11};
    // Parses into the object used above, which held a 15-bit id of 0x0100, so the old id and its
    // length must both be overwritten. The clear top bit of 0x05 selects the 7-bit form.
    ASSERT_TRUE(parseVp9Payload(shortId.data(), shortId.size(), l));
    EXPECT_EQ(l.descriptor.pictureId, 5);
    EXPECT_FALSE(l.descriptor.longPictureId);
    // A picture group in the structure is skipped over: one group with one reference.
    const std::vector<uint8_t> group = {0x8A, 0x80, 0x01, 0x18, 0x00, 0x40, 0x00, 0x30, 0x01, 0x04, 0x01, 0xAB};
    Vp9Payload p;
    // 0x18 announces both a size and a picture group. After 64 and 48 come the group count 1, then
    // 0x04 with a reference count of 1, then that one reference. If any were left unskipped, the
    // payload would not be the single byte 0xAB.
    ASSERT_TRUE(parseVp9Payload(group.data(), group.size(), p));
    EXPECT_EQ(p.descriptor.width, 64);
    EXPECT_EQ(p.size, 1u);
    EXPECT_EQ(p.data[0], 0xAB);
}

TEST(Vp9Packetizer, BeginAndEndMarksAndTheStructureOnTheFirstPacketOnly)
{
    std::vector<uint8_t> frame(2500, 0x5A);
    Vp9Descriptor d;
    d.pictureId = 7;
    d.width = 320;
    d.height = 180;
    auto packets = Vp9Packetizer::Packetize(frame.data(), frame.size(), d, 1000);
    // The first descriptor takes 8 bytes and the later ones 3, as they carry no structure. Even so
    // 2500 frame bytes cannot fit in two packets of 1000.
    ASSERT_EQ(packets.size(), 3u);
    size_t carried = 0;
    for (size_t i = 0; i < packets.size(); ++i) {
        Vp9Payload p;
        ASSERT_TRUE(parseVp9Payload(packets[i].data(), packets[i].size(), p));
        EXPECT_LE(packets[i].size(), 1000u);
        EXPECT_EQ(p.descriptor.beginOfFrame, i == 0);
        EXPECT_EQ(p.descriptor.endOfFrame, i == 2);
        // Zero is how the parser reports that a packet brought no size.
        EXPECT_EQ(p.descriptor.width, i == 0 ? 320 : 0);
        EXPECT_EQ(p.descriptor.pictureId, 7);
        carried += p.size;
    }
    // Compares the byte total only; the frame is one repeated value, so order is not tested.
    EXPECT_EQ(carried, frame.size());
    EXPECT_TRUE(Vp9Packetizer::Packetize(frame.data(), 0, d, 1000).empty());
    // The first packet's descriptor alone is 8 bytes: flags 1, picture id 2, structure 5. Nothing
    // is left for the frame, so no packets are returned at all.
    EXPECT_TRUE(Vp9Packetizer::Packetize(frame.data(), frame.size(), d, 8).empty());
}
