/*
 * Wraps the allocation and mapping calls of the whole process, passing them on to glibc's __libc_
 * functions or to raw system calls, so the wrappers never call themselves. While g_on is set, they
 * also update one running byte total and its peak, shared by all threads. measure() resets the
 * counters, runs the body with counting on, and returns the peak once the thread has ended.
 */
#include "HeapPeak.h"

#include <atomic>
#include <cstdint>
#include <thread>

#include <cstdarg>

#include <malloc.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

extern "C" {
void* __libc_malloc(size_t n);
void* __libc_calloc(size_t n, size_t size);
void* __libc_realloc(void* p, size_t n);
void* __libc_memalign(size_t align, size_t n);
void __libc_free(void* p);
}

namespace {

std::atomic<bool> g_on{false};
std::atomic<int64_t> g_inUse{0};
std::atomic<int64_t> g_peak{0};

void added(void* p)
{
    if (!p || !g_on.load(std::memory_order_relaxed)) return;
    // fetch_add returns the total before the addition, so the size is added again to get the new
    // one.
    int64_t now =
        g_inUse.fetch_add(int64_t(malloc_usable_size(p)), std::memory_order_relaxed) + int64_t(malloc_usable_size(p));
    int64_t peak = g_peak.load(std::memory_order_relaxed);
    // A failed exchange reloads peak, so the loop ends once this total is stored or another thread
    // has stored one at least as high.
    while (now > peak && !g_peak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {}
}

void removed(void* p)
{
    if (p && g_on.load(std::memory_order_relaxed))
        g_inUse.fetch_sub(int64_t(malloc_usable_size(p)), std::memory_order_relaxed);
}

// Pages mapped or unmapped directly (large blocks of their own mapping).
void mappedBy(int64_t bytes)
{
    if (!g_on.load(std::memory_order_relaxed)) return;
    int64_t now = g_inUse.fetch_add(bytes, std::memory_order_relaxed) + bytes;
    int64_t peak = g_peak.load(std::memory_order_relaxed);
    while (now > peak && !g_peak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {}
}

} // namespace

extern "C" {

void* malloc(size_t n)
{
    void* p = __libc_malloc(n);
    added(p);
    return p;
}

void* calloc(size_t n, size_t size)
{
    void* p = __libc_calloc(n, size);
    added(p);
    return p;
}

void* realloc(void* old, size_t n)
{
    // The size must be read before the call, which may free the old block. With n == 0 and a null
    // result, nothing is added back.
    removed(old);
    void* p = __libc_realloc(old, n);
    // A failed realloc keeps the old block.
    added(p ? p : (n ? old : nullptr));
    return p;
}

void free(void* p)
{
    // Counted first, because malloc_usable_size needs a live block.
    removed(p);
    __libc_free(p);
}

void* memalign(size_t align, size_t n)
{
    void* p = __libc_memalign(align, n);
    added(p);
    return p;
}

void* aligned_alloc(size_t align, size_t n)
{
    return memalign(align, n);
}

// The C library's own mappings (its allocator's) do not come through these.
void* mmap(void* addr, size_t length, int prot, int flags, int fd, off_t offset)
{
    auto* p = reinterpret_cast<void*>(::syscall(SYS_mmap, addr, length, prot, flags, fd, offset));
    if (p != MAP_FAILED && (flags & MAP_ANONYMOUS)) mappedBy(int64_t(length));
    return p;
}

int munmap(void* addr, size_t length)
{
    const int rc = int(::syscall(SYS_munmap, addr, length));
    if (rc == 0) mappedBy(-int64_t(length));
    return rc;
}

void* mremap(void* old, size_t oldSize, size_t newSize, int flags, ...)
{
    void* target = nullptr;
    // The fifth argument is read only with MREMAP_FIXED, since callers may omit it otherwise.
    if (flags & MREMAP_FIXED) {
        va_list ap;
        va_start(ap, flags);
        target = va_arg(ap, void*);
        va_end(ap);
    }
    auto* p = reinterpret_cast<void*>(::syscall(SYS_mremap, old, oldSize, newSize, flags, target));
    // Only the difference counts: growing from 4096 to 12288 bytes adds 8192.
    if (p != MAP_FAILED) mappedBy(int64_t(newSize) - int64_t(oldSize));
    return p;
}

int posix_memalign(void** out, size_t align, size_t n)
{
    // Counted inside memalign, so not again here.
    void* p = memalign(align, n);
    if (!p) return 12; // ENOMEM
    *out = p;
    return 0;
}

} // extern "C"

namespace HeapPeak {

size_t measure(const std::function<void()>& body)
{
    std::thread([&] {
        g_inUse.store(0);
        g_peak.store(0);
        // Switched on last, after both counters are zeroed.
        g_on.store(true);
        body();
        g_on.store(false);
    }).join();
    return size_t(g_peak.load());
}

} // namespace HeapPeak
