#pragma once
// ZAZ::UI::UITimer: the timer of the client model. It waits on the network client's loop (through
// its LoopClock) and posts each shot to the UI queue of its owner: channel 0 the main client,
// otherwise the second client of that id. start/stop/setInterval only post to the loop.
// Thread: start, stop, setInterval, singleShot and the shot on the UI side; arming on the loop.
#include "RefObj.h"
#include "ZAZ/UI/Session/LoopClock.h"

#include <atomic>
#include <cstdint>
#include <functional>

namespace ZAZ::UI {

class NetClient;

class UITimer : public RefObj {
public:
    using Ptr = RefObj::Ptr<UITimer>;

    UITimer(NetClient* netClient, uint32_t channel);
    ~UITimer() override;

    // True keeps the timer running; false stops it.
    virtual bool onTimer() = 0;

    void start(uint32_t ms);
    void stop();
    // Takes effect at the next re-arm.
    void setInterval(uint32_t ms);
    // A stoppable-by-nobody one-shot timer that runs fn on the channel's UI side.
    static void singleShot(NetClient* netClient, uint32_t channel, uint32_t ms, std::function<void()> fn);

    uint32_t interval() const noexcept { return m_interval.load(std::memory_order_acquire); }
    bool isActive() const noexcept { return m_active; }
    uint32_t channel() const noexcept { return m_channel; }

protected:
    bool m_singleShot = false;

private:
    void io_arm(uint32_t ms);
    void io_expired(uint64_t generation);
    void ui_shot();
    bool ownerAlive() const;

    RefObj::Ptr<NetClient> m_netClient;
    uint32_t m_channel;
    std::atomic<uint32_t> m_interval{0};
    bool m_active = false;
    LoopClock::Wait::Ptr m_wait;
    uint64_t m_generation = 0;
};

} // namespace ZAZ::UI
