#include "QVCodec/ScreenDecoderImpl.h"
#include "QVCodec/ScreenEncoderImpl.h"

#include "CodecTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using CodecTest::Content;

namespace {

using Block = std::pair<uint32_t, std::vector<uint8_t>>;

// Coded frames of a changing 200x130 screen (partial tiles at the edges): packets of blocks as the
// encoder sends them.
std::vector<std::vector<Block>> codedPackets(std::vector<uint8_t>& params)
{
    QVCodec::ScreenEncoderImpl enc;
    enc.setThreads(1);
    enc.setSize(200, 130);
    enc.getParams(params);
    std::vector<std::vector<Block>> packets;
    const Content kinds[] = {Content::Ui, Content::Text, Content::Photo, Content::Gradient, Content::Text};
    uint32_t seed = 1;
    for (Content kind : kinds) {
        CodecTest::Picture pic = CodecTest::makeScreen(kind, 200, 130, ++seed);
        pic.fill(150, 90, 30, 20, 0, 0, 0, 0); // a transparent corner
        enc.encodeFrame(pic.pixels.data(), pic.stride(), {});
        std::vector<Block> packet;
        uint32_t id;
        std::vector<uint8_t> bytes;
        while (enc.nextBlock(&id, bytes)) packet.emplace_back(id, bytes);
        packets.push_back(std::move(packet));
    }
    return packets;
}

struct State {
    std::vector<uint8_t> image;
    std::vector<QVCodec::Rect> rects;
    int32_t frame = 0;
    QVCodec::Rect changed, lastTile;
};

State stateOf(QVCodec::ScreenDecoderImpl& d)
{
    State s;
    s.frame = d.frameNumber();
    uint8_t* px = nullptr;
    int32_t stride = 0, w = 0, h = 0;
    d.getFrame(&px, &stride, &w, &h, &s.rects);
    s.image.assign(px, px + static_cast<size_t>(stride) * h);
    d.decodeBlock(0, nullptr, 0, &s.changed, &s.lastTile); // the area changed since the last boundary
    return s;
}

} // namespace

// Batches that mix two frames, a stale payload, the same tile twice, a corrupt payload, a tile
// beyond the image and an empty payload leave the decoder as decodeBlock() one by one does.
TEST(ScreenDecoderBatch, PooledBatchesEqualBlockByBlockDecoding)
{
    std::vector<uint8_t> params;
    const auto packets = codedPackets(params);
    std::vector<std::vector<Block>> batches;
    batches.push_back(packets[0]);
    std::vector<Block> mixed = packets[1];
    mixed.insert(mixed.end(), packets[2].begin(), packets[2].begin() + 20);
    mixed.push_back(packets[0][3]);                          // older than the tile shows: dropped
    mixed.push_back(packets[2][5]);                          // the same tile again
    mixed.push_back({packets[2][6].first, {0xFF, 0x00, 0x13}}); // corrupt
    mixed.push_back({0x00020000u | 9999u, packets[2][0].second}); // beyond the image
    mixed.push_back({packets[2][7].first, {}});              // empty
    batches.push_back(mixed);
    std::vector<Block> rest(packets[2].begin() + 20, packets[2].end());
    rest.push_back(packets[3][8]); // an inner tile opens the next frame: it stays pending
    batches.push_back(rest);
    // The rest of that frame: the pending tile must keep its pixels.
    std::vector<Block> next;
    for (const Block& block : packets[3])
        if (block.first != packets[3][8].first) next.push_back(block);
    batches.push_back(next);
    batches.push_back(std::vector<Block>(packets[4].begin(), packets[4].begin() + 3)); // below the pool's size

    QVCodec::ScreenDecoderImpl one, pooled;
    one.setThreads(1);
    pooled.setThreads(4);
    ASSERT_EQ(pooled.threads(), 4);
    ASSERT_TRUE(one.setParams(params));
    ASSERT_TRUE(pooled.setParams(params));
    for (size_t b = 0; b < batches.size(); ++b) {
        std::vector<QVCodec::ScreenDecoderImpl::Payload> payloads;
        for (const auto& [id, bytes] : batches[b]) {
            one.decodeBlock(id, bytes, nullptr, nullptr);
            payloads.push_back({id, bytes.data(), bytes.size()});
        }
        pooled.decodeBlocks(payloads);
        if (b == 2) continue; // the next batch opens with this one's last tile still pending
        const State a = stateOf(one), p = stateOf(pooled);
        EXPECT_EQ(p.frame, a.frame) << "batch " << b;
        EXPECT_EQ(p.rects, a.rects) << "batch " << b;
        EXPECT_EQ(p.changed, a.changed) << "batch " << b;
        EXPECT_EQ(p.lastTile, a.lastTile) << "batch " << b;
        EXPECT_TRUE(p.image == a.image) << "image after batch " << b;
    }
}
