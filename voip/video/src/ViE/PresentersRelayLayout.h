#pragma once
// qv::ViE::PresentersRelay::Layout: the base of the Gallery and Sidebar layouts, which turn the
// relay's presenters stack into tiles and publish a chain through the relay after every change.
// Owned by its relay and called from the video engine's worker only.

#include "ViE/LayoutTile.h"
#include "ViE/PresentersRelay.h"

#include <vector>

namespace qv::ViE {

class PresentersRelay::Layout {
public:
    Layout(PresentersRelay& relay, uint32_t tileCount) : m_relay(relay), m_tiles(tileCount), m_tileCount(tileCount) {}
    virtual ~Layout() = default;
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;

    virtual bool configure(bool resync, uint32_t tileCount, bool discardPrimary, bool force) = 0;
    virtual void setPrimaryPresenter(uint32_t id) = 0;
    virtual void onSessionJoined(uint32_t id) = 0;
    virtual void onSessionLeft(uint32_t id) = 0;
    virtual void rememberPrimary(bool a, bool b) = 0;
    virtual bool accepts(uint32_t id) const = 0;
    virtual bool tick(int32_t elapsedMs) = 0;
    virtual void rewind(int32_t direction, uint32_t count) = 0;
    virtual void freezePrimary() = 0;
    virtual void onRewindingStopped() = 0;

    const PresentersChain& chain() const { return m_chain; }
    const std::vector<LayoutTile>& tiles() const { return m_tiles; }
    uint32_t tileCount() const { return m_tileCount; }
    bool discardPrimary() const { return m_discardPrimary; }
    bool configured() const { return m_configured; }

protected:
    // Stores the chain and publishes it through the relay.
    void publishChain(const PresentersChain& chain)
    {
        m_chain = chain;
        m_relay.publishChain(m_chain);
    }

    PresentersRelay& m_relay;
    std::vector<LayoutTile> m_tiles;
    PresentersChain m_chain;
    uint32_t m_tileCount;
    bool m_discardPrimary = false;
    bool m_configured = false;
};

} // namespace qv::ViE
