/*
 * Hands out pixel blocks from the heap when small and from anonymous mappings when large, with one
 * process-wide pool behind the latter. give puts a mapping into the pool while a Use exists, and
 * take looks there before mapping anew. The pool's mutex guards the lists and counters, while mmap
 * and munmap run outside it so that other threads do not wait for the system.
 */
#include "Media/Video/FrameMemory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <new>
#include <vector>

namespace Media::Video {

namespace {

struct Pool {
    std::mutex mutex;
    std::map<size_t, std::vector<void*>> kept; // by mapped size
    size_t users = 0;
    // Includes the blocks counted in keptBytes.
    size_t mapped = 0;
    size_t keptBytes = 0;
};

Pool& pool()
{
    static Pool* p = new Pool; // never destroyed: pictures may be freed during exit
    return *p;
}

size_t mappedSize(size_t bytes)
{
    static const size_t page = size_t(sysconf(_SC_PAGESIZE));
    // Rounds up to whole pages: with 4096-byte pages, 200000 bytes become 49 pages, or 200704.
    // Requests that round alike share one list.
    return (bytes + page - 1) / page * page;
}

void unmapAll(std::map<size_t, std::vector<void*>>& kept)
{
    for (auto& [size, blocks] : kept)
        for (void* block : blocks) munmap(block, size);
}

} // namespace

uint8_t* FrameMemory::take(size_t bytes)
{
    if (bytes < kLeast) return new (std::nothrow) uint8_t[bytes];
    const size_t size = mappedSize(bytes);
    Pool& p = pool();
    {
        std::lock_guard lock(p.mutex);
        auto it = p.kept.find(size);
        if (it != p.kept.end() && !it->second.empty()) {
            void* block = it->second.back();
            it->second.pop_back();
            p.keptBytes -= size;
            // A reused block still holds its former contents, unlike a fresh mapping, which is
            // zeroed.
            return static_cast<uint8_t*>(block);
        }
    }
    void* block = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) return nullptr;
    std::lock_guard lock(p.mutex);
    p.mapped += size;
    return static_cast<uint8_t*>(block);
}

// bytes must be the count passed to take: it decides between heap and mapping, and which list or
// length applies.
void FrameMemory::give(uint8_t* block, size_t bytes)
{
    if (!block) return;
    if (bytes < kLeast) {
        delete[] block;
        return;
    }
    const size_t size = mappedSize(bytes);
    Pool& p = pool();
    {
        std::lock_guard lock(p.mutex);
        if (p.users > 0) {
            std::vector<void*>& blocks = p.kept[size];
            if (blocks.size() < kKeptPerSize) {
                blocks.push_back(block);
                p.keptBytes += size;
                return;
            }
        }
        p.mapped -= size;
    }
    munmap(block, size);
}

bool FrameMemory::Block::reset(size_t bytes)
{
    // Given back before the new one is taken, so a pooled block of the same size can be reused at
    // once. The old pixels are lost even if taking fails, which leaves the Block empty.
    give(m_data, m_size);
    m_data = bytes ? take(bytes) : nullptr;
    m_size = m_data ? bytes : 0;
    return m_data || !bytes;
}

FrameMemory::Use::Use()
{
    Pool& p = pool();
    std::lock_guard lock(p.mutex);
    ++p.users;
}

FrameMemory::Use::~Use()
{
    Pool& p = pool();
    std::map<size_t, std::vector<void*>> kept;
    {
        std::lock_guard lock(p.mutex);
        if (--p.users > 0) return;
        // The last Use moves the lists out under the lock and unmaps them after releasing it.
        kept.swap(p.kept);
        p.mapped -= p.keptBytes;
        p.keptBytes = 0;
    }
    unmapAll(kept);
}

size_t FrameMemory::mappedBytes()
{
    Pool& p = pool();
    std::lock_guard lock(p.mutex);
    return p.mapped;
}

size_t FrameMemory::keptBytes()
{
    Pool& p = pool();
    std::lock_guard lock(p.mutex);
    return p.keptBytes;
}

} // namespace Media::Video
