#pragma once
// TKD::TkdASState: the speaking levels of one call session: while it is bound to a session's
// bridge and has listeners it polls the bridge's active-speaker sample every 40 ms and tells the
// listeners when a new one arrived; also the local microphone's level and warnings. Each
// TkdCallSessionImpl owns one. Thread: its UI thread.
#include "TKD/Lifetime.h"
#include "TKD/Scheduler.h"
#include "TKD/TkdOrderedSet.h"
#include "tkd_api.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace TKD {

class UiContext;

// One speaking participant of a sample.
struct ASNRecord {
    uint32_t callId = 0; // 28 bits
    uint32_t level = 0;  // 0..15
};

using TkdASStateListener = std::function<void()>;

class TkdASState {
public:
    static constexpr int kPollMs = 40;

    explicit TkdASState(UiContext& ctx) : m_ctx(ctx) {}
    ~TkdASState();
    TkdASState(const TkdASState&) = delete;
    TkdASState& operator=(const TkdASState&) = delete;

    // Binds to a bridge (null unbinds).
    void setCSImpl(tkd_csb* handle);
    std::shared_ptr<TkdASStateListener> createListener(TkdASStateListener fn);
    void removeListener(const std::shared_ptr<TkdASStateListener>& l);

    // One poll: a new sample replaces the records and is told; none changes nothing.
    void poll();
    const std::vector<ASNRecord>& records() const { return m_records; }
    uint32_t levelForCall(uint32_t callId) const;
    // 0..1: the native level clamped to 0..9, over 9.
    double micLevel();
    bool isHaveMutedVoice();
    bool isHaveNoise();
    bool isPolling() const { return m_timer != 0; }

private:
    void checkTimer();

    UiContext& m_ctx;
    tkd_csb* m_handle = nullptr;
    std::vector<ASNRecord> m_records;
    Scheduler::Id m_timer = 0;
    TkdOrderedSet<std::shared_ptr<TkdASStateListener>> m_listeners;
    TKD::Lifetime m_lifetime;
};

} // namespace TKD
