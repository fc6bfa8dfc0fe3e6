#pragma once
// JSON::Arena: the bump allocator behind the nodes, keys and texts a JSON tree reads from text.
// Owned by the root of the tree (the object or array a parse started in) and freed with it, all
// at once. Member and element arrays come in power-of-two blocks (or exactly sized ones, for what
// the reader completed), recycled when they grow; blocks from kLargeBlock bytes live on the C heap
// in whole pages and the old one is given back at once; from kMappedBlock bytes they are mappings
// of their own, grown by remapping their pages, so that growing one never copies it through a
// heap that other work left fragmented.
// Counts the heap-owned pieces hung into its tree, so that a tree without any can be dropped
// without visiting its nodes. Each thread keeps up to 4 MB of the largest chunks of the trees it
// dropped for the next ones (the C allocator would return them to the system). One thread.
#include "JSON/ShortCopy.h"

#include <cstddef>
#include <cstdint>

namespace JSON {

class Arena {
public:
    static Arena* create();
    static void destroy(Arena* arena) noexcept;

    // 8-byte aligned storage.
    void* alloc(size_t n)
    {
        n = (n + 7) & ~size_t(7);
        uintptr_t p = (reinterpret_cast<uintptr_t>(m_cur) + 7) & ~uintptr_t(7);
        uintptr_t e = reinterpret_cast<uintptr_t>(m_end);
        if (p > e || e - p < n) return allocSlow(n);
        m_cur = reinterpret_cast<char*>(p + n);
        return reinterpret_cast<void*>(p);
    }
    // A zero-terminated copy of n bytes. Texts are taken from the end of the chunk downwards,
    // unaligned, so that they cost nodes no padding.
    char* copyText(const char* p, size_t n)
    {
        if (size_t(m_end - m_cur) <= n) return copyTextSlow(p, n);
        m_end -= n + 1;
        char* d = m_end;
        ShortCopy::copy(d, p, n);
        d[n] = 0;
        return d;
    }
    // A 4-byte stamp, then a zero-terminated copy of n bytes (like a text); returns where the copy
    // starts.
    char* copyStamped(const char* p, size_t n, uint32_t stamp)
    {
        if (size_t(m_end - m_cur) <= n + sizeof(stamp)) return copyStampedSlow(p, n, stamp);
        m_end -= sizeof(stamp) + n + 1;
        char* d = m_end;
        __builtin_memcpy(d, &stamp, sizeof(stamp));
        d += sizeof(stamp);
        ShortCopy::copy(d, p, n);
        d[n] = 0;
        return d;
    }
    static constexpr size_t kLargeBlock = 128 * 1024;
    static constexpr size_t kMappedBlock = 1024 * 1024;
    static constexpr size_t kFreeLists = 40;
    // The capacity to grow a full block of capacity elements to: first for none, twice as many
    // while small, a quarter more once large (the C allocator moves a large block's pages, not
    // its bytes, so large arrays do not sit half empty).
    static uint32_t nextCapacity(uint32_t capacity, size_t element, uint32_t first) noexcept
    {
        if (!capacity) return first;
        if (size_t(capacity) * element < kLargeBlock) return capacity * 2;
        return capacity + capacity / 4;
    }

    // A block of at least n bytes, rounded up to a power of two (whole pages when large); size
    // receives its size.
    void* allocBlock(size_t n, size_t& size) { return takeBlock(n, size, 0, m_free); }
    // Gives back a block of the given size (what it was allocated with, or less) for reuse.
    void freeBlock(void* block, size_t size) noexcept { recycle(block, size, 0, m_free); }
    // A block of at least n bytes holding the first used bytes of block (size bytes, may be
    // null); block is given back. newSize receives the new block's size.
    void* growBlock(void* block, size_t size, size_t used, size_t n, size_t& newSize)
    {
        return regrow(block, size, used, n, newSize, 0, m_free);
    }

    // The same for blocks whose body (an array's slots) follows a kHead-byte head: they return
    // and take the body; a grown block holds the old head too.
    static constexpr size_t kHead = 16;
    void* allocHeaded(size_t n, size_t& size) { return takeBlock(n, size, kHead, m_freeHeaded); }
    void freeHeaded(void* body, size_t size) noexcept { recycle(body, size, kHead, m_freeHeaded); }
    void* growHeaded(void* body, size_t size, size_t used, size_t n, size_t& newSize)
    {
        return regrow(body, size, used, n, newSize, kHead, m_freeHeaded);
    }
    // A headed block whose body is exactly n bytes (a multiple of 8), for content that is complete;
    // a large one is whole pages. size receives the body's size; it grows and is given back like the
    // others.
    void* allocHeadedExact(size_t n, size_t& size)
    {
        // From half a large block the size class is a large one: whole pages, as when grown.
        if (n > kLargeBlock / 2) [[unlikely]]
            return allocHeadedLarge(n, size);
        size = n;
        return static_cast<char*>(alloc(kHead + n)) + kHead;
    }
    // A large headed block cut down to the whole pages its first used bytes take (the C allocator
    // keeps them where they are); any other block as it is. size is updated.
    void* fitHeaded(void* body, size_t& size, size_t used) noexcept;

    // Heap-owned keys, texts and entries somewhere in this arena's tree.
    uint32_t foreign = 0;

private:
    Arena() = default;
    void* allocSlow(size_t n);
    char* copyTextSlow(const char* p, size_t n);
    char* copyStampedSlow(const char* p, size_t n, uint32_t stamp);

    struct Chunk {
        Chunk* next;
        size_t size; // 0 for a chunk that is never recycled
    };
    // The header of a large block.
    struct Large {
        Large* prev;
        Large* next;
        size_t mapped; // bytes of its own mapping, 0 for a block of the C heap
        size_t pad;    // keeps the body 16-byte aligned
    };
    // The shared steps of plain and headed blocks: head bytes precede the body, lists are their
    // free lists by size class.
    void* takeBlock(size_t n, size_t& size, size_t head, void** lists);
    void recycle(void* body, size_t size, size_t head, void** lists) noexcept;
    void* regrow(void* body, size_t size, size_t used, size_t n, size_t& newSize, size_t head, void** lists);
    void* allocLarge(size_t size);
    void* allocHeadedLarge(size_t n, size_t& size);
    void unlinkLarge(Large* l) noexcept;
    void linkLarge(Large* l) noexcept;
    static void releaseLarge(Large* l) noexcept;
    char* m_cur = nullptr;
    char* m_end = nullptr;
    Chunk* m_chunks = nullptr;
    size_t m_nextChunk = 0;
    void* m_free[kFreeLists] = {};
    void* m_freeHeaded[kFreeLists] = {};
    Large* m_large = nullptr;
};

} // namespace JSON
