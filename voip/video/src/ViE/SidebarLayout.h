#pragma once
// qv::ViE::SidebarLayout: view layout 0, the active-speaker view: tile 0 shows the primary
// presenter, the side tiles (1 and up) other sessions. Side tiles carry age stamps, so a session
// that must be shown while all are busy replaces the one filled longest ago; the tick may pull
// the top-ranked speaker in. Building a chain moves the visible side sessions to the front of the
// presenters stack. Worker thread only, like its relay.

#include "ViE/PresentersRelayLayout.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace qv::ViE {

class SidebarLayout final : public PresentersRelay::Layout {
public:
    static constexpr uint32_t kTileCount = 6;
    static constexpr int32_t kTickWaitMs = 3000;  // after a placement and after every rebuild
    static constexpr int32_t kRetryWaitMs = 2000; // after an evaluation that placed nobody
    // Microseconds since the epoch, for the speaker candidate's hold time.
    using Clock = std::function<int64_t()>;

    explicit SidebarLayout(PresentersRelay& relay);

    bool configure(bool resync, uint32_t tileCount, bool discardPrimary, bool force) override;
    void setPrimaryPresenter(uint32_t id) override;
    void onSessionJoined(uint32_t id) override;
    void onSessionLeft(uint32_t id) override;
    void rememberPrimary(bool a, bool b) override;
    bool accepts(uint32_t id) const override;
    bool tick(int32_t elapsedMs) override;
    void rewind(int32_t direction, uint32_t count) override;
    void freezePrimary() override;
    void onRewindingStopped() override;

    PresentersRelay::SessionInfo primaryTileSession() const;
    std::vector<PresentersRelay::SessionInfo> candidates() const;
    uint32_t primaryId() const { return m_primaryId; }
    uint32_t previousPrimaryId() const { return m_previousPrimaryId; }
    int32_t tickCountdown() const { return m_tickCountdown; }
    void setClock(Clock clock) { m_clock = std::move(clock); }

private:
    using SessionInfo = PresentersRelay::SessionInfo;
    PresentersChain buildChain(const SessionInfo& primary, const std::vector<SessionInfo>& candidates);
    void refresh();
    // Publishes a chain of the current tiles without changing any.
    void publish();
    void refreshSideTiles();
    bool replaceOldest(const SessionInfo& record, bool publishNow);
    void insertSession(const SessionInfo& record, const std::vector<SessionInfo>& candidates, bool publishNow);
    void fillFromStack();
    void shiftHead(int32_t direction);
    int32_t sideTileShowing(uint32_t id) const; // index of the first side tile, -1 when none
    bool hasEmptySideTile() const;
    bool tile0PinnedKnown(uint32_t* id = nullptr) const;

    uint32_t m_primaryId = 0;
    uint32_t m_previousPrimaryId = 0;
    uint32_t m_savedPin = 0;
    LayoutTile m_candidate = LayoutTile::emptyCandidate();
    int32_t m_tickCountdown = kTickWaitMs;
    int32_t m_rewindHead = -1;
    int32_t m_rewindDirection = -1;
    bool m_showsSelfSeen = false;
    Clock m_clock;
};

} // namespace qv::ViE
