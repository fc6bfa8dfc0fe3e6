#pragma once
// Utils::Buffer: a growable byte buffer on the C allocator. Grows by at least growStep bytes,
// never shrinks. Belongs to one thread at a time; totalBytes sums the capacities of live buffers.
#include "Utils/IBuffer.h"

#include <atomic>
#include <cstdint>

namespace Utils {

class Buffer : public IMutableBuffer {
public:
    explicit Buffer(uint32_t size = 0, const void* initial = nullptr, uint32_t sendFlags = 0);
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;
    ~Buffer() override;

    const uint8_t* data() const override { return m_storage; }
    uint32_t size() const override { return usedSize; }
    uint8_t* data() override { return m_storage; }
    uint32_t size() override { return usedSize; }
    void resize(uint32_t n) override;

    uint32_t getCapacity() const noexcept { return capacity; }
    void ensureCapacity(uint32_t n)
    {
        if (n > capacity) grow(n);
    }
    // Callers call it only when n exceeds the capacity.
    void reserve(uint32_t n) { grow(n); }
    void append(const void* bytes, uint32_t n);
    void lshift(uint32_t n);
    // Hands the storage to the caller (free() it); the buffer is left empty.
    uint8_t* detach() noexcept;
    void freeStorage() noexcept;
    void swap(Buffer& other) noexcept;

    static inline std::atomic<uint64_t> totalBytes{0};

protected:
    uint32_t usedSize = 0;
    uint32_t capacity = 0;
    uint32_t growStep = 64;

private:
    void grow(uint32_t n);
    uint8_t* m_storage = nullptr;
};

} // namespace Utils
