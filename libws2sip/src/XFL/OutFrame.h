#pragma once
// XFL::OutFrame: one encoded frame (the complete WebSocket frame bytes) in a session's output
// queue. Shared between the queue and the stream's send queue by its own atomic count, which
// starts at 1; release() deletes it at 0.
#include "Utils/Buffer.h"

#include <atomic>
#include <cstdint>

namespace XFL {

class OutFrame : public Utils::Buffer {
public:
    explicit OutFrame(uint32_t id) : id(id) {}

    void addRef() noexcept { m_refs.fetch_add(1); }
    void release() override
    {
        if (m_refs.fetch_sub(1) <= 1) delete this;
    }
    int32_t refCount() const noexcept { return m_refs.load(); }

    OutFrame* next = nullptr;
    OutFrame* prev = nullptr;
    const uint32_t id;

private:
    ~OutFrame() override = default;
    std::atomic<int32_t> m_refs{1};
};

} // namespace XFL
