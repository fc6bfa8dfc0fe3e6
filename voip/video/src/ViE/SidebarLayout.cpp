/*
 * Decides which sessions the sidebar tiles show and turns changes into a presenters chain. Events
 * such as a join, a leave or a new primary first update the stored ids and the relay's presenters
 * stack, then run refresh(), which repairs the side tiles in place and fills gaps from the ranked
 * candidates. buildChain() reads the resulting tiles, writes their order back to the stack and
 * returns the chain to publish, so tiles must be settled before it runs. tick() and rewind() edit
 * tiles directly and skip refresh(), while fillFromStack() goes the other way and rebuilds the
 * side tiles from the stack.
 */
#include "ViE/SidebarLayout.h"

#include "Log/Log.h"

#include <algorithm>
#include <chrono>
#include <optional>

namespace qv::ViE {

namespace {

bool videoActive(const SessionRecord& s)
{
    return s.hasMedia(4, 1);
}

std::string idsText(const std::vector<uint32_t>& ids)
{
    std::string out;
    for (uint32_t id : ids) out += "[" + std::to_string(id) + "]";
    return out;
}

} // namespace

SidebarLayout::SidebarLayout(PresentersRelay& relay) : Layout(relay, kTileCount)
{
    m_clock = [] {
        using namespace std::chrono;
        return int64_t(duration_cast<microseconds>(system_clock::now().time_since_epoch()).count());
    };
}

// A pin on tile 0 counts only while the relay knows the pinned session; otherwise the result is
// false and *id is left untouched.
bool SidebarLayout::tile0PinnedKnown(uint32_t* id) const
{
    const auto& pins = m_relay.pins();
    auto it = pins.find(0);
    if (it == pins.end() || !m_relay.findSession(it->second)) return false;
    if (id) *id = it->second;
    return true;
}

// A known pin on tile 0 wins over the primary presenter; with neither known the result is a
// default record, so callers test its id.
PresentersRelay::SessionInfo SidebarLayout::primaryTileSession() const
{
    uint32_t pinned = 0;
    if (tile0PinnedKnown(&pinned)) return *m_relay.findSession(pinned);
    if (const auto* s = m_relay.findSession(m_primaryId)) return *s;
    return SessionInfo{};
}

// Tells whether a session may live in the stack and the side tiles. The answer depends on the
// current primary, pin and discard flag, so callers update those first.
bool SidebarLayout::accepts(uint32_t id) const
{
    return m_relay.findSession(id) && (m_discardPrimary || id != primaryTileSession().id);
}

int32_t SidebarLayout::sideTileShowing(uint32_t id) const
{
    // Id 0 means no session, so it must not match a tile that carries no session.
    if (id == 0) return -1;
    for (size_t i = 1; i < m_tiles.size(); ++i)
        if (m_tiles[i].id() == id) return int32_t(i);
    return -1;
}

bool SidebarLayout::hasEmptySideTile() const
{
    for (size_t i = 1; i < m_tiles.size(); ++i)
        if (LayoutTile::isEmpty(m_tiles[i])) return true;
    return false;
}

// Ranks sessions for the side tiles in three groups: those with active video, then those with a
// speaker rank, then the rest. The first two are sorted by falling rank, and the stable sort keeps
// the relay's order between equals. Only m_primaryId is left out, so a different session pinned to
// tile 0 can still be listed.
std::vector<PresentersRelay::SessionInfo> SidebarLayout::candidates() const
{
    std::vector<SessionInfo> a, b, c;
    for (const auto& [id, info] : m_relay.sessions()) {
        if (id == m_primaryId && !m_discardPrimary) continue;
        if (videoActive(info))
            a.push_back(info);
        else if (info.speakerRank != 0)
            b.push_back(info);
        else
            c.push_back(info);
    }
    const auto byRank = [](const SessionInfo& x, const SessionInfo& y) { return x.speakerRank > y.speakerRank; };
    std::stable_sort(a.begin(), a.end(), byRank);
    std::stable_sort(b.begin(), b.end(), byRank);
    std::vector<SessionInfo> out;
    for (auto* group : {&a, &b, &c})
        for (const auto& s : *group) {
            if (out.size() >= m_tileCount) return out;
            out.push_back(s);
        }
    return out;
}

// Has side effects beyond its result: it can change side tiles when a substitute is used, and it
// reorders the relay's stack each time.
PresentersChain SidebarLayout::buildChain(const SessionInfo& primary, const std::vector<SessionInfo>& cands)
{
    PresentersChain chain;
    chain.viewLayout = m_relay.viewLayout();
    chain.ownSessionId = m_relay.sessionId();
    chain.primaryId = m_primaryId;
    chain.discardPrimary = m_discardPrimary;
    chain.rewinding = m_relay.isRewinding();
    uint32_t pinned = 0;
    const bool pinnedKnown = tile0PinnedKnown(&pinned);
    if (pinnedKnown) chain.primaryId = pinned;

    const uint32_t own = m_relay.sessionId();
    // A substitute is named when the own session is primary without being pinned there and the
    // best candidate fails the media test. One already in m_chain is kept, so a new candidate
    // order does not change it.
    if (own != 0 && own == chain.primaryId && !m_relay.isPinnedAt(0, own) && !cands.empty() &&
        !cands.front().hasMedia(4, 0))
        chain.substituteId = m_chain.substituteId != 0 ? m_chain.substituteId : cands.front().id;

    // A substitute needs a non-empty candidate list, so here exactly one candidate exists.
    if (chain.substituteId != 0 && cands.size() < 2) {
        if (m_discardPrimary) {
            if (m_tiles.size() > 1) m_tiles[1].session.id = chain.substituteId;
        } else {
            for (size_t i = 1; i < m_tiles.size(); ++i) m_tiles[i] = LayoutTile::empty();
        }
    }

    // Item 0 is filled only for a known pin with the primary not discarded; otherwise it stays 0
    // and chain.primaryId alone names the presenter.
    chain.append(pinnedKnown && pinned == primary.id && primary.id != 0 && !m_discardPrimary ? primary.id : 0);
    for (size_t i = 1; i < m_tiles.size(); ++i) {
        uint32_t id = m_tiles[i].id();
        if (i == 1 && chain.substituteId == 0 && cands.empty() && m_discardPrimary) id = primary.id;
        chain.append(id);
    }

    std::vector<uint32_t> list;
    for (size_t i = 1; i < chain.items.size(); ++i)
        if (chain.items[i] != 0 && accepts(chain.items[i])) list.push_back(chain.items[i]);
    // During a rewind the order starts at the tile to be written next and follows the direction.
    // With list A,B,C,D and head 2, direction 1 gives C,D,A,B and direction 0 gives C,B,A,D.
    if (m_rewindDirection >= 0 && m_rewindHead >= 0 && !list.empty()) {
        std::vector<uint32_t> rotated;
        const int32_t len = int32_t(list.size());
        // Empty tiles were dropped from the list, so the head can lie past its end and is clamped.
        int32_t k = std::min(m_rewindHead, len - 1);
        for (int32_t n = 0; n < len; ++n) {
            rotated.push_back(list[size_t(k)]);
            k = m_rewindDirection == 1 ? (k + 1) % len : (k - 1 + len) % len;
        }
        list = std::move(rotated);
    }
    PresentersStack& stack = m_relay.stack();
    LOG_EVT("Presenters stack before chain update: %s", stack.dump().c_str());
    stack.pushFront(list, m_rewindDirection == -1 || m_rewindDirection == 1);
    LOG_EVT("Presenters stack after chain update: %s", stack.dump().c_str());
    return chain;
}

// Only the session part of a tile is renewed, so its age stamp survives and replaceOldest() still
// sees the true order. Tiles whose session the relay no longer knows become empty.
void SidebarLayout::refreshSideTiles()
{
    for (size_t i = 1; i < m_tiles.size(); ++i) {
        LayoutTile& t = m_tiles[i];
        if (LayoutTile::isEmpty(t)) continue;
        if (const auto* s = m_relay.findSession(t.id()))
            t.session = *s;
        else
            t = LayoutTile::empty();
    }
    for (const auto& [index, id] : m_relay.pins()) {
        const auto* s = m_relay.findSession(id);
        if (!s || index < 0 || size_t(index) >= m_tiles.size()) continue;
        const int32_t at = sideTileShowing(id);
        // The pinned session trades places with the current occupant. If 7 sits in tile 3 and is
        // pinned to tile 1, which shows 5, tile 3 gets 5 and tile 1 gets 7.
        if (at >= 0) m_tiles[size_t(at)] = m_tiles[size_t(index)];
        m_tiles[size_t(index)] = LayoutTile::fromSession(*s);
    }
}

// Rebuilds the tiles and publishes. The steps run in order of priority: tile 0, surviving side
// tiles and pins, the previous primary, then candidates for whatever is still empty.
void SidebarLayout::refresh()
{
    m_relay.refreshSessionRanks();
    const SessionInfo p = primaryTileSession();
    const std::vector<SessionInfo> c = candidates();
    if (!m_tiles.empty()) m_tiles[0] = LayoutTile::fromSession(p);
    if (c.empty()) {
        for (size_t i = 1; i < m_tiles.size(); ++i) m_tiles[i] = LayoutTile::empty();
    } else {
        refreshSideTiles();
        std::optional<SessionInfo> d;
        // The previous primary should stay visible in a side tile, but the own session only if the
        // relay shows it.
        if (m_previousPrimaryId != 0)
            if (const auto* s = m_relay.findSession(m_previousPrimaryId))
                if (s->id != m_relay.sessionId() || m_relay.showsSelf()) d = *s;
        bool skipReplace = false;
        const int32_t pAt = sideTileShowing(p.id);
        // The session now in tile 0 must give up its side tile. When 8 replaces 5 as primary and 8
        // was in tile 2, tile 2 gets 5; without a previous primary to place, the tile is emptied.
        if (pAt >= 0) {
            if (d && sideTileShowing(d->id) < 0) {
                m_tiles[size_t(pAt)] = LayoutTile::fromSession(*d);
                if (d->id == m_relay.sessionId()) m_tiles[size_t(pAt)].value = LayoutTile::newStamp();
                skipReplace = true;
            } else {
                m_tiles[size_t(pAt)] = LayoutTile::empty();
            }
        }
        // This does nothing while a side tile is empty; the previous primary then competes as an
        // ordinary candidate below.
        if (d && !skipReplace) replaceOldest(*d, false);
        for (const auto& cand : c) {
            if (cand.id == 0 || sideTileShowing(cand.id) >= 0) continue;
            if (cand.id == p.id && !m_discardPrimary) continue;
            for (size_t i = 1; i < m_tiles.size(); ++i) {
                if (LayoutTile::isEmpty(m_tiles[i])) {
                    m_tiles[i] = LayoutTile::fromSession(cand);
                    break;
                }
            }
        }
        // With the primary discarded, the loop above may have put it back in a side tile; a new
        // stamp keeps it from being the next one replaced.
        const int32_t pNow = sideTileShowing(p.id);
        if (pNow >= 0) m_tiles[size_t(pNow)].value = LayoutTile::newStamp();
    }
    const PresentersChain chain = buildChain(p, c);
    m_tickCountdown = kTickWaitMs;
    m_candidate = LayoutTile::emptyCandidate();
    publishChain(chain);
}

// Serves callers that have just placed tiles themselves, such as rewind(); refresh() would run its
// pin, previous primary and candidate steps over them.
void SidebarLayout::publish()
{
    m_relay.refreshSessionRanks();
    const SessionInfo p = primaryTileSession();
    const PresentersChain chain = buildChain(p, candidates());
    m_tickCountdown = kTickWaitMs;
    m_candidate = LayoutTile::emptyCandidate();
    publishChain(chain);
}

// Refuses when a side tile is empty, or when the session is already shown, pinned anywhere or in
// tile 0. The caller learns from false that no tile changed.
bool SidebarLayout::replaceOldest(const SessionInfo& record, bool publishNow)
{
    if (hasEmptySideTile() || sideTileShowing(record.id) >= 0 || m_relay.isPinned(record.id) ||
        record.id == primaryTileSession().id)
        return false;
    // Index 0 means none found yet, which works because tile 0 is never replaced. With stamps 30,
    // 10 and 20 in tiles 1 to 3, tile 2 is chosen, or tile 3 if tile 2 holds its pinned session.
    size_t oldest = 0;
    for (size_t i = 1; i < m_tiles.size(); ++i) {
        if (m_relay.isPinnedAt(int32_t(i), m_tiles[i].id())) continue;
        if (oldest == 0 || m_tiles[i].stamp() < m_tiles[oldest].stamp()) oldest = i;
    }
    if (oldest == 0) return false;
    m_tiles[oldest] = LayoutTile::fromSession(record);
    if (publishNow) publishChain(buildChain(primaryTileSession(), candidates()));
    return true;
}

// Unlike replaceOldest(), this takes an empty side tile first and falls back to the oldest
// unpinned one. A session already shown only gets a new stamp, and the own session is never newly
// placed here.
void SidebarLayout::insertSession(const SessionInfo& record, const std::vector<SessionInfo>& cands, bool publishNow)
{
    if (sideTileShowing(record.id) >= 0 || record.id == m_relay.sessionId()) {
        const uint32_t stamp = LayoutTile::newStamp();
        for (size_t i = 1; i < m_tiles.size(); ++i)
            if (m_tiles[i].id() == record.id && record.id != 0) m_tiles[i] = LayoutTile{record, stamp};
    } else {
        size_t at = 0;
        for (size_t i = 1; i < m_tiles.size() && at == 0; ++i)
            if (LayoutTile::isEmpty(m_tiles[i])) at = i;
        if (at == 0) {
            for (size_t i = 1; i < m_tiles.size(); ++i) {
                if (m_relay.isPinnedAt(int32_t(i), m_tiles[i].id())) continue;
                if (at == 0 || m_tiles[i].stamp() < m_tiles[at].stamp()) at = i;
            }
        }
        if (at != 0) m_tiles[at] = LayoutTile::fromSession(record);
    }
    if (publishNow) publishChain(buildChain(record, cands));
}

// Overwrites the side tiles with the front of the stack, regardless of what they held.
void SidebarLayout::fillFromStack()
{
    const bool shows = m_relay.showsSelf();
    bool justShown = false;
    // Only the switch from hidden to shown counts, so the own session is moved forward once and
    // not on each call.
    if (shows != m_showsSelfSeen) {
        justShown = shows;
        m_showsSelfSeen = shows;
    }
    uint32_t n = m_tileCount;
    // Tile 0 takes no stack entry, and a discarded primary costs one more: 6 tiles use 5 entries,
    // or 4 with the primary discarded.
    if (n > 1) --n;
    if (n > 1 && m_discardPrimary) --n;
    PresentersStack& stack = m_relay.stack();
    const uint32_t own = m_relay.sessionId();
    if (justShown && n > 0 && sideTileShowing(own) < 0 && stack.size() > 0 && stack.contains(own)) {
        // The front entry goes to the back so that the own session can lead the snapshot and is
        // sure of a side tile.
        const auto front = stack.snapshot(0, 1);
        stack.moveToBack(front.front());
        stack.moveToFront(own);
    }
    const std::vector<uint32_t> list = n > 0 ? stack.snapshot(0, n) : std::vector<uint32_t>{};
    size_t next = 0;
    for (size_t i = 1; i < m_tiles.size(); ++i) {
        if (next < list.size()) {
            if (const auto* s = m_relay.findSession(list[next])) m_tiles[i] = LayoutTile::fromSession(*s);
            ++next;
        } else {
            m_tiles[i] = LayoutTile::empty();
        }
    }
    if (justShown) {
        const int32_t at = sideTileShowing(own);
        if (at >= 0) m_tiles[size_t(at)].value = LayoutTile::newStamp();
    }
}

// Returns false without touching anything when already configured with the same count, no force,
// and the discard flag off before and after. Otherwise any rewind is stopped and its head and
// direction reset.
bool SidebarLayout::configure(bool resync, uint32_t count, bool discard, bool force)
{
    if (m_configured && !force && count == m_tileCount && !m_discardPrimary && !discard) return false;
    m_relay.forceStopRewinding();
    m_rewindHead = -1;
    m_rewindDirection = -1;
    PresentersStack& stack = m_relay.stack();
    if (discard != m_discardPrimary) {
        // The flag must change before accepts() is asked, since a known primary is accepted as a
        // side session only while discarded.
        m_discardPrimary = discard;
        if (!m_discardPrimary) {
            stack.remove(m_primaryId);
        } else if (accepts(m_primaryId)) {
            stack.moveToFront(m_primaryId);
            insertSession(*m_relay.findSession(m_primaryId), candidates(), false);
        }
    }
    bool resized = false;
    if (count != m_tileCount || m_discardPrimary) {
        // A discarded primary needs an extra tile, up to the limit of 25: a count of 6 becomes 7,
        // while 25 stays 25.
        m_tileCount = count + (count < 25 && m_discardPrimary ? 1 : 0);
        m_tiles.resize(m_tileCount);
        if (m_rewindHead > int32_t(m_tileCount) - 2) m_rewindHead = int32_t(m_tileCount) - 2;
        resized = true;
    }
    if (resync || !m_configured) fillFromStack();
    // The rebuild restarts the tick countdown; restoring it keeps a configuration change from
    // delaying the next speaker evaluation.
    const int32_t kept = m_tickCountdown;
    if (!m_discardPrimary || resized)
        refresh();
    else
        publish();
    m_tickCountdown = kept;
    m_configured = true;
    return true;
}

// The own session becomes the first primary only if no other candidate exists. Later, an own id
// passed in is taken as given.
void SidebarLayout::setPrimaryPresenter(uint32_t id)
{
    const uint32_t own = m_relay.sessionId();
    // NOTE: id 0 is "no presenter", never the own session, also before the own id is known.
    if (id != 0 && id == own && m_primaryId == 0) {
        for (const auto& c : candidates())
            if (c.id != own) {
                id = c.id;
                break;
            }
    }
    if (id == m_primaryId) return;
    const uint32_t previous = m_primaryId;
    m_previousPrimaryId = previous;
    m_primaryId = id;
    PresentersStack& stack = m_relay.stack();
    // This must follow the assignment of m_primaryId: before it, the previous presenter would
    // normally still count as tile 0's session and be rejected.
    if (accepts(previous)) stack.moveToFront(previous);
    if (!m_discardPrimary) stack.remove(id);
    LOG_EVT("Presenters stack after primary presenter change(%u -> %u): %s", previous, id, stack.dump().c_str());
    refresh();
}

// A newcomer joins the back of the stack, behind sessions already there, and a known id keeps its
// position. A session that is not accepted, such as the primary, is taken out.
void SidebarLayout::onSessionJoined(uint32_t id)
{
    PresentersStack& stack = m_relay.stack();
    if (accepts(id)) {
        if (!stack.contains(id)) stack.moveToBack(id);
        if (id == m_relay.sessionId()) fillFromStack();
    } else if (stack.contains(id)) {
        stack.remove(id);
    }
    refresh();
}

// All stored references to the session are cleared before refresh(). No new primary is chosen
// here, so without a known pin tile 0 gets a default record.
void SidebarLayout::onSessionLeft(uint32_t id)
{
    if (id == m_primaryId) {
        m_primaryId = 0;
        m_previousPrimaryId = 0;
    } else if (id == m_previousPrimaryId) {
        m_previousPrimaryId = 0;
    }
    // buildChain() would otherwise keep reusing this substitute.
    if (id == m_chain.substituteId) m_chain.substituteId = 0;
    m_relay.stack().remove(id);
    const int32_t at = sideTileShowing(id);
    if (at >= 0) {
        LOG_EVT("Removing session(%u) from chain items", id);
        m_tiles[size_t(at)] = LayoutTile::empty();
    }
    refresh();
}

// Recording the current primary as the previous one matters when a pin covers tile 0: refresh()
// then tries to give the primary a side tile. Without such a pin the two are the same session and
// no extra tile is used.
void SidebarLayout::rememberPrimary(bool a, bool b)
{
    if (!a && b) m_previousPrimaryId = m_primaryId;
    refresh();
}

// Evaluates the top speaker once the countdown runs out: from 3000 with steps of 1000, on the
// third call. During a rewind the countdown stays expired, so the first call afterwards evaluates.
bool SidebarLayout::tick(int32_t elapsedMs)
{
    m_tickCountdown -= elapsedMs;
    if (m_tickCountdown > 0 || m_relay.isRewinding()) return false;
    m_relay.refreshSessionRanks();
    const SessionInfo* q = nullptr;
    // Rank 0 never qualifies, and the strict comparison lets the first session win a tie.
    for (const auto& [id, info] : m_relay.sessions())
        if (info.speakerRank != 0 && (!q || info.speakerRank > q->speakerRank)) q = &info;
    bool result = false;
    if (q) {
        const SessionInfo top = *q;
        const bool pinned = m_relay.pins().count(0) != 0;
        const bool considered = m_discardPrimary || pinned || top.id == m_relay.sessionId();
        if (considered && LayoutTile::takeCandidate(m_candidate, top, m_clock())) {
            // A speaker outside tile 0 may push out the oldest side tile; one already in tile 0
            // gets a side tile too if tile 0 has no pin.
            if (top.id != primaryTileSession().id) {
                result = replaceOldest(top, true);
            } else if (!pinned && sideTileShowing(top.id) < 0) {
                insertSession(top, candidates(), true);
                result = true;
            }
        }
    }
    m_tickCountdown = result ? kTickWaitMs : kRetryWaitMs;
    m_candidate = LayoutTile::emptyCandidate();
    return result;
}

// Clears the pins of all tiles but saves only the one of tile 0, with 0 meaning there was none.
void SidebarLayout::freezePrimary()
{
    auto& pins = m_relay.pins();
    auto it = pins.find(0);
    m_savedPin = it == pins.end() ? 0 : it->second;
    pins.clear();
    pins[0] = primaryTileSession().id;
}

void SidebarLayout::onRewindingStopped()
{
    // Forgetting the previous primary keeps refresh() from forcing it into the side tiles the
    // rewind has just filled.
    m_previousPrimaryId = 0;
    if (m_savedPin != 0) {
        auto& pins = m_relay.pins();
        if (!pins.count(0)) pins[0] = m_savedPin;
        m_savedPin = 0;
    }
    refresh();
}

// The head counts side tiles from 0, so tile number is head plus 1. With 6 tiles it runs from 0 to
// 4: forward from 4 wraps to 0, and back from 0 wraps to 4.
void SidebarLayout::shiftHead(int32_t direction)
{
    const int32_t last = std::max(int32_t(m_tileCount) - 2, 0);
    if (direction == 1)
        m_rewindHead = m_rewindHead + 1 > last ? 0 : m_rewindHead + 1;
    else
        m_rewindHead = m_rewindHead - 1 < 0 ? last : m_rewindHead - 1;
    LOG_EVT("Shifted head to %d", m_rewindHead);
}

// Turns the stack by count entries and writes only that many tiles, leaving the other side tiles
// as they are.
void SidebarLayout::rewind(int32_t direction, uint32_t count)
{
    PresentersStack& stack = m_relay.stack();
    stack.rotate(direction != 0 ? int32_t(count) : -int32_t(count));
    std::vector<uint32_t> list = m_tileCount > 1 ? stack.snapshot(0, m_tileCount - 1) : std::vector<uint32_t>{};
    LOG_EVT("Full snapshot: %s", idsText(list).c_str());
    // Direction 1 keeps the last count ids of the snapshot, other directions the first ones.
    while (list.size() > count) {
        if (direction == 1)
            list.erase(list.begin());
        else
            list.pop_back();
    }
    LOG_EVT("Remained snapshot: %s", idsText(list).c_str());
    if (m_rewindHead < 0 && m_rewindDirection < 0) {
        m_rewindHead = direction == 1 ? 0 : std::max(int32_t(m_tileCount) - 2, 0);
        LOG_EVT("Rewind head is set to source#%d", m_rewindHead);
    } else if (direction != m_rewindDirection) {
        // The head rests on the next tile to write, so a turn must first step back onto the last
        // one written. After direction 1 wrote tiles 1 and 2 the head is 2; turning moves it to 1,
        // and tiles 2 and 1 are rewritten.
        shiftHead(direction);
    }
    if (!list.empty() && list.size() < count) {
        // With fewer ids than steps asked for, the head skips the remainder: count 5 with 3 ids
        // moves it 2 places first.
        const uint32_t shifts = count % uint32_t(list.size());
        LOG_EVT("Updating rewind head with offset of %u", shifts);
        for (uint32_t i = 0; i < shifts; ++i) shiftHead(direction);
    }
    const size_t len = list.size();
    for (size_t i = 0; i < len; ++i) {
        // Backward rewinds also read the ids backward, so the written tiles still follow the list
        // order from left to right.
        const uint32_t id = direction == 1 ? list[i] : list[len - 1 - i];
        const size_t tile = size_t(std::min(m_rewindHead, 24)) + 1;
        if (tile < m_tiles.size()) {
            const auto* s = m_relay.findSession(id);
            SessionInfo record = s ? *s : SessionInfo{};
            // The id is set even when the session is unknown, so the chain still names it.
            record.id = id;
            m_tiles[tile] = LayoutTile::fromSession(record);
            LOG_EVT("Updating source#%d with session=%u", m_rewindHead, id);
        }
        shiftHead(direction);
    }
    // Must be stored before publish(), because buildChain() uses the head and direction to order
    // the stack.
    m_rewindDirection = direction;
    if (!m_tiles.empty()) m_tiles[0].value = LayoutTile::newStamp();
    publish();
}

} // namespace qv::ViE
