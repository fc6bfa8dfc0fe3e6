/*
 * Checks the order, frame tags and refusals of a queue that holds tile numbers and fetches their
 * payloads from a slot store when popped. The fixture fills that store with bytes that tell which
 * tile they came from.
 */
#include "QVCodec/TransferQueue.h"

#include <gtest/gtest.h>

namespace {

struct StoreFixture {
    std::vector<int32_t> sizes = std::vector<int32_t>(8, 0);
    std::vector<uint8_t> bytes = std::vector<uint8_t>(8 * 4, 0);
    QVCodec::TransferQueue queue;

    StoreFixture()
    {
        for (int32_t i = 0; i < 8; ++i) {
            sizes[i] = 1 + i % 4;
            // Byte j of tile i is 16 * i + j, and the size is 1 + i % 4. Tile 5 therefore has two
            // bytes, 80 and 81.
            for (int32_t j = 0; j < 4; ++j) bytes[i * 4 + j] = static_cast<uint8_t>(16 * i + j);
        }
        sizes[7] = 5; // larger than a slot: never handed out
        queue.reset({&sizes, &bytes, 4}, 8);
    }
};

} // namespace

TEST(TransferQueue, RequeuedTileKeepsItsPlaceWithTheNewerFrame)
{
    StoreFixture f;
    f.queue.push({5, 2}, 7);
    f.queue.push({5}, 8);
    uint32_t id = 0;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(f.queue.pop(&id, bytes));
    EXPECT_EQ(id, (8u << 16) | 5u);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{80, 81}));
    ASSERT_TRUE(f.queue.pop(&id, bytes));
    EXPECT_EQ(id, (7u << 16) | 2u);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{32, 33, 34}));
    EXPECT_FALSE(f.queue.pop(&id, bytes));
    // A failed pop leaves the id as it was.
    EXPECT_EQ(id, (7u << 16) | 2u);
}

TEST(TransferQueue, TagsWrapClearPushAllResetAndRefusals)
{
    StoreFixture f;
    uint32_t id = 0;
    std::vector<uint8_t> bytes;
    // Only the low sixteen bits of the frame number fit in the id: 65537 becomes 1.
    f.queue.push({3}, 65537);
    ASSERT_TRUE(f.queue.pop(&id, bytes));
    EXPECT_EQ(id >> 16, 1u);
    f.queue.push({1, 4, 9, 7}, 2); // 9 is beyond the grid
    // Tile 7 counts although its size exceeds the slot; only tile 9 is refused.
    EXPECT_EQ(f.queue.count(), 3);
    f.queue.clear();
    EXPECT_FALSE(f.queue.pop(&id, bytes));
    f.queue.pushAll(3);
    for (uint32_t i = 0; i < 8; ++i) {
        ASSERT_TRUE(f.queue.pop(&id, bytes));
        EXPECT_EQ(id, (3u << 16) | i);
        if (i == 7) {
            EXPECT_TRUE(bytes.empty());
        }
    }
    f.queue.push({0, 1}, 1);
    // A reset drops queued tiles, even those that fit the new grid of two.
    f.queue.reset({&f.sizes, &f.bytes, 4}, 2);
    EXPECT_FALSE(f.queue.pop(&id, bytes));
}
