#pragma once
// TKD::UxChannel: the channel that wakes a window's UI. Open while the window's UI engine is set
// (by the platform); wakeUp() is the platform's message to the UI ("wakeUpQueue"). The engine
// pointer is written on the main thread and read there.
#include "RefObj.h"

#include <atomic>

namespace TKD {

class UxChannel : public RefObj {
public:
    using Ptr = RefObj::Ptr<UxChannel>;

    UxChannel();
    ~UxChannel() override;
    // Main thread, only while open.
    virtual void wakeUp() = 0;

    void setEngine(void* engine) noexcept { m_engine.store(engine, std::memory_order_release); }
    void close() noexcept { setEngine(nullptr); }
    bool isOpen() const noexcept { return m_engine.load(std::memory_order_acquire) != nullptr; }
    void* engine() const noexcept { return m_engine.load(std::memory_order_acquire); }

private:
    std::atomic<void*> m_engine{nullptr};
};

} // namespace TKD
