#pragma once
// qv::ViE::GalleryLayout: view layout 1, equal tiles (25 at first) showing a window of the
// presenters stack, sessions with video and those who spoke most first. Whole pages when the
// last rewind stepped by the tile count, else a cyclic window. Worker thread only, like its relay.

#include "ViE/PresentersRelayLayout.h"

namespace qv::ViE {

class GalleryLayout final : public PresentersRelay::Layout {
public:
    static constexpr uint32_t kTileCount = 25;

    explicit GalleryLayout(PresentersRelay& relay) : Layout(relay, kTileCount) {}

    bool configure(bool resync, uint32_t tileCount, bool discardPrimary, bool force) override;
    void setPrimaryPresenter(uint32_t) override {}
    void onSessionJoined(uint32_t id) override;
    void onSessionLeft(uint32_t id) override;
    void rememberPrimary(bool, bool) override {}
    bool accepts(uint32_t id) const override { return m_relay.findSession(id) != nullptr; }
    bool tick(int32_t) override { return false; }
    // direction 1 forward, anything else backward; count = tile count steps by pages.
    void rewind(int32_t direction, uint32_t count) override;
    void freezePrimary() override {}
    void onRewindingStopped() override {}

    uint32_t offset() const { return m_offset; }
    uint32_t step() const { return m_step; }

private:
    void rebuild();
    bool videoActive(uint32_t id) const;
    uint64_t pageOf(int64_t index) const;

    uint32_t m_offset = 0;
    uint32_t m_step = 0;
};

} // namespace qv::ViE
