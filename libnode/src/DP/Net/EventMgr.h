#pragma once
// DP::Net::EventMgr: the session's current listener and the forwarding of every event to it. Delivery
// is lock-free (one atomic count around the call); without a listener an event is dropped and the
// raising thread pauses (kDroppedPause).
// Thread: the forwarders from any thread; setListener and detach from the session.
#include "DP/Net/IEventListener.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>

namespace DP::Net {

class EventMgr {
public:
    // How the raising thread pauses after an event nobody heard; the default sleeps.
    using Pause = std::function<void(std::chrono::milliseconds)>;
    // The pause after an event dropped for want of a listener, and the step of detach's wait.
    static constexpr std::chrono::milliseconds kDroppedPause{50};
    static constexpr std::chrono::milliseconds kDetachStep{25};

    explicit EventMgr(Pause pause = {});
    EventMgr(const EventMgr&) = delete;
    EventMgr& operator=(const EventMgr&) = delete;
    ~EventMgr();

    // Stores the listener (the session's start); answers the one it replaced.
    IEventListener* setListener(IEventListener* listener);
    bool hasListener() const noexcept { return m_listener.load() != nullptr; }

    // Removes the listener, waits until no delivery runs, then tells the old listener. Called from
    // inside one of this manager's deliveries (a listener stopping its own session), the wait
    // would be on itself: then the listener is removed at once and the wait and the notice are
    // handed to defer, which must run them later on another stack (the session's loop).
    // Answers true when the notice was deferred.
    bool detach(const std::function<void(std::function<void()>)>& defer = {});
    // True while the calling thread is inside a delivery of this manager.
    bool inDelivery() const noexcept;
    // Deliveries running now on any thread.
    int32_t busy() const noexcept { return m_busy.load(); }

    void onSrvConnectionChanged(uint32_t state);
    void onCnfJoined(uint32_t cnfId);
    void onCnfKicked(uint32_t cnfId);
    void onCnfDeclined(const char* cnfName, const char* reason);
    void onAddNewNode(uint32_t nodeId, uint32_t cnfId);
    void onGetNodeInfo(uint32_t nodeId, uint32_t cnfId);
    void onNodeLeave(uint32_t nodeId, uint32_t cnfId);
    void onNodeData(uint32_t senderId, RefObj::Ptr<Data> data);
    void onDCNodeData(const char* senderName, const uint8_t* data, uint32_t size);
    void onStrmStarted(uint32_t cnfId, uint32_t strmId);
    void onStrmJoined(uint32_t cnfId, uint32_t strmId);
    void onStrmData(uint32_t cnfId, uint32_t strmId);
    void onStrmRData(uint32_t cnfId, uint32_t strmId);
    void onStrmStoped(uint32_t cnfId, uint32_t strmId);
    void onStrmDeclined(uint32_t cnfId, const char* strmName, const char* reason);

private:
    template <class F>
    void deliver(F&& call);
    // Waits until no delivery runs, then calls the old listener's detstroyEventListener.
    void finishDetach(IEventListener* old);

    const Pause m_pause;
    std::atomic<IEventListener*> m_listener{nullptr};
    std::atomic<int32_t> m_busy{0};
};

} // namespace DP::Net
