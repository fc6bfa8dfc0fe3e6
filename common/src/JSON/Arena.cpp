/*
 * Hands out memory from a chain of chunks growing from 2 KiB to 64 KiB, and keeps large blocks in
 * a linked list of their own. The arena object lies inside its first chunk, so destroy ends it
 * together with all it handed out. Blocks go through takeBlock, regrow and recycle, which choose
 * between free lists and the large list by size alone, so the size a caller passes back must be
 * large exactly when the block is. Full-size chunks of dropped arenas pass through a thread-local
 * cache to later ones.
 */
#include "JSON/Arena.h"

#include "Exception.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include <sys/mman.h>

namespace JSON {

namespace {
constexpr size_t kFirstChunk = 2048;
// Chunks stay below the C allocator's mapping threshold, so they are recycled, not mapped.
constexpr size_t kMaxChunk = 64 * 1024;

// Full-size chunks of dropped trees, kept per thread for the next trees.
struct ChunkCache {
    void* head = nullptr;
    size_t count = 0;
    bool open = true; // trees dropped during thread exit free their chunks
    ~ChunkCache()
    {
        open = false;
        while (head) {
            void* next = *static_cast<void**>(head);
            std::free(head);
            head = next;
        }
    }
};
constexpr size_t kCachedChunks = 64; // of kMaxChunk bytes
thread_local ChunkCache t_cache;

// The exponent of the smallest power of two that holds n, at least 4: 16 gives 4, 17 gives 5 (32
// bytes), 33 gives 6.
unsigned sizeClass(size_t n)
{
    return n <= 16 ? 4u : unsigned(64 - __builtin_clzll(n - 1));
}

// Large blocks and their mappings are whole pages.
size_t largeSize(size_t n)
{
    return (n + 4095) & ~size_t(4095);
}


void* mapPages(size_t bytes)
{
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
}

// Whether a block given back as size bytes (its power-of-two size or less) is a large one.
bool isLarge(size_t size)
{
    // The limit falls just above 64 KiB: 65536 gives class 16 and is small, 65537 gives class 17,
    // a 128 KiB power of two, and is large.
    return (size_t(1) << sizeClass(size)) >= Arena::kLargeBlock;
}
} // namespace

Arena* Arena::create()
{
    void* mem = std::malloc(kFirstChunk);
    if (!mem) throw MemoryException(kFirstChunk);
    auto* chunk = static_cast<Chunk*>(mem);
    chunk->next = nullptr;
    // Size 0 keeps this small chunk out of the cache; destroy frees it.
    chunk->size = 0;
    size_t head = (sizeof(Chunk) + 7) & ~size_t(7);
    auto* arena = new (static_cast<char*>(mem) + head) Arena();
    arena->m_chunks = chunk;
    arena->m_cur = static_cast<char*>(mem) + head + ((sizeof(Arena) + 7) & ~size_t(7));
    arena->m_end = static_cast<char*>(mem) + kFirstChunk;
    arena->m_nextChunk = kFirstChunk * 2;
    return arena;
}

void Arena::destroy(Arena* arena) noexcept
{
    if (!arena) return;
    for (Large* l = arena->m_large; l;) {
        Large* next = l->next;
        releaseLarge(l);
        l = next;
    }
    // The list is read out before the arena ends, because the arena lies in one of these chunks;
    // the loop below works on locals only.
    Chunk* c = arena->m_chunks;
    arena->~Arena();
    while (c) {
        Chunk* next = c->next;
        if (c->size == kMaxChunk && t_cache.open && t_cache.count < kCachedChunks) {
            *reinterpret_cast<void**>(c) = t_cache.head;
            t_cache.head = c;
            ++t_cache.count;
        } else {
            std::free(c);
        }
        c = next;
    }
}

void* Arena::allocSlow(size_t n)
{
    size_t head = (sizeof(Chunk) + 7) & ~size_t(7);
    // With the next chunk at 4096 bytes, a piece over 1024 goes alone. Anything smaller is sure to
    // fit behind the header of a new chunk.
    if (n > m_nextChunk / 4) {
        // A large piece gets a chunk of its own; the current chunk stays in use.
        void* mem = std::malloc(head + n);
        if (!mem) throw MemoryException(head + n);
        auto* chunk = static_cast<Chunk*>(mem);
        chunk->size = 0;
        chunk->next = m_chunks->next;
        m_chunks->next = chunk;
        return static_cast<char*>(mem) + head;
    }
    size_t size = m_nextChunk;
    void* mem;
    if (size == kMaxChunk && t_cache.head) {
        mem = t_cache.head;
        t_cache.head = *static_cast<void**>(mem);
        --t_cache.count;
    } else {
        mem = std::malloc(size);
        if (!mem) throw MemoryException(size);
    }
    if (m_nextChunk < kMaxChunk) m_nextChunk *= 2;
    auto* chunk = static_cast<Chunk*>(mem);
    chunk->size = size;
    chunk->next = m_chunks;
    m_chunks = chunk;
    m_cur = static_cast<char*>(mem) + head;
    m_end = static_cast<char*>(mem) + size;
    void* p = m_cur;
    m_cur += n;
    return p;
}

char* Arena::copyTextSlow(const char* p, size_t n)
{
    // Adding 8 and rounding down leaves room for the terminator: 7 bytes take 8, 8 bytes take 16.
    char* d = static_cast<char*>(allocSlow((n + 8) & ~size_t(7)));
    if (n) std::memcpy(d, p, n);
    d[n] = 0;
    return d;
}

char* Arena::copyStampedSlow(const char* p, size_t n, uint32_t stamp)
{
    char* d = static_cast<char*>(allocSlow((n + sizeof(stamp) + 8) & ~size_t(7)));
    std::memcpy(d, &stamp, sizeof(stamp));
    d += sizeof(stamp);
    if (n) std::memcpy(d, p, n);
    d[n] = 0;
    return d;
}

void Arena::linkLarge(Large* l) noexcept
{
    l->prev = nullptr;
    l->next = m_large;
    if (m_large) m_large->prev = l;
    m_large = l;
}

void Arena::unlinkLarge(Large* l) noexcept
{
    if (l->prev)
        l->prev->next = l->next;
    else
        m_large = l->next;
    if (l->next) l->next->prev = l->prev;
}

void Arena::releaseLarge(Large* l) noexcept
{
    if (l->mapped)
        ::munmap(l, l->mapped);
    else
        std::free(l);
}

void* Arena::allocLarge(size_t size)
{
    Large* l;
    if (size >= kMappedBlock) {
        // The header is added before rounding, so a size of exactly 1 MiB maps one page more,
        // 1052672 bytes.
        const size_t bytes = largeSize(sizeof(Large) + size);
        l = static_cast<Large*>(mapPages(bytes));
        if (!l) throw MemoryException(bytes);
        l->mapped = bytes;
    } else {
        l = static_cast<Large*>(std::malloc(sizeof(Large) + size));
        if (!l) throw MemoryException(sizeof(Large) + size);
        l->mapped = 0;
    }
    linkLarge(l);
    return l + 1;
}

// Whichever path throws, the old block is still valid and, if large, linked, so the caller can
// keep using it. After success the old address is dead, since the block may have moved.
void* Arena::regrow(void* body, size_t size, size_t used, size_t n, size_t& newSize, size_t head, void** lists)
{
    if (body && isLarge(size)) {
        newSize = largeSize(n);
        Large* l = reinterpret_cast<Large*>(static_cast<char*>(body) - head) - 1;
        const size_t want = sizeof(Large) + head + newSize;
        Large* grown;
        if (l->mapped) {
            // The kernel moves the pages, never the bytes.
            const size_t bytes = largeSize(want);
            // List neighbours point at the header's address, which the remap may change, so the
            // block leaves the list first and joins it again at its new place.
            unlinkLarge(l);
            void* p = ::mremap(l, l->mapped, bytes, MREMAP_MAYMOVE);
            if (p == MAP_FAILED) {
                linkLarge(l);
                throw MemoryException(bytes);
            }
            grown = static_cast<Large*>(p);
            grown->mapped = bytes;
        } else if (newSize >= kMappedBlock) {
            // Into a mapping of its own: one copy, then none.
            const size_t bytes = largeSize(want);
            grown = static_cast<Large*>(mapPages(bytes));
            if (!grown) throw MemoryException(bytes);
            std::memcpy(grown + 1, l + 1, head + used);
            grown->mapped = bytes;
            unlinkLarge(l);
            std::free(l);
        } else {
            unlinkLarge(l);
            grown = static_cast<Large*>(std::realloc(l, want));
            if (!grown) {
                linkLarge(l);
                throw MemoryException(want);
            }
            grown->mapped = 0;
        }
        linkLarge(grown);
        return reinterpret_cast<char*>(grown + 1) + head;
    }
    // Taken before the old block is recycled, because recycling writes a free-list link over the
    // block's first bytes, which the copy still needs. This path also serves a first block (null
    // body) and a small block that becomes large.
    void* b = takeBlock(n, newSize, head, lists);
    if (body) std::memcpy(static_cast<char*>(b) - head, static_cast<char*>(body) - head, head + used);
    recycle(body, size, head, lists);
    return b;
}

void* Arena::takeBlock(size_t n, size_t& size, size_t head, void** lists)
{
    unsigned cls = sizeClass(n);
    size = size_t(1) << cls;
    if (size >= kLargeBlock) {
        size = largeSize(n);
        return static_cast<char*>(allocLarge(head + size)) + head;
    }
    if (cls < kFreeLists && lists[cls]) {
        void* b = lists[cls];
        // The link sits at the start of the block, where the head of a headed block will be
        // written again.
        lists[cls] = *static_cast<void**>(b);
        return static_cast<char*>(b) + head;
    }
    return static_cast<char*>(alloc(head + size)) + head;
}

void Arena::recycle(void* body, size_t size, size_t head, void** lists) noexcept
{
    if (!body) return;
    void* block = static_cast<char*>(body) - head;
    if (isLarge(size)) {
        Large* l = static_cast<Large*>(block) - 1;
        unlinkLarge(l);
        releaseLarge(l);
        return;
    }
    // An exactly sized block serves the largest power of two it holds.
    unsigned cls = size < 16 ? 4u : unsigned(63 - __builtin_clzll(size));
    // Here the class is rounded down, where sizeClass rounds up: a 48-byte block goes to list 5
    // and serves as 32 bytes.
    if (cls >= kFreeLists) return;
    *static_cast<void**>(block) = lists[cls];
    lists[cls] = block;
}

void* Arena::allocHeadedLarge(size_t n, size_t& size)
{
    size = largeSize(n);
    return static_cast<char*>(allocLarge(kHead + size)) + kHead;
}

void* Arena::fitHeaded(void* body, size_t& size, size_t used) noexcept
{
    // A body with 64 KiB or less in use stays uncut: its new size would no longer count as large,
    // and recycle would put a block of the large list on a free list.
    if (!body || !used || !isLarge(size) || !isLarge(used)) return body;
    size_t want = largeSize(used);
    if (want >= size) return body;
    Large* l = reinterpret_cast<Large*>(static_cast<char*>(body) - kHead) - 1;
    if (l->mapped) {
        // Shrinking a mapping leaves it in place.
        const size_t bytes = largeSize(sizeof(Large) + kHead + want);
        // The recorded length changes only when the kernel did cut the mapping, since munmap needs
        // the true one. The size reported to the caller shrinks either way.
        if (bytes < l->mapped && ::mremap(l, l->mapped, bytes, 0) != MAP_FAILED) l->mapped = bytes;
        size = want;
        return body;
    }
    // Even a shrinking realloc may return another address, so the links are taken out first; on
    // failure the old block goes back in unchanged.
    unlinkLarge(l);
    auto* fitted = static_cast<Large*>(std::realloc(l, sizeof(Large) + kHead + want));
    if (!fitted) {
        linkLarge(l);
        return body;
    }
    fitted->mapped = 0;
    linkLarge(fitted);
    size = want;
    return reinterpret_cast<char*>(fitted + 1) + kHead;
}

} // namespace JSON
