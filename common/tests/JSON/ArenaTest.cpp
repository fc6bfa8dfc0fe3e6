#include "JSON/Arena.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct ArenaHolder {
    JSON::Arena* arena = JSON::Arena::create();
    ~ArenaHolder() { JSON::Arena::destroy(arena); }
};

// A body of words numbered from seed, after a 16-byte head of its own.
void fill(uint32_t* body, size_t from, size_t to, uint32_t seed)
{
    for (size_t i = from; i < to; ++i) body[i] = seed + uint32_t(i) * 2654435761u;
}

bool holds(const uint32_t* body, size_t words, uint32_t seed)
{
    for (size_t i = 0; i < words; ++i)
        if (body[i] != seed + uint32_t(i) * 2654435761u) return false;
    return true;
}

} // namespace

// Headed blocks grown by a quarter at a time, interleaved, from heap blocks into blocks of their own
// mapping and past it, over a heap left fragmented by freed blocks: each keeps its head and body,
// a block shrunk to its used bytes keeps them, and the arena gives all back on destruction.
TEST(ArenaTest, LargeHeadedBlocksKeepHeadAndBodyAsTheyGrowInterleaved)
{
    std::vector<void*> holes;
    for (int i = 0; i < 64; ++i) holes.push_back(std::malloc(size_t(96 + i) * 1024));
    for (size_t i = 0; i < holes.size(); i += 2) std::free(holes[i]);

    ArenaHolder h;
    struct Grown {
        void* body = nullptr;
        size_t size = 0;
        size_t words = 0;
        uint32_t seed = 0;
    };
    Grown blocks[3];
    for (uint32_t k = 0; k < 3; ++k) {
        blocks[k].seed = 1000 * (k + 1);
        blocks[k].body = h.arena->allocHeaded(64 * 1024, blocks[k].size);
        std::memset(static_cast<char*>(blocks[k].body) - JSON::Arena::kHead, int(0xA0 + k), JSON::Arena::kHead);
    }
    for (int step = 0; step < 24; ++step) {
        for (Grown& g : blocks) {
            const size_t used = g.size / 4 * 4;
            fill(static_cast<uint32_t*>(g.body), g.words, used / 4, g.seed);
            g.words = used / 4;
            size_t newSize = 0;
            g.body = h.arena->growHeaded(g.body, g.size, used, g.size + g.size / 4, newSize);
            ASSERT_GE(newSize, g.size + g.size / 4);
            g.size = newSize;
            ASSERT_TRUE(holds(static_cast<const uint32_t*>(g.body), g.words, g.seed)) << "step " << step;
        }
    }
    for (uint32_t k = 0; k < 3; ++k) {
        Grown& g = blocks[k];
        ASSERT_GT(g.size, JSON::Arena::kMappedBlock);
        const auto* head = static_cast<const unsigned char*>(g.body) - JSON::Arena::kHead;
        for (size_t i = 0; i < JSON::Arena::kHead; ++i) ASSERT_EQ(head[i], 0xA0 + k) << "head byte " << i;
    }
    // One cut to what it uses, one given back, one left to the arena's end.
    size_t fitted = blocks[0].size;
    void* body = h.arena->fitHeaded(blocks[0].body, fitted, blocks[0].words * 4);
    EXPECT_EQ(body, blocks[0].body);
    EXPECT_LT(fitted, blocks[0].size);
    EXPECT_GE(fitted, blocks[0].words * 4);
    EXPECT_TRUE(holds(static_cast<const uint32_t*>(body), blocks[0].words, blocks[0].seed));
    h.arena->freeHeaded(blocks[1].body, blocks[1].size);
    EXPECT_TRUE(holds(static_cast<const uint32_t*>(blocks[2].body), blocks[2].words, blocks[2].seed));
    for (size_t i = 1; i < holes.size(); i += 2) std::free(holes[i]);
}
