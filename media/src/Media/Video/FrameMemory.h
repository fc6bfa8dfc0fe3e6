#pragma once
// Media::Video::FrameMemory: the pixel blocks of pictures of a video call. Blocks of at least
// kLeast bytes are mapped from the system on their own, so that a freed one goes back at once
// rather than staying in the allocating thread's heap. While any Use is held (a call's video, a
// preview's camera) freed blocks are kept by size for the next pictures, so frames do not fault
// their pages in again; when the last Use goes the kept blocks are unmapped, and blocks freed
// after it go straight back. Smaller blocks come from the heap. Any thread.

#include <cstddef>
#include <cstdint>

namespace Media::Video {

class FrameMemory {
public:
    static constexpr size_t kLeast = 128 * 1024;
    // Blocks kept per size while in use: a picture in capture, in the queue, in encoding and in
    // each render slot's two frames, with room for a few more.
    static constexpr size_t kKeptPerSize = 12;

    // A block of at least bytes (null when none could be had); give it back with its size.
    static uint8_t* take(size_t bytes);
    static void give(uint8_t* block, size_t bytes);

    // Keeps freed blocks for reuse while it lives.
    class Use {
    public:
        Use();
        ~Use();
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;
    };

    // One block held by its owner (a texture's picture, a conversion's pixels): replaced by
    // reset, given back with its owner.
    class Block {
    public:
        Block() = default;
        ~Block() { give(m_data, m_size); }
        Block(const Block&) = delete;
        Block& operator=(const Block&) = delete;
        // A new block of bytes in place of the old (none for 0); false when none could be had.
        bool reset(size_t bytes);
        uint8_t* data() const { return m_data; }
        size_t size() const { return m_size; }

    private:
        uint8_t* m_data = nullptr;
        size_t m_size = 0;
    };

    // Bytes mapped for blocks (taken and kept), and bytes of kept blocks.
    static size_t mappedBytes();
    static size_t keptBytes();
};

} // namespace Media::Video
