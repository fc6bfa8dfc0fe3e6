/*
 * Checks how picture memory is mapped, kept for reuse and given back, through the static byte
 * counters of FrameMemory. A freed picture's block is kept while some Use is alive and unmapped
 * once the last one is gone. The counters are shared by the whole process, so mapped bytes are
 * compared with a value taken at the start, while the checks for zero kept bytes need that no
 * other Use is alive.
 */
#include "Media/Video/FrameMemory.h"
#include "Media/Video/I420Buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using Media::Video::FrameMemory;
using Media::Video::I420Buffer;

namespace {
// 921600 bytes of luma and 460800 of chroma, 1382400 together.
constexpr size_t k720p = 1280 * 720 * 3 / 2;
}

TEST(FrameMemory, PicturesReuseTheirBlocksWhileInUseAndAllGoBackWithTheLastUse)
{
    const size_t before = FrameMemory::mappedBytes();
    const uint8_t* first = nullptr;
    {
        FrameMemory::Use call;
        {
            FrameMemory::Use preview; // a second user: the blocks stay until both are gone
            // Declared after the Use, so it is destroyed before it: the block is first kept, then
            // has to survive the end of preview because call is still alive.
            I420Buffer::Ptr picture = I420Buffer::Create(1280, 720);
            ASSERT_TRUE(picture);
            // Only the address is used later, for comparison; the picture is gone by then.
            first = picture->dataY();
            std::memset(picture->mutableY(), 7, picture->size());
            EXPECT_GE(FrameMemory::mappedBytes(), before + k720p);
        }
        EXPECT_GE(FrameMemory::keptBytes(), k720p);
        // The next picture of that size takes the kept block, no new mapping.
        const size_t mapped = FrameMemory::mappedBytes();
        I420Buffer::Ptr again = I420Buffer::Create(1280, 720);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->dataY(), first);
        EXPECT_EQ(FrameMemory::mappedBytes(), mapped);
        // More than are kept per size: the rest go back at once.
        std::vector<I420Buffer::Ptr> many;
        // The kept block is taken by again, so these pictures are all in use at once and cannot
        // share blocks. On clear, at most kKeptPerSize of them may stay.
        for (size_t i = 0; i < FrameMemory::kKeptPerSize + 3; ++i) many.push_back(I420Buffer::Create(1280, 720));
        many.clear();
        again = nullptr;
        // The 4096 allows for each block being rounded up to a page.
        EXPECT_LE(FrameMemory::keptBytes(), FrameMemory::kKeptPerSize * (k720p + 4096));
        EXPECT_EQ(FrameMemory::mappedBytes() - before, FrameMemory::keptBytes()) << "only kept blocks stay mapped";
    }
    EXPECT_EQ(FrameMemory::keptBytes(), 0u);
    EXPECT_EQ(FrameMemory::mappedBytes(), before);
}

TEST(FrameMemory, WithoutAUseAFreedPictureGoesBackAtOnceAndSmallOnesComeFromTheHeap)
{
    const size_t before = FrameMemory::mappedBytes();
    {
        I420Buffer::Ptr picture = I420Buffer::Create(640, 360);
        ASSERT_TRUE(picture);
        EXPECT_GT(FrameMemory::mappedBytes(), before);
    }
    EXPECT_EQ(FrameMemory::mappedBytes(), before);
    EXPECT_EQ(FrameMemory::keptBytes(), 0u);
    // Below the least mapped size: the heap's.
    FrameMemory::Use call;
    I420Buffer::Ptr small = I420Buffer::Create(160, 90);
    ASSERT_TRUE(small);
    EXPECT_EQ(FrameMemory::mappedBytes(), before);
    small = nullptr;
    EXPECT_EQ(FrameMemory::keptBytes(), 0u);
}

TEST(FrameMemory, AHeldBlockGrowsByResetAndGoesWithItsOwner)
{
    const size_t before = FrameMemory::mappedBytes();
    {
        FrameMemory::Block block;
        EXPECT_EQ(block.data(), nullptr);
        ASSERT_TRUE(block.reset(3686400));
        EXPECT_EQ(block.size(), 3686400u);
        // Writing the last byte would go out of bounds if less than the requested size were there.
        block.data()[3686399] = 1; // the whole size is there
        EXPECT_GE(FrameMemory::mappedBytes(), before + 3686400);
        // Size 0 gives the memory back at once and leaves the block empty but usable.
        ASSERT_TRUE(block.reset(0));
        EXPECT_EQ(block.data(), nullptr);
        EXPECT_EQ(FrameMemory::mappedBytes(), before);
        ASSERT_TRUE(block.reset(1000));
        // The size is the one asked for, not a rounded one.
        EXPECT_EQ(block.size(), 1000u);
    }
    EXPECT_EQ(FrameMemory::mappedBytes(), before);
}
