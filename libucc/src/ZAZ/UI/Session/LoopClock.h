#pragma once
// ZAZ::UI::LoopClock: the time source and deadline waits of one client model's network side. Every
// delay of the model (UI timers, reconnects, resolve retries, token checks) waits through it, so a
// test can put a virtual clock in its place and advance it. Counted; waits run on the loop thread.
#include "RefObj.h"

#include <cstdint>
#include <functional>

namespace ASIO {
class EventLoop;
}

namespace ZAZ::UI {

class LoopClock : public RefObj {
public:
    using Ptr = RefObj::Ptr<LoopClock>;

    // One pending deadline; cancel() drops the step unless it already ran.
    class Wait : public RefObj {
    public:
        using Ptr = RefObj::Ptr<Wait>;
        virtual void cancel() = 0;
    };

    explicit LoopClock(ASIO::EventLoop& loop) noexcept : m_loop(loop) {}

    ASIO::EventLoop& loop() const noexcept { return m_loop; }
    // Monotonic milliseconds.
    virtual uint64_t nowMs() = 0;
    // Wall-clock seconds since 1970.
    virtual uint32_t wallSeconds() = 0;
    // Runs step on the loop once, ms from now. Call on the loop thread.
    virtual Wait::Ptr wait(uint32_t ms, std::function<void()> step) = 0;

    // The steady clock and Boost.Asio deadline timers of the loop.
    static Ptr makeSystem(ASIO::EventLoop& loop);

protected:
    ASIO::EventLoop& m_loop;
};

} // namespace ZAZ::UI
