#pragma once
// qv::ViE::PresentersRelay: which conference sessions a video channel shows and in what order. It
// keeps the filtered sessions of the own sub-conference, the presenters stack, the primary
// presenter and the current layout (Gallery or Sidebar), which turns the stack into a chain of
// tiles; every change ends in a published chain. The channel derives from it, implements its
// virtual operations and calls it from the video engine's worker only; the stack has its own lock.

#include "SessionRecord.h"
#include "ViE/PresentersChain.h"
#include "ViE/PresentersStack.h"

#include <cstdint>
#include <map>
#include <memory>

namespace qv::ViE {

// 0 "Sidebar", 1 "Gallery", anything else "UNKNOWN".
const char* viewLayoutName(uint32_t layout);

class PresentersRelay {
public:
    class Layout;
    using SessionInfo = SessionRecord;
    using Sessions = SessionRecords;
    using Pins = std::map<int32_t, uint32_t>; // tile index → session id

    // Session filter bits of setViewLayout's mask.
    static constexpr uint32_t kHideAudioStrict = 1; // second mute state "Strict"
    static constexpr uint32_t kHideVideoStrict = 2; // third mute state "Strict"
    static constexpr uint32_t kModeratorsOnly = 4;

    PresentersRelay();
    virtual ~PresentersRelay();
    PresentersRelay(const PresentersRelay&) = delete;
    PresentersRelay& operator=(const PresentersRelay&) = delete;

    // Implemented by the channel.
    virtual void onSessionsUpdate(uint32_t sessionId) = 0;
    virtual Sessions getSessions() = 0;
    virtual void onChainChanged(uint32_t viewLayout, const PresentersChain& chain) = 0;
    virtual void onStackSizeChanged(uint32_t viewLayout, uint64_t size) = 0;
    virtual void onRewindingEnded() = 0;
    virtual bool showsSelf() const = 0;

    void setSessionId(uint32_t id) { m_sessionId = id; }
    bool setViewLayout(uint32_t layout, uint32_t mask, uint32_t tileCount, bool discardPrimary, bool force);
    // Brings the sessions up to date with the session controller; reannounceId (0 = none) is
    // announced as joined again.
    void syncSessions(uint32_t reannounceId);
    void setPrimaryPresenter(uint32_t id);
    // The statistics timer's step; false when the layout changed nothing.
    bool tick(int32_t elapsedMs);
    void stopRewinding();
    void forceStopRewinding();
    bool isRewinding() const { return m_rewindCountdown > 0; }

    // For the layouts.
    void publishChain(const PresentersChain& chain);
    void refreshSessionRanks();
    const SessionInfo* findSession(uint32_t id) const;
    bool isPinnedAt(int32_t index, uint32_t id) const;
    bool isPinned(uint32_t id) const;
    uint64_t stackSize() const { return m_stack.size(); }
    uint32_t sessionId() const { return m_sessionId; }
    uint32_t viewLayout() const { return m_viewLayout; }
    uint32_t primaryId() const { return m_primaryId; }
    int64_t subConferenceId() const { return m_subConferenceId; }
    uint32_t filterMask() const { return m_filterMask; }
    Pins& pins() { return m_pins; }
    const Pins& pins() const { return m_pins; }
    PresentersStack& stack() { return m_stack; }
    const PresentersStack& stack() const { return m_stack; }
    const Sessions& sessions() const { return m_sessions; }
    const PresentersChain& chain() const { return m_chain; }
    Layout& layout() { return *m_layout; }

private:
    class StackSizeGuard;
    void onSessionJoined(uint32_t id);
    void onSessionLeft(uint32_t id);
    void changeLayout(uint32_t layout);
    void copyRanks(const Sessions& from);

    uint32_t m_sessionId = 0;
    int64_t m_subConferenceId = 0;
    uint32_t m_viewLayout = 0;
    uint32_t m_filterMask = 0;
    std::shared_ptr<Layout> m_layout;
    Sessions m_sessions;
    Pins m_pins;
    PresentersStack m_stack;
    PresentersChain m_chain;
    uint32_t m_primaryId = 0;
    int32_t m_rewindCountdown = 0;
};

} // namespace qv::ViE
