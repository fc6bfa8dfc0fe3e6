#include "ViE/PresentersRelay.h"

#include "Log/Log.h"
#include "ViE/GalleryLayout.h"
#include "ViE/SidebarLayout.h"

#include <algorithm>
#include <exception>
#include <vector>

namespace qv::ViE {

const char* viewLayoutName(uint32_t layout)
{
    switch (layout) {
    case 0: return "Sidebar";
    case 1: return "Gallery";
    default: return "UNKNOWN";
    }
}

// Reports a change of the stack's size between its construction and its end, also when the
// guarded operation ends by an exception.
class PresentersRelay::StackSizeGuard {
public:
    explicit StackSizeGuard(PresentersRelay& relay) : m_relay(relay), m_size(relay.m_stack.size()) {}
    ~StackSizeGuard() noexcept(false)
    {
        const uint64_t now = m_relay.m_stack.size();
        if (now == m_size) return;
        if (std::uncaught_exceptions() > m_exceptions) {
            try {
                m_relay.onStackSizeChanged(m_relay.m_viewLayout, now);
            } catch (...) {}
            return;
        }
        m_relay.onStackSizeChanged(m_relay.m_viewLayout, now);
    }
    StackSizeGuard(const StackSizeGuard&) = delete;
    StackSizeGuard& operator=(const StackSizeGuard&) = delete;

private:
    PresentersRelay& m_relay;
    const uint64_t m_size;
    const int m_exceptions = std::uncaught_exceptions();
};

PresentersRelay::PresentersRelay()
{
    changeLayout(0);
}

PresentersRelay::~PresentersRelay() = default;

void PresentersRelay::copyRanks(const Sessions& from)
{
    for (const auto& [id, info] : from) {
        auto it = m_sessions.find(id);
        if (it == m_sessions.end()) continue;
        it->second.speakerRank = info.speakerRank;
        it->second.levelSum = info.levelSum;
    }
}

bool PresentersRelay::setViewLayout(uint32_t layout, uint32_t mask, uint32_t tileCount, bool discardPrimary, bool force)
{
    StackSizeGuard guard(*this);
    bool resync = false;
    if (layout != m_viewLayout || force) {
        resync = m_layout != nullptr;
        copyRanks(getSessions());
        if (layout != m_viewLayout) {
            m_viewLayout = layout;
            syncSessions(0);
            changeLayout(layout);
        }
    }
    if (mask != m_filterMask) {
        m_filterMask = mask;
        syncSessions(0);
    }
    return m_layout->configure(resync, tileCount, discardPrimary, force);
}

void PresentersRelay::syncSessions(uint32_t reannounceId)
{
    StackSizeGuard guard(*this);
    Sessions s = getSessions();

    const auto own = s.find(m_sessionId);
    if (own != s.end() && own->second.subconference != m_subConferenceId) {
        m_subConferenceId = own->second.subconference;
        LOG_EVT("SubConferenceID is changed to %lld", static_cast<long long>(m_subConferenceId));
    }

    const auto hidden = [&](const SessionInfo& info) {
        if (info.asd && !info.hasMedia(4, 1)) return true;
        const bool self = info.id == m_sessionId;
        if (!self && info.lobby) return true;
        if (m_filterMask == 0 || (self && !(m_filterMask & kModeratorsOnly))) return false;
        return ((m_filterMask & kHideAudioStrict) && info.muteStates[1] == 1) ||
               ((m_filterMask & kHideVideoStrict) && info.muteStates[2] == 1) ||
               ((m_filterMask & kModeratorsOnly) && info.role != 0);
    };
    for (auto it = s.begin(); it != s.end();) it = hidden(it->second) ? s.erase(it) : std::next(it);

    if (m_viewLayout == 0 && (m_filterMask & kModeratorsOnly)) {
        const auto self = s.find(m_sessionId);
        const size_t shown = s.size() + (s.count(m_primaryId) ? 0 : 1);
        if (self != s.end() && !self->second.hasMedia(4, 1) && shown == 2) s.erase(self);
    }

    std::vector<uint32_t> leave;
    const auto addLeave = [&](uint32_t id) {
        if (std::find(leave.begin(), leave.end(), id) == leave.end()) leave.push_back(id);
    };
    if (reannounceId != 0 && !s.count(reannounceId) && m_sessions.count(reannounceId)) addLeave(reannounceId);
    for (const auto& [id, info] : s)
        if (info.subconference != m_subConferenceId && m_sessions.count(id)) addLeave(id);
    for (const auto& [id, info] : m_sessions)
        if (!s.count(id)) addLeave(id);

    std::vector<uint32_t> join;
    Sessions kept;
    for (const auto& [id, info] : s) {
        if (info.subconference != m_subConferenceId) continue;
        if (id == reannounceId || !m_sessions.count(id)) join.push_back(id);
        kept.emplace(id, info);
    }
    m_sessions = std::move(kept);

    for (uint32_t id : leave) onSessionLeft(id);
    for (uint32_t id : join) onSessionJoined(id);
}

void PresentersRelay::setPrimaryPresenter(uint32_t id)
{
    StackSizeGuard guard(*this);
    m_primaryId = id;
    syncSessions(0);
    m_layout->setPrimaryPresenter(id);
}

void PresentersRelay::onSessionJoined(uint32_t id)
{
    if (m_primaryId == 0 && m_sessionId != 0) {
        StackSizeGuard guard(*this);
        m_primaryId = id;
        syncSessions(0);
        m_layout->setPrimaryPresenter(id);
    }
    LOG_EVT("Presenters stack before session(%u) joined: %s", id, m_stack.dump().c_str());
    m_layout->onSessionJoined(id);
    LOG_EVT("Presenters stack after session(%u) joined: %s", id, m_stack.dump().c_str());
}

void PresentersRelay::onSessionLeft(uint32_t id)
{
    for (auto it = m_pins.begin(); it != m_pins.end(); ++it) {
        if (it->second == id) {
            m_pins.erase(it);
            break;
        }
    }
    LOG_EVT("Presenters stack before session(%u) left: %s", id, m_stack.dump().c_str());
    m_layout->onSessionLeft(id);
    LOG_EVT("Presenters stack after session(%u) left: %s", id, m_stack.dump().c_str());
    if (id == m_primaryId) m_primaryId = 0;
}

void PresentersRelay::changeLayout(uint32_t layout)
{
    LOG_EVT("Set %s view layout", viewLayoutName(layout));
    m_pins.clear();
    forceStopRewinding();
    LOG_EVT("Presenters stack before view layout change: %s", m_stack.dump().c_str());
    std::vector<uint32_t> shown;
    for (uint32_t id : m_chain.items)
        if (id != 0 && m_sessions.count(id)) shown.push_back(id);
    if (!shown.empty()) m_stack.pushFront(shown, true);

    if (layout == 1)
        m_layout = std::make_shared<GalleryLayout>(*this);
    else if (layout == 0)
        m_layout = std::make_shared<SidebarLayout>(*this);

    for (const auto& [id, info] : m_sessions) {
        if (m_layout->accepts(id)) {
            if (!m_stack.contains(id)) m_stack.moveToFront(id);
        } else {
            m_stack.remove(id);
        }
    }
    LOG_EVT("Presenters stack after view layout change: %s", m_stack.dump().c_str());
    m_layout->setPrimaryPresenter(m_primaryId);
}

bool PresentersRelay::tick(int32_t elapsedMs)
{
    if (m_rewindCountdown > 0) {
        m_rewindCountdown -= elapsedMs;
        if (m_rewindCountdown <= 0) stopRewinding();
    }
    return m_layout->tick(elapsedMs);
}

void PresentersRelay::stopRewinding()
{
    LOG_EVT("Rewinding is stopped");
    m_rewindCountdown = 0;
    m_pins.clear();
    m_layout->onRewindingStopped();
    onRewindingEnded();
}

void PresentersRelay::forceStopRewinding()
{
    if (m_rewindCountdown <= 0) return;
    LOG_EVT("Forcing stop of rewinding");
    stopRewinding();
}

void PresentersRelay::publishChain(const PresentersChain& chain)
{
    m_chain = chain;
    onChainChanged(m_viewLayout, chain);
}

void PresentersRelay::refreshSessionRanks()
{
    copyRanks(getSessions());
}

const PresentersRelay::SessionInfo* PresentersRelay::findSession(uint32_t id) const
{
    auto it = m_sessions.find(id);
    return it == m_sessions.end() ? nullptr : &it->second;
}

bool PresentersRelay::isPinnedAt(int32_t index, uint32_t id) const
{
    auto it = m_pins.find(index);
    return it != m_pins.end() && it->second == id;
}

bool PresentersRelay::isPinned(uint32_t id) const
{
    return std::any_of(m_pins.begin(), m_pins.end(), [id](const auto& p) { return p.second == id; });
}

} // namespace qv::ViE
