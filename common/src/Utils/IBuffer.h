#pragma once
// Utils::IBuffer: a read-only byte buffer owned by whoever holds it last; release() deletes it.
// sendFlags is opaque here; a stream's send queue reads 1 = close after this buffer, 2 = no-delay.
#include <atomic>
#include <cstdint>

namespace Utils {

class IBuffer {
public:
    enum SendFlags : uint32_t { BUF_CLOSE_AFTER_SEND = 1, BUF_NODELAY = 2 };

    explicit IBuffer(uint32_t sendFlags = 0) noexcept : sendFlags(sendFlags) { liveCount.fetch_add(1); }
    IBuffer(const IBuffer&) = delete;
    IBuffer& operator=(const IBuffer&) = delete;
    virtual ~IBuffer() { liveCount.fetch_sub(1); }

    virtual const uint8_t* data() const = 0;
    virtual uint32_t size() const = 0;
    virtual void release() { delete this; }

    uint32_t sendFlags;

    // Buffers alive in the process (the debug console's memstat).
    static inline std::atomic<int32_t> liveCount{0};
};

// A buffer whose bytes and used size may be changed.
class IMutableBuffer : public IBuffer {
public:
    using IBuffer::data;
    using IBuffer::IBuffer;
    using IBuffer::size;
    virtual uint8_t* data() = 0;
    virtual uint32_t size() = 0;
    virtual void resize(uint32_t n) = 0;
};

} // namespace Utils
