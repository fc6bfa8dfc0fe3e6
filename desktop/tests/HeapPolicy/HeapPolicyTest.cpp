// The program's allocator limits: a codec's large buffer freed on one thread does not make the
// heaps of later threads keep what they free.
#include "HeapPolicy.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

constexpr size_t kMiB = 1024 * 1024;

size_t heapBytes()
{
    return ::mallinfo2().arena; // what the heaps hold from the system, mapped blocks apart
}

// What a video call's engine thread does: open an encoder (its 22 MB token buffer and frame-sized
// buffers), write them, and close it.
void codecOpenedAndClosed()
{
    std::thread([] {
        std::vector<void*> blocks{std::malloc(22 * kMiB)};
        for (int i = 0; i < 12; ++i) blocks.push_back(std::malloc(1382400 + 64 * 1024));
        for (void* b : blocks) {
            ASSERT_NE(b, nullptr);
            std::memset(b, 1, 4096);
        }
        std::memset(blocks[0], 1, 22 * kMiB);
        for (void* b : blocks) std::free(b);
    }).join();
}

TEST(HeapPolicy, ACodecOpenedInASecondCallLeavesTheHeapsAsTheyWere)
{
    ASSERT_TRUE(HeapPolicy::apply());
    codecOpenedAndClosed(); // the first call: its big buffer freed from its own mapping
    const size_t before = heapBytes();
    codecOpenedAndClosed(); // the second: without the limits all of it comes from a heap and stays
    EXPECT_LT(heapBytes(), before + 2 * kMiB) << "the heaps kept " << (heapBytes() - before) / kMiB << " MiB";
}

} // namespace
