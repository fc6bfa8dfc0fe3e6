/*
 * Orders the shared presenters stack and publishes a window of it as a chain with one entry per
 * tile. Joins, departures, rewinds and configuration changes first adjust the stack, m_offset or
 * m_step, then end in rebuild, which reads them to fill the chain. m_step selects the mode: equal
 * to m_tileCount means whole pages, any other value a cyclic window.
 */
#include "ViE/GalleryLayout.h"

#include "Log/Log.h"

#include <vector>

namespace qv::ViE {

bool GalleryLayout::videoActive(uint32_t id) const
{
    const auto* s = m_relay.findSession(id);
    return s && s->hasMedia(4, 1);
}

// NOTE: a tile count of 0 (no receive streams) makes one page of everything.
uint64_t GalleryLayout::pageOf(int64_t index) const
{
    // With 25 tiles, index 24 is on page 0 and index 30 on page 1. A negative index counts as page
    // 0.
    return m_tileCount == 0 || index < 0 ? 0 : uint64_t(index) / m_tileCount;
}

void GalleryLayout::rebuild()
{
    PresentersChain chain;
    chain.viewLayout = m_relay.viewLayout();
    chain.ownSessionId = m_relay.sessionId();
    chain.rewinding = m_relay.isRewinding();
    PresentersStack& stack = m_relay.stack();
    const std::vector<uint32_t> list = stack.snapshot(0, uint32_t(stack.size()));
    const size_t n = list.size();
    size_t start = m_offset;
    if (m_step == m_tileCount) {
        // A short last page is pulled back to stay full: with 30 sessions, 25 tiles and offset 25,
        // the window starts at 5. Only the local start moves; m_offset keeps the page boundary
        // that rewind divides by.
        if (start + m_tileCount > n && n > m_tileCount) start = n - m_tileCount;
        while (start < n && chain.items.size() < m_tileCount) chain.append(list[start++]);
    } else if (n > 0) {
        start %= n;
        // Wraps past the end but stops after n entries, so no position is shown twice. With 30
        // sessions, 25 tiles and offset 28 it takes 28, 29, then 0 to 22. Tiles left over are
        // padded with id 0 below.
        while (chain.items.size() < m_tileCount && chain.items.size() < n) {
            chain.append(list[start]);
            start = (start + 1) % n;
        }
    }
    while (chain.items.size() < m_tileCount) chain.append(0);
    publishChain(chain);
}

bool GalleryLayout::configure(bool, uint32_t count, bool, bool force)
{
    PresentersStack& stack = m_relay.stack();
    if (!m_configured || force) {
        // Speakers first, the largest total first; those who never spoke behind them.
        auto copy = stack.items();
        while (!copy.empty()) {
            auto pick = copy.end();
            for (auto it = copy.begin(); it != copy.end(); ++it) {
                const auto* s = m_relay.findSession(*it);
                if (!s) continue;
                // Picks the smallest total each round, because every later move to the front lands
                // ahead of earlier ones: totals 5, 9 and 0 end up as 9, 5, 0. Ids without a
                // session record are picked last and go to the back.
                if (pick == copy.end() || s->levelSum < m_relay.findSession(*pick)->levelSum) pick = it;
            }
            const bool known = pick != copy.end();
            if (!known) pick = copy.begin();
            if (!known || m_relay.findSession(*pick)->levelSum == 0)
                stack.moveToBack(*pick);
            else
                stack.moveToFront(*pick);
            copy.erase(pick);
        }
        // Sessions with video ahead of the rest, in their order.
        const auto again = stack.items();
        // Walking backwards while moving to the front keeps the relative order: A, B, C with video
        // on A and C becomes A, C, B. The walk uses a copy, as the stack changes meanwhile.
        for (auto it = again.rbegin(); it != again.rend(); ++it)
            if (videoActive(*it)) stack.moveToFront(*it);
        const uint32_t own = m_relay.sessionId();
        // Brings the own session to the front only if it would miss the first window: with 25
        // tiles, index 24 stays and index 25 moves.
        if (m_relay.showsSelf() && stack.indexOf(own) >= int32_t(count)) stack.moveToFront(own);
    }
    m_configured = true;
    if (count != m_tileCount || force) {
        m_tileCount = count;
        m_offset = 0;
        m_step = 0;
    }
    rebuild();
    return true;
}

void GalleryLayout::onSessionJoined(uint32_t id)
{
    PresentersStack& stack = m_relay.stack();
    if (accepts(id)) {
        if (!stack.contains(id)) stack.moveToBack(id);
        // A joining session with video trades places with the first known session without video on
        // an earlier page. Within its own page nothing moves, since it is visible there already.
        if (videoActive(id)) {
            const uint64_t page = pageOf(stack.indexOf(id));
            for (uint32_t other : stack.items()) {
                if (!m_relay.findSession(other) || videoActive(other)) continue;
                if (pageOf(stack.indexOf(other)) < page) {
                    stack.swap(other, id);
                    break;
                }
            }
        }
    } else if (stack.contains(id)) {
        stack.remove(id);
    }
    rebuild();
}

void GalleryLayout::onSessionLeft(uint32_t id)
{
    PresentersStack& stack = m_relay.stack();
    const uint64_t s = stack.size();
    // Rounds up, so 30 sessions on 25 tiles make 2 pages. With several pages, the last other
    // session is chosen to take the vacated place, so that the sessions between need not shift by
    // one tile.
    const uint64_t pages = m_tileCount == 0 ? (s > 0 ? 1 : 0) : (s + m_tileCount - 1) / m_tileCount;
    bool replaced = false;
    if (pages > 1) {
        const auto list = stack.snapshot(0, uint32_t(s));
        uint32_t other = 0;
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            if (*it == id) continue;
            other = *it;
            break;
        }
        if (other != 0) {
            LOG_EVT("Replacing session(%u) with session(%u)", id, other);
            replaced = stack.replace(id, other);
        } else {
            LOG_EVT("There's no candidate to replace session(%u)", id);
        }
    }
    // Plain removal covers the single page, the lack of a candidate and a replace that reported
    // failure.
    if (!replaced) stack.remove(id);
    if (m_offset >= stack.size()) m_offset = 0;
    rebuild();
}

void GalleryLayout::rewind(int32_t direction, uint32_t count)
{
    m_step = count;
    const uint64_t s = m_relay.stack().size();
    if (count == m_tileCount && m_tileCount != 0) {
        int64_t page = m_offset / m_tileCount;
        const int64_t pages = int64_t((s + m_tileCount - 1) / m_tileCount);
        LOG_EVT("Current page is %lld out of %lld", static_cast<long long>(page), static_cast<long long>(pages));
        // Pages wrap at both ends: 60 sessions on 25 tiles make 3 pages, so forward from page 2
        // gives 0 and backward from 0 gives 2.
        page += direction == 1 ? 1 : -1;
        if (page >= pages) page = 0;
        if (page < 0) page = pages > 0 ? pages - 1 : 0;
        LOG_EVT("Rewinded page is %lld", static_cast<long long>(page));
        m_offset = uint32_t(page * m_tileCount);
    } else if (s == 0) {
        // Nothing to step through.
        m_offset = 0;
    } else {
        // Reducing the step first keeps one correction enough when going backward: with 10
        // sessions, offset 3 and count 25, the step is 5, and 3 - 5 = -2 becomes 8. The signed
        // type is what makes the negative result visible.
        const uint64_t c = count % s;
        if (direction == 1) {
            m_offset = uint32_t((m_offset + c) % s);
        } else {
            int64_t o = int64_t(m_offset) - int64_t(c);
            if (o < 0) o += int64_t(s);
            m_offset = uint32_t(o);
        }
    }
    rebuild();
}

} // namespace qv::ViE
