/*
 * Keeps a run of message items around the reader's position, index 0 the newest, and moves a
 * window of them, trimmed to maxSize, through the chat as the list scrolls. Layouts report heights
 * and the first and last drawn item; these reports set the anchor and schedule rotations, which
 * change items, indexes and scroll offset together and then call update. Offsets computed from
 * heights hold only once both edges are measured, so message mode lays out at offset 0 around the
 * anchor until they are, then returns to scrolling.
 */
#include "Tallik/Chat/HistoryCore/MsgHistoryModel.h"

#include <algorithm>

namespace Tallik::Chat::History {

MsgHistoryModel::MsgHistoryModel(Deps deps)
    : m_chain(deps.chain),
      m_scroll(deps.scrollController),
      m_onUpdate(std::move(deps.onUpdate)),
      m_scheduler(deps.scheduler),
      m_factory(std::move(deps.factory)),
      m_log(std::move(deps.log))
{}

MsgHistoryModel::~MsgHistoryModel()
{
    // Only the repeating timer needs cancelling; tasks from later find the lifetime token expired
    // instead.
    if (m_settleTimer) m_scheduler.cancel(*m_settleTimer);
}

void MsgHistoryModel::update()
{
    if (m_onUpdate) m_onUpdate();
}

void MsgHistoryModel::jumpTo(double offset)
{
    if (m_scroll) m_scroll->jumpTo(offset);
}

TKD::Scheduler::Id MsgHistoryModel::later(int delayMs, std::function<void()> fn)
{
    TKD::Lifetime::Token alive = m_lifetime.token();
    return m_scheduler.after(delayMs, [alive, fn = std::move(fn)] {
        if (!alive.expired()) fn();
    });
}

// Returns false, with the state unchanged, when the event does not fit the current state; callers
// use this as the test for going on.
bool MsgHistoryModel::transit(Event event)
{
    State& s = m_state;
    // An edge no longer measured keeps what was asked of it.
    const auto stale = [](Edge e) { return e == Edge::Refix ? Edge::Requested : e == Edge::Fixed ? Edge::Stale : e; };
    switch (event) {
    case Event::Reload:
        s.reanchor = true;
        s.top = stale(s.top);
        s.bottom = stale(s.bottom);
        return true;
    case Event::TopStale: s.top = stale(s.top); return true;
    case Event::BottomStale: s.bottom = stale(s.bottom); return true;
    case Event::WidthChanged:
        s.top = stale(s.top);
        s.bottom = stale(s.bottom);
        return true;
    case Event::Reanchor: s.reanchor = true; return true;
    case Event::RequestFixUp:
        // Only stale edges are asked for again, so repeated requests do not repeat a measurement
        // already done.
        s.top = s.top == Edge::Stale ? Edge::Requested : s.top;
        s.bottom = s.bottom == Edge::Stale ? Edge::Requested : s.bottom;
        return true;
    case Event::ForceFixUp:
        s.top = measured(s.top) ? Edge::Refix : Edge::Requested;
        s.bottom = measured(s.bottom) ? Edge::Refix : Edge::Requested;
        return true;
    case Event::TopMeasured:
        if (!requested(s.top)) return false;
        s.top = Edge::Fixed;
        return true;
    case Event::BottomMeasured:
        if (!requested(s.bottom)) return false;
        s.bottom = Edge::Fixed;
        return true;
    case Event::LayoutDone: s.reanchor = false; return true;
    case Event::EnterMessageMode:
        // A pending exit is left as it is: ExitFired puts the mode back to Measure and the
        // callback then checks the edges itself.
        if (s.mode == Mode::Scroll) s.mode = Mode::Measure;
        return true;
    case Event::ScheduleExit:
        if (s.mode != Mode::Measure) return false;
        s.mode = Mode::Exit;
        return true;
    case Event::ExitFired:
        if (s.mode != Mode::Exit) return false;
        s.mode = Mode::Measure;
        return true;
    case Event::LeaveMessageMode: s.mode = Mode::Scroll; return true;
    case Event::LaidOutInMode: s.layoutInMessageMode = s.mode != Mode::Scroll; return true;
    case Event::AnchorByBottom: s.anchorAtTop = false; return true;
    case Event::AnchorByTop: s.anchorAtTop = true; return true;
    }
    return false;
}

bool MsgHistoryModel::startTimer(Timer timer)
{
    // A set flag means the callback is still pending; without this test every layout could queue
    // another one.
    if (m_state.timers & timer) return false;
    m_state.timers = static_cast<uint8_t>(m_state.timers | timer);
    return true;
}

// The distance from the window's bottom edge to the viewport's: with heights 50 and 70 before the
// anchor and an anchor offset of -20 it is 120 + 20 = 140. Correct only when those heights have
// been measured.
double MsgHistoryModel::anchorScrollOffset() const
{
    double sum = 0;
    const int end = std::min(m_firstVisibleIdx, static_cast<int>(m_items.size()));
    for (int i = m_firstMsgIdx; i < end; ++i) sum += m_items[i]->measuredHeight;
    return sum - m_firstVisibleOffset;
}

MsgHandle MsgHistoryModel::walkNewer(MsgHandle message, int maxSteps, int& steps) const
{
    steps = 0;
    // Stops early at the chat's newest message, with steps telling how far it got; nil comes back
    // as nil with 0 steps.
    while (message && steps < maxSteps) {
        MsgHandle newer = m_chain.next(message);
        if (!newer) break;
        message = newer;
        ++steps;
    }
    return message;
}

void MsgHistoryModel::finishTop(MsgHandle before)
{
    if (m_items.empty()) return;
    // The oldest item's header and day divider depend on the message before it, so a temporary
    // item for that message is initialised with the oldest as its newer neighbour and then
    // discarded.
    auto scratch = createMessage(before, nullptr, false);
    initMessage(*scratch, m_items.back().get());
}

// --- Loading -------------------------------------------------------------------------------------

int MsgHistoryModel::reloadMessages(MsgHandle start, int count)
{
    for (auto& item : m_items) dropItem(item);
    m_items.clear();
    MsgHandle current = start;
    int made = 0;
    while (current && made < count) {
        m_items.push_back(createMessage(current, m_items.empty() ? nullptr : m_items.back().get(), true));
        ++made;
        current = m_chain.prev(current);
    }
    finishTop(current);
    transit(Event::Reload);
    return made;
}

void MsgHistoryModel::_reloadCurrentMessages()
{
    // Same newest message and same count: the window indexes stay, but a message inserted into the
    // chain pushes the oldest item out.
    reloadMessages(currentFirstMessage(), static_cast<int>(m_items.size()));
    requestLayoutFixUp();
    update();
}

MsgHandle MsgHistoryModel::currentFirstMessage()
{
    return m_items.empty() ? nullptr : m_items[0]->handle();
}

void MsgHistoryModel::initFirstLastMsg(int n)
{
    m_firstMsgIdx = 0;
    m_lastMsgIdx = n < maxSize ? n - 1 : maxSize - 1;
}

void MsgHistoryModel::initFirstLastMsg2(int n, int first)
{
    m_firstMsgIdx = first;
    m_lastMsgIdx = n < first + maxSize ? n - 1 : first + maxSize - 1;
}

void MsgHistoryModel::setFirstLastMsg(int first, int last)
{
    m_firstMsgIdx = first;
    m_lastMsgIdx = last;
}

void MsgHistoryModel::setFirstVisibleMessageInfo(int index, double offset)
{
    m_firstVisibleIdx = index;
    m_firstVisibleOffset = offset;
    transit(Event::AnchorByBottom);
}

void MsgHistoryModel::setFirstVisibleMessageTop(int index, double offset)
{
    setFirstVisibleMessageInfo(index, offset);
    // Must follow the call above, which marks the anchor as given by its bottom edge.
    transit(Event::AnchorByTop);
}

// --- Edits from the chat -------------------------------------------------------------------------

void MsgHistoryModel::tryAddMessageToStart(MsgHandle handle)
{
    // With a full margin of newer items below the window the message is not inserted;
    // tryFillBottomEdge fetches it from the chain when the window comes back.
    if (m_firstMsgIdx >= kMargin) {
        onRotateTop();
        return;
    }
    if (!m_items.empty() && !m_chain.isPrevFor(m_items[0]->handle(), handle)) {
        m_log.logPanic("Message " + HistoryLog::handleText(handle) + " is not prev fro " +
                       HistoryLog::handleText(m_items[0]->handle()));
        _reloadCurrentMessages();
        return;
    }
    auto item = createMessage(handle, nullptr, true);
    if (!m_items.empty()) initMessage(*m_items[0], item.get());
    m_items.insert(m_items.begin(), std::move(item));
    transit(Event::BottomStale);
    transit(Event::Reanchor);
    // A reader less than 40 px from the bottom follows the new message. Otherwise the indexes
    // shift with their items: a window 0..9 becomes 1..9 here and 1..10 below, the same ten
    // messages.
    if (m_firstVisibleIdx == 0 && m_firstVisibleOffset > -40) {
        m_firstVisibleOffset = 0;
        jumpTo(0);
        _trimTop();
    } else {
        ++m_firstMsgIdx;
        ++m_firstVisibleIdx;
    }
    if (m_lastMsgIdx - m_firstMsgIdx + 1 < maxSize) ++m_lastMsgIdx;
    requestLayoutFixUp();
    update();
}

void MsgHistoryModel::tryAddMessageToEnd(MsgHandle handle)
{
    const int lastIndex = static_cast<int>(m_items.size()) - 1;
    if (m_items.empty() || lastIndex - m_lastMsgIdx >= kMargin) return;
    HistoryItem& oldest = *m_items.back();
    MsgHandle prev = m_chain.prev(oldest.handle());
    if (!prev) {
        m_log.logPanic("Strange last message " + HistoryLog::handleText(handle) + ", prev message for " +
                       HistoryLog::handleText(oldest.handle()) + " not found");
        return;
    }
    if (prev != handle)
        m_log.logPanic("Strange last message " + HistoryLog::handleText(handle) + " expected " +
                       HistoryLog::handleText(prev));
    m_items.push_back(createMessage(prev, &oldest, true));
    transit(Event::TopStale);
    finishTop(m_chain.prev(prev));
    // The window grows only if it already ended at the oldest item; otherwise the new one just
    // fills the margin.
    if (m_lastMsgIdx == lastIndex && m_lastMsgIdx - m_firstMsgIdx + 1 < maxSize) ++m_lastMsgIdx;
    requestLayoutFixUp();
    update();
}

void MsgHistoryModel::tryInsertMessage(MsgHandle handle)
{
    m_log.logDebug("Try insert message to history model");
    for (size_t i = 0; i + 1 < m_items.size(); ++i) {
        if (m_chain.prev(m_items[i]->handle()) == handle) {
            // The reload keeps the count, so the inserted message displaces the oldest item, which
            // is then fetched again from the chain.
            _reloadCurrentMessages();
            if (!m_items.empty()) tryAddMessageToEnd(m_chain.prev(m_items.back()->handle()));
            return;
        }
    }
}

bool MsgHistoryModel::_testMsgPosition(int index) const
{
    const MsgHandle h = m_items[index]->handle();
    const MsgHandle newer = index == 0 ? nullptr : m_items[index - 1]->handle();
    if (m_chain.next(h) != newer) return false;
    if (index == static_cast<int>(m_items.size()) - 1) return true;
    return m_chain.prev(h) == m_items[index + 1]->handle();
}

void MsgHistoryModel::tryUpdateMessage(MsgHandle handle)
{
    auto it = std::find_if(m_items.begin(), m_items.end(), [&](auto& item) { return item->handle() == handle; });
    if (it == m_items.end()) return;
    const int i = static_cast<int>(it - m_items.begin());
    if (!_testMsgPosition(i)) {
        _reloadCurrentMessages();
        return;
    }
    auto item = createMessage(handle, nullptr, false);
    dropItem(m_items[i]);
    m_items[i] = item;
    // Both neighbours matter: this call refreshes the newer one's header flags, the one for the
    // older neighbour refreshes this item's own.
    initMessage(*item, i > 0 ? m_items[i - 1].get() : nullptr);
    if (i + 1 < static_cast<int>(m_items.size()))
        initMessage(*m_items[i + 1], item.get());
    else
        finishTop(m_chain.prev(handle));
    transit(Event::TopStale);
    transit(Event::BottomStale);
    requestLayoutFixUp();
    update();
}

void MsgHistoryModel::tryRemoveMessage(uint64_t ts)
{
    auto it = std::find_if(m_items.begin(), m_items.end(), [&](auto& item) { return item->ts() == ts; });
    if (it == m_items.end()) return;
    const int i = static_cast<int>(it - m_items.begin());
    const size_t before = m_items.size();
    // The reload then starts after the removed newest message with the same count.
    if (i == 0) std::rotate(m_items.begin(), m_items.begin() + 1, m_items.end());
    _reloadCurrentMessages();
    // An unchanged size means an older message filled the gap. Otherwise the indexes behind i move
    // up: removing index 5 from a window 2..9 leaves 2..8.
    if (m_items.size() == before) return;
    if (m_firstMsgIdx > i) --m_firstMsgIdx;
    if (m_firstVisibleIdx > i) --m_firstVisibleIdx;
    if (m_lastMsgIdx > i || m_lastMsgIdx >= static_cast<int>(m_items.size())) --m_lastMsgIdx;
}

// --- Window moves --------------------------------------------------------------------------------

bool MsgHistoryModel::tryFillBottomEdge()
{
    MsgHandle next = m_items.empty() ? nullptr : m_chain.next(m_items[0]->handle());
    if (!next || m_firstMsgIdx >= kMargin) {
        if (!next) onNewestReached();
        return false;
    }
    transit(Event::Reanchor);
    transit(Event::BottomStale);
    // Fills the margin up to kMargin items; the window's first index and the anchor shift with
    // every insert so that they keep naming the same messages.
    while (next && m_firstMsgIdx <= kMargin - 1) {
        auto item = createMessage(next, nullptr, false);
        initMessage(*m_items[0], item.get());
        m_items.insert(m_items.begin(), std::move(item));
        onNewerInserted();
        ++m_firstMsgIdx;
        ++m_firstVisibleIdx;
        next = m_chain.next(next);
    }
    if (!next) {
        initMessage(*m_items[0], nullptr);
        onNewestReached();
    } else {
        // The newest loaded item still needs a newer neighbour for its flags, here one that is not
        // kept.
        auto scratch = createMessage(next, nullptr, false);
        initMessage(*m_items[0], scratch.get());
    }
    return true;
}

bool MsgHistoryModel::_trimTop()
{
    bool shrank = false;
    // The window is cut at its older end, and the extent gives up those heights at once. Items
    // past the margin are dropped afterwards; being last, they shift no index.
    while (m_lastMsgIdx - m_firstMsgIdx + 1 > maxSize) {
        m_extent -= m_items[m_lastMsgIdx]->measuredHeight;
        --m_lastMsgIdx;
        shrank = true;
    }
    while (static_cast<int>(m_items.size()) - 1 - m_lastMsgIdx > kMargin) {
        dropItem(m_items.back());
        m_items.pop_back();
    }
    return shrank;
}

void MsgHistoryModel::_tryRotateTop(int count)
{
    bool changed = false;
    const auto lastIndex = [this] { return static_cast<int>(m_items.size()) - 1; };
    // Loaded items are taken first; only then are older ones created from the chain, until count
    // is used up and a full margin remains.
    while (count > 0 && m_lastMsgIdx < lastIndex()) {
        ++m_lastMsgIdx;
        --count;
        changed = true;
    }
    if (!m_items.empty() && m_chain.prev(m_items.back()->handle())) {
        transit(Event::TopStale);
        for (;;) {
            if (count <= 0 && lastIndex() - m_lastMsgIdx >= kMargin) break;
            MsgHandle prev = m_chain.prev(m_items.back()->handle());
            if (!prev) break;
            m_items.push_back(createMessage(prev, m_items.back().get(), true));
            if (count > 0) {
                ++m_lastMsgIdx;
                --count;
            }
            changed = true;
        }
        finishTop(m_chain.prev(m_items.back()->handle()));
    }
    loadMoreMessagesIfNeed();
    double correction = 0;
    while (m_lastMsgIdx - m_firstMsgIdx + 1 > maxSize) {
        // Offsets count from the window's first item, so each item leaving there moves everything
        // down: heights 50 and 70 give a correction of -120.
        correction -= m_items[m_firstMsgIdx]->measuredHeight;
        ++m_firstMsgIdx;
        transit(Event::Reanchor);
    }
    while (m_firstMsgIdx > kMargin) {
        dropItem(m_items[0]);
        m_items.erase(m_items.begin());
        --m_firstMsgIdx;
        --m_lastMsgIdx;
        --m_firstVisibleIdx;
        onNewerDropped();
        transit(Event::Reanchor);
    }
    if (!changed && !m_state.reanchor) return;
    requestLayoutFixUp();
    // A re-anchoring layout reads this in place of its own S; onRenderDone clears it.
    m_correctedOffset = m_scroll ? m_scroll->fixPosition(correction) : 0.0;
    update();
}

void MsgHistoryModel::_tryRotateBottom(int count)
{
    bool moved = false;
    while (count > 0 && m_firstMsgIdx > 0) {
        --m_firstMsgIdx;
        --count;
        moved = true;
    }
    if (tryFillBottomEdge()) moved = true;
    if (moved) transit(Event::Reanchor);
    // _trimTop stands first so that it runs even when moved is true.
    if (!_trimTop() && !moved) return;
    requestLayoutFixUp();
    // The offset is worked out afresh from the anchor, which stays on its message while the items
    // before it change.
    const double offset = anchorScrollOffset();
    if (m_scroll) m_scroll->fixPositionTo(offset);
    m_correctedOffset = offset;
    update();
}

// --- Reports from the list -----------------------------------------------------------------------

void MsgHistoryModel::setMsgInfo(int index, double /*width*/, double height)
{
    if (index >= 0 && index < static_cast<int>(m_items.size())) m_items[index]->measuredHeight = height;
}

void MsgHistoryModel::onDrawFirstMessage(int index, double offset)
{
    // The anchor must outlast the measuring passes, so they may not overwrite it.
    if (messageMode()) return;
    setFirstVisibleMessageInfo(index, offset);
    // This runs inside a layout, where changing the items would pull them from under the walk, so
    // the rotation is posted and checks its conditions again. The flag is shared with
    // onDrawLastMessage: one rotation waits at a time.
    if (m_firstMsgIdx > 0 && index - m_firstMsgIdx < kMargin && startTimer(RotateTimer)) {
        later(0, [this] {
            endTimer(RotateTimer);
            if (m_firstMsgIdx <= 0) return;
            const int d = m_firstVisibleIdx - m_firstMsgIdx;
            if (d < kMargin && topFixed() && bottomFixed()) _tryRotateBottom(kMargin - d);
        });
    }
}

void MsgHistoryModel::onDrawLastMessage(int index)
{
    if (messageMode()) return;
    m_lastVisibleIdx = index;
    if (m_lastMsgIdx - index < kMargin && m_lastMsgIdx < static_cast<int>(m_items.size()) - 1 &&
        startTimer(RotateTimer)) {
        later(0, [this] {
            endTimer(RotateTimer);
            const int d = m_lastMsgIdx - m_lastVisibleIdx;
            // Rotations compute scroll corrections from measured heights, hence the test of both
            // edges; with d at 2 the window moves by kMargin - 2.
            if (d < kMargin && topFixed() && bottomFixed()) _tryRotateTop(kMargin - d);
        });
    }
}

void MsgHistoryModel::onFirstMessagePositionFixed()
{
    setFirstVisibleMessageInfo(m_firstMsgIdx, 0);
}

void MsgHistoryModel::onRenderDone(double width, bool topRequested, bool bottomRequested)
{
    transit(Event::LayoutDone);
    m_correctedOffset.reset();
    m_laidOutOffset = scrollOffset();
    // Taken before the edges change, so listeners hear only of the step from unmeasured to
    // measured.
    const bool wasDone = topFixed() && bottomFixed();
    if (topRequested) transit(Event::TopMeasured);
    if (bottomRequested) transit(Event::BottomMeasured);
    if (width != m_layoutWidth) {
        // Heights belong to one width, so both edges go stale. The first width is measured without
        // delay, later ones only after a pause, as resizing can bring many in a row.
        transit(Event::WidthChanged);
        const bool firstLayout = m_layoutWidth == 0;
        m_layoutWidth = width;
        if (firstLayout)
            fixupLayout();
        else
            _fixUpLayoutWithDelay();
    }
    if (messageMode()) {
        if (topFixed() && bottomFixed()) {
            _tryExitFromMessageMode();
        } else {
            requestLayoutFixUp();
            setupUpdate();
        }
    } else if (!wasDone && topFixed() && bottomFixed() && m_scroll) {
        m_scroll->notifyListeners();
    }
}

// --- Layout fix-up and message mode --------------------------------------------------------------

void MsgHistoryModel::requestLayoutFixUp()
{
    transit(Event::RequestFixUp);
}

void MsgHistoryModel::fixupLayout(bool immediate, bool forceAll)
{
    if (forceAll) transit(Event::ForceFixUp);
    requestLayoutFixUp();
    const auto nothingToMeasure = [this] { return !topFixRequested() && !bottomFixRequested() && m_layoutWidth != 0; };
    if (nothingToMeasure()) return;
    if (immediate) {
        transit(Event::EnterMessageMode);
        // Layouts place the anchor at its stored offset plus S, so jumping to 0 keeps it where it
        // was in the viewport.
        jumpTo(0);
        update();
        return;
    }
    later(0, [this, nothingToMeasure] {
        if (nothingToMeasure()) return;
        transit(Event::EnterMessageMode);
        jumpTo(0);
        setupUpdate();
    });
}

void MsgHistoryModel::setupUpdate()
{
    if (!startTimer(UpdateTimer)) return;
    later(30, [this] {
        endTimer(UpdateTimer);
        update();
    });
}

void MsgHistoryModel::_fixUpLayoutWithDelay()
{
    // Every width change refills the countdown of 500 ms ticks: a single change at 0 leads to a
    // fix-up at 1000, another at 700 postpones it to 1500.
    m_fixupCountdown = 2;
    if (!startTimer(FixupTimer)) return;
    _setupFixupTimer();
}

void MsgHistoryModel::_setupFixupTimer()
{
    later(500, [this] {
        --m_fixupCountdown;
        if (m_fixupCountdown > 0) {
            _setupFixupTimer();
            return;
        }
        endTimer(FixupTimer);
        fixupLayout();
    });
}

void MsgHistoryModel::_tryExitFromMessageMode()
{
    // ScheduleExit is refused while an exit is pending, so only one callback waits.
    if (!m_scroll || !transit(Event::ScheduleExit)) return;
    later(10, [this] {
        // ExitFired restores Measure, so giving up here leaves the next layout free to schedule a
        // new exit.
        if (!transit(Event::ExitFired) || !topFixed() || !bottomFixed() || !m_scroll) return;
        if (m_scroll->hasPosition() && m_scroll->hasViewportDimension()) {
            m_log.logDebug("Message history exit from message mode");
            transit(Event::LeaveMessageMode);
            // An anchor stored by its top edge becomes a bottom-edge one now that its height is
            // known: 300 with a height of 80 gives 220.
            if (m_state.anchorAtTop && m_firstVisibleIdx >= 0 && m_firstVisibleIdx < static_cast<int>(m_items.size()))
                m_firstVisibleOffset -= m_items[m_firstVisibleIdx]->measuredHeight;
            transit(Event::AnchorByBottom);
            const double offset = anchorScrollOffset();
            jumpTo(offset);
            onMessageModeExited(offset);
            setupUpdate();
        } else {
            m_log.logDebug("Message history dimension not ready for exit from message mode");
            _tryExitFromMessageMode();
        }
    });
}

void MsgHistoryModel::fixupLayoutWhenScrollFinished()
{
    if (m_settleTimer) return;
    m_settleOffset = scrollOffset();
    TKD::Lifetime::Token alive = m_lifetime.token();
    m_settleTimer = m_scheduler.every(100, [this, alive] {
        if (alive.expired()) return;
        // An animation that has not moved the offset yet has not finished either.
        const double now = scrollOffset();
        // Settled means two equal readings 100 ms apart with no animation running.
        if (now != m_settleOffset || (m_scroll && m_scroll->isAnimating())) {
            m_settleOffset = now;
            return;
        }
        // The anchor the fix-up returns to was reported at the last layout's offset: it moves
        // with the scroll since then.
        if (m_laidOutOffset) m_firstVisibleOffset -= now - *m_laidOutOffset;
        fixupLayout(true, false);
        if (m_settleTimer) m_scheduler.cancel(*m_settleTimer);
        m_settleTimer.reset();
    });
}

void MsgHistoryModel::dispose()
{
    // Callbacks still pending can run while the object lives; with these two cleared, their jumps
    // and updates do nothing.
    m_scroll = nullptr;
    m_onUpdate = nullptr;
    if (m_settleTimer) m_scheduler.cancel(*m_settleTimer);
    m_settleTimer.reset();
    for (auto& item : m_items) dropItem(item);
}

} // namespace Tallik::Chat::History
