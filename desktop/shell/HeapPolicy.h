#pragma once
// HeapPolicy: the allocator's fixed limits for the program. glibc maps a block of at least its
// mapping threshold on its own and, by default, raises that threshold to the size of any mapped
// block freed (up to 32 MiB), and the heap's trim threshold to twice it. Closing a 720p VP8
// encoder frees its 22 MB token buffer, so after the first video call every codec buffer and
// picture below 22 MB came from the threads' heaps, and up to 44 MB of freed memory at the top of
// each heap stayed resident. Fixed limits keep blocks of kMapFrom or more mapped (a codec's large
// buffers go back when it closes) and return a heap's free top above kTrimAbove; pictures' pixels
// come from FrameMemory, so no frame maps or faults in blocks of its own. Call once, first in main.
#include <cstddef>

class HeapPolicy {
public:
    static constexpr size_t kMapFrom = 4 * 1024 * 1024;
    static constexpr size_t kTrimAbove = 128 * 1024;

    // False when the allocator refused a limit.
    static bool apply();
};
