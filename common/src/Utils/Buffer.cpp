/*
 * Keeps a malloc block with its used size and capacity, and keeps the shared byte total in step
 * wherever a block is obtained, grown, freed or handed out. Resizing and appending go through the
 * capacity check, which calls grow only when the block is too small.
 */
#include "Utils/Buffer.h"

#include "Exception.h"
#include "Log/Log.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace Utils {

Buffer::Buffer(uint32_t size, const void* initial, uint32_t sendFlags)
    : IMutableBuffer(sendFlags), usedSize(size), capacity(size)
{
    // An empty buffer owns no block; realloc on the null pointer later acts as malloc.
    if (size == 0) return;
    m_storage = static_cast<uint8_t*>(std::malloc(size));
    if (!m_storage) {
        usedSize = capacity = 0;
        throw MemoryException(size);
    }
    if (initial) std::memcpy(m_storage, initial, size);
    totalBytes.fetch_add(size);
}

Buffer::~Buffer()
{
    freeStorage();
}

void Buffer::grow(uint32_t n)
{
    uint32_t newCap = n;
    // With capacity 100 and step 64, a request for 110 gives 164, while one for 200 gives exactly
    // 200.
    if (n - capacity < growStep) newCap = capacity + growStep;
    auto* p = static_cast<uint8_t*>(std::realloc(m_storage, newCap));
    // A failed realloc leaves the old block valid, so the members change only after this test.
    if (!p) throw MemoryException(capacity, newCap);
    totalBytes.fetch_add(static_cast<uint64_t>(newCap) - capacity);
    capacity = newCap;
    m_storage = p;
}

void Buffer::resize(uint32_t n)
{
    ensureCapacity(n);
    usedSize = n;
}

void Buffer::append(const void* bytes, uint32_t n)
{
    if (n == 0) return;
    ensureCapacity(usedSize + n);
    std::memcpy(m_storage + usedSize, bytes, n);
    usedSize += n;
}

void Buffer::lshift(uint32_t n)
{
    if (n == 0) return;
    if (n > usedSize) {
        LOG_PNC("Buffer::lshift - try shift buffer on %u bytes, but current used size is %u", n, usedSize);
        n = usedSize;
    }
    usedSize -= n;
    // Source and destination may overlap, which memcpy does not allow.
    if (usedSize) std::memmove(m_storage, m_storage + n, usedSize);
}

uint8_t* Buffer::detach() noexcept
{
    totalBytes.fetch_sub(capacity);
    usedSize = capacity = 0;
    return std::exchange(m_storage, nullptr);
}

void Buffer::freeStorage() noexcept
{
    if (m_storage) std::free(m_storage);
    m_storage = nullptr;
    totalBytes.fetch_sub(capacity);
    usedSize = capacity = 0;
}

void Buffer::swap(Buffer& other) noexcept
{
    std::swap(usedSize, other.usedSize);
    std::swap(capacity, other.capacity);
    std::swap(growStep, other.growStep);
    std::swap(m_storage, other.m_storage);
}

} // namespace Utils
