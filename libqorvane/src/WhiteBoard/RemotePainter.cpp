/*
 * Records the participant's strokes, arrow placements and requests in one history and feeds them
 * to the presenter from a cursor, m_nextToSend. User actions append an item, queue it and raise
 * the change counter; writeNextItem then sends from the cursor and notes the progress in
 * m_sentState. hostStateCommitted brings back the presenter's progress as m_hostState, finishes a
 * waiting undo or clear and redraws the overlay without what is committed. Item ids come from one
 * rising counter and items are appended at once, so the history is ordered by id, which resending
 * and redrawing rely on.
 */
#include "WhiteBoard/RemotePainter.h"

#include "Log/Log.h"
#include "WhiteBoard/SimpleItems.h"

namespace WhiteBoard {

namespace {

using Lock = std::lock_guard<std::mutex>;

} // namespace

RemotePainter::RemotePainter(uint32_t painterId, uint32_t userId, int32_t width, int32_t height, uint32_t background)
    : Painter(painterId, userId, width, height, background, false)
{}

RemotePainter::~RemotePainter() = default;

// A cursor already set is left alone: the earlier item goes first, and the cursor reaches the new
// one by moving forward.
void RemotePainter::queue(size_t index)
{
    if (m_nextToSend == SIZE_MAX) m_nextToSend = index;
}

size_t RemotePainter::currentIndex() const noexcept
{
    const auto& items = m_history.all();
    for (size_t i = items.size(); i-- > 0;)
        if (items[i].get() == m_current.get()) return i;
    return SIZE_MAX;
}

void RemotePainter::queueCurrentItem()
{
    if (m_current) queue(currentIndex());
}

// m_myArrowShown is set only while m_myArrow exists, so testing the flag is enough here and in
// dropArrow. Code that gives up the arrow must reset the flag too.
void RemotePainter::liftArrow()
{
    if (m_myArrowShown) m_myArrow->erase(m_picture);
}

void RemotePainter::liftArrows(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    if (m_myArrowShown && m_myArrow->drawn() && m_myArrow->overlaps(x0, y0, x1, y1)) m_myArrow->erase(m_picture);
}

void RemotePainter::dropArrow()
{
    if (m_myArrowShown) m_myArrow->redraw(m_picture);
}

// Removing an item shifts those behind it, so the cursor has to follow: at 4, with item 2 removed,
// it becomes 3 and still names the same item. If the item at the cursor goes, the cursor names its
// successor, or nothing at the end.
void RemotePainter::removeItem(const Item* item)
{
    const auto& items = m_history.all();
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].get() != item) continue;
        m_history.remove(item);
        if (m_nextToSend != SIZE_MAX && m_nextToSend > i) --m_nextToSend;
        if (m_nextToSend != SIZE_MAX && m_nextToSend >= items.size()) m_nextToSend = SIZE_MAX;
        return;
    }
}

void RemotePainter::beginStroke(int32_t x, int32_t y, uint32_t colour)
{
    Lock lock(m_picture.lock);
    auto path = RefObj::Ptr<Path>::adopt(new Path(++m_itemCounter, m_userId, x, y, colour, 0));
    // State {0, 0} lies before the first id, which is 1, so the whole stroke is drawn: for now a
    // dot.
    path->draw(*this, {0, 0});
    // Drawing may have lifted the arrow, so it goes back on top of the stroke.
    dropArrow();
    // The append must come before queueCurrentItem, which looks the item up in the history.
    m_history.append(path);
    m_current = path;
    queueCurrentItem();
    // The next extendStroke measures its delta from here.
    m_penX = x;
    m_penY = y;
    ++*m_changeCount;
}

void RemotePainter::extendStroke(int32_t x, int32_t y)
{
    Lock lock(m_picture.lock);
    // After an undo or clear the current item is that request, and after its commit there is none;
    // neither can take points.
    if (!m_current || m_current->type != Item::PathType) return;
    const bool added = m_current->addPoint(m_penX, m_penY, x, y, this);
    dropArrow();
    // A full stroke refuses the point, so the pen stays put and nothing is queued.
    if (!added) return;
    m_penX = x;
    m_penY = y;
    // The stroke may have been sent already; queuing it again sends the added points.
    queueCurrentItem();
    ++*m_changeCount;
}

bool RemotePainter::undo()
{
    Lock lock(m_picture.lock);
    if (m_pendingRequest != 0) {
        LOG_FLT("WB: undo with pending item %u", m_current ? m_current->id : 0);
        return false;
    }
    if (m_history.empty()) {
        LOG_DBG("WhiteBoard::RemotePainter undo on empty history");
        return false;
    }
    // The newest item is what gets undone. It stays in the history until the presenter commits the
    // request, so the overlay does not change yet.
    const Item& last = *m_history.all().back();
    LOG_DBG("WhiteBoard::RemotePainter generate undo request for item %u.%u as removed ...", last.id, last.version);
    m_pendingRequest = 1;
    auto undo = RefObj::Ptr<UndoItem>::adopt(new UndoItem(++m_itemCounter, m_userId, last.id, last.version));
    m_history.append(undo);
    m_current = undo;
    queueCurrentItem();
    ++*m_changeCount;
    return true;
}

bool RemotePainter::clearMy()
{
    Lock lock(m_picture.lock);
    if (m_pendingRequest != 0) return false;
    // Without an arrow, an empty history or one that already ends in a clear leaves nothing to do.
    if (!m_myArrow && (m_history.empty() || m_history.all().back()->type == Item::ClearType)) return false;
    auto clear = RefObj::Ptr<Clear>::adopt(new Clear(++m_itemCounter, m_userId));
    // The arrow moves into the clear item, so that undoing the clear can hand it back in
    // undoArrow.
    if (m_myArrow) {
        liftArrow();
        m_myArrowShown = false;
        clear->arrows.push_back(std::move(m_myArrow));
    }
    LOG_DBG("Generate clear request as item %u.%u ...", clear->id, clear->version);
    m_history.append(clear);
    m_current = clear;
    queueCurrentItem();
    m_pendingRequest = 3;
    ++*m_changeCount;
    return true;
}

bool RemotePainter::clearAll()
{
    LOG_PNC("WhiteBoard::RemotePainter::clearAll() - not supported");
    return false;
}

bool RemotePainter::dellAllArrows()
{
    LOG_PNC("WhiteBoard::RemotePainter::dellAllArrows() - not supported");
    return false;
}

void RemotePainter::moveMyArrow(int32_t x, int32_t y)
{
    Lock lock(m_picture.lock);
    if (!m_myArrow) m_myArrow = std::make_unique<Arrow>(m_userId);
    // The fresh id must be set before myArrowMoved, which gives it to the arrow item. It also
    // keeps the arrow on the overlay until a commit reaches that id.
    m_myArrow->itemId = ++m_itemCounter;
    liftArrow();
    m_myArrow->draw(m_picture, x, y, m_arrowColour);
    m_myArrowShown = true;
    myArrowMoved();
    ++*m_changeCount;
}

void RemotePainter::myArrowMoved()
{
    // An earlier placement that has not been sent yet is dropped here and never goes out.
    if (m_myArrowItem) removeItem(m_myArrowItem.get());
    m_myArrowItem = RefObj::Ptr<ArrowItem>::adopt(new ArrowItem(m_myArrow->itemId, m_userId));
    m_myArrowItem->x = m_myArrow->centreX();
    m_myArrowItem->y = m_myArrow->centreY();
    m_myArrowItem->colour = m_arrowColour;
    m_history.append(m_myArrowItem);
    queue(m_history.size() - 1);
    // A new placement overrides a removal on record. Taking the request out after queuing is fine
    // because removeItem moves the cursor along: request at 5 and arrow at 6 with the cursor on 6
    // ends with both arrow and cursor at 5.
    if (m_removeArrowRequest) {
        removeItem(m_removeArrowRequest.get());
        m_removeArrowRequest = nullptr;
    }
}

bool RemotePainter::dellMyArrow()
{
    Lock lock(m_picture.lock);
    if (!m_myArrow) {
        LOG_FLT("WhiteBoard::RemotePainter::dellMyArrow() arrow not found");
        return false;
    }
    if (m_removeArrowRequest) {
        LOG_PNC("WhiteBoard::RemotePainter::dellMyArrow() del arrow request already present");
        return false;
    }
    // The request gets no position or colour; undoArrow reads an arrow item with colour 0 as a
    // removal.
    m_removeArrowRequest = RefObj::Ptr<ArrowItem>::adopt(new ArrowItem(++m_itemCounter, m_userId));
    m_history.append(m_removeArrowRequest);
    queue(m_history.size() - 1);
    // The arrow leaves the overlay at once, without waiting for the presenter. m_myArrowItem is
    // kept, since undoing the removal rebuilds the arrow from it.
    liftArrow();
    m_myArrowShown = false;
    m_myArrow.reset();
    ++*m_changeCount;
    return true;
}

bool RemotePainter::hasMyArrow()
{
    Lock lock(m_picture.lock);
    return m_myArrow != nullptr;
}

// Called while the undone item is still in the history; the caller removes it afterwards. Items
// other than clears and arrows change nothing here.
void RemotePainter::undoArrow(Item& undone)
{
    if (undone.type == Item::ClearType) {
        auto& clear = static_cast<Clear&>(undone);
        // An arrow placed since the clear wins; the cleared one returns only to an empty slot.
        if (!m_myArrow && !clear.arrows.empty()) m_myArrow = std::move(clear.arrows.front());
        return;
    }
    if (undone.type != Item::Arrow) return;
    const auto& arrow = static_cast<const ArrowItem&>(undone);
    // A colour means a placement is undone: the arrow and its item are both given up, so a later
    // undo cannot bring this placement back.
    if (arrow.colour != 0) {
        liftArrow();
        m_myArrowShown = false;
        m_myArrow.reset();
        m_myArrowItem = nullptr;
        return;
    }
    if (m_myArrow) {
        LOG_PNC("WhiteBoard::RemotePainter UNDO for remove arrow request, but my arrow is exists");
    } else if (!m_myArrowItem) {
        LOG_PNC("WhiteBoard::RemotePainter UNDO for remove arrow request, but arrow item not found in history");
    } else {
        // The presenter shows it again; the overlay only needs its place.
        m_myArrow = std::make_unique<Arrow>(m_userId);
        m_myArrow->itemId = m_myArrowItem->id;
        m_myArrow->draw(m_picture, m_myArrowItem->x, m_myArrowItem->y, m_myArrowItem->colour);
        m_myArrow->erase(m_picture);
    }
    // Forgetting the undone request lets dellMyArrow be used again.
    if (m_removeArrowRequest.get() == &undone) m_removeArrowRequest = nullptr;
}

// Records from others are logged and dropped; a participant applies none.
void RemotePainter::onRemoteData(uint32_t userId, const uint8_t* data, size_t size)
{
    LOG_PNC("RemotePainter::onRemoteData(%u, %p, %u)", userId, static_cast<const void*>(data),
            static_cast<uint32_t>(size));
}

bool RemotePainter::writeNextItem(ItemWriter& writer)
{
    Lock lock(m_picture.lock);
    const auto& items = m_history.all();
    bool written = false;
    // Items the writer has nothing to write for are passed over, so one call sends at most one
    // record. A cursor of SIZE_MAX skips the loop.
    for (; !written && m_nextToSend < items.size(); ++m_nextToSend) {
        const Item& item = *items[m_nextToSend];
        if (!writer.write(item, m_sentState)) continue;
        // The next write is measured against this state: a stroke sent up to point 3 goes on with
        // point 3.
        m_sentState = {item.id, item.version};
        LOG_DG2("Send draw state %u.%u to host", item.id, item.version);
        written = true;
    }
    // At the end the item being completed is looked at again: it may still grow.
    if (m_nextToSend >= items.size()) m_nextToSend = currentIndex();
    return written;
}

// When the presenter becomes ready with a state other than the one last sent, sending goes back to
// what it really holds.
void RemotePainter::setHostReady(bool ready)
{
    Lock lock(m_picture.lock);
    m_hostReady = ready;
    LOG_DBG("WhiteBoard::RemotePainter set host ready to %s (Host State: %u.%u, flush state %u.%u)",
            ready ? "YES" : "NO", m_hostState.id, m_hostState.version, m_sentState.id, m_sentState.version);
    if (!ready || m_hostState == m_sentState) return;
    m_sentState = m_hostState;
    const auto& items = m_history.all();
    m_nextToSend = SIZE_MAX;
    for (size_t i = 0; i < items.size() && m_nextToSend == SIZE_MAX; ++i)
        if (items[i]->id >= m_hostState.id) m_nextToSend = i;
    LOG_DBG("WhiteBoard:: select %p as FPI",
            m_nextToSend == SIZE_MAX ? nullptr : static_cast<void*>(items[m_nextToSend].get()));
}

bool RemotePainter::hostReady()
{
    Lock lock(m_picture.lock);
    return m_hostReady;
}

void RemotePainter::resize(int32_t width, int32_t height)
{
    Lock lock(m_picture.lock);
    if (width == m_picture.width() && height == m_picture.height()) {
        LOG_EVT("WhiteBoard::Painter[%p]::resize(%i, %i) image size unchanged", static_cast<void*>(this), width,
                height);
        return;
    }
    // The arrow comes off while the picture still has its old size; redraw puts it back on the new
    // one.
    liftArrow();
    m_picture.resize(width, height, m_picture.background());
    redraw();
    ++*m_changeCount;
}

// Takes over the presenter's progress. A waiting undo or clear ends when the committed id is that
// of the request; in any case the overlay is redrawn from the new state.
void RemotePainter::hostStateCommitted(const State& state)
{
    Lock lock(m_picture.lock);
    m_hostState = state;
    LOG_DBG("Host state commited to %u.%u", state.id, state.version);
    if (m_pendingRequest == 1 && m_current && m_current->id == state.id) {
        // The undo and the item it undid leave the history.
        const auto& items = m_history.all();
        if (items.empty()) {
            // Mismatches from here on are logged and leave the rest of the history as it is; the
            // request still ends below, so new ones are possible.
            LOG_PNC("WhiteBoard::RemotePainter fail commit undo, history is empty !");
        } else if (items.back().get() != m_current.get()) {
            LOG_PNC("WhiteBoard::RemotePainter fail commit undo, last history item is %u, current is %u",
                    items.back()->id, m_current->id);
        } else {
            // The undo goes with its item: read what it undid first.
            const uint32_t undoneId = static_cast<const UndoItem&>(*m_current).undoneId;
            removeItem(m_current.get());
            if (items.empty()) {
                LOG_PNC("WhiteBoard::RemotePainter fail commit undo, history is empty before undo!");
            } else if (items.back()->id == undoneId) {
                // This reference keeps the item alive through undoArrow, the log line and its
                // removal from the history.
                RefObj::Ptr<Item> undone = items.back();
                undoArrow(*undone);
                LOG_DBG("Remove last item %u.%u from history ...", undone->id, undone->version);
                removeItem(undone.get());
            } else {
                LOG_PNC("WhiteBoard::RemotePainter try undo item %u but have %u", undoneId, items.back()->id);
            }
        }
        // With no current item, extendStroke does nothing and writeNextItem has nothing to return
        // to.
        m_current = nullptr;
        m_pendingRequest = 0;
        if (m_nextToSend != SIZE_MAX && m_nextToSend >= m_history.size()) m_nextToSend = SIZE_MAX;
    } else if (m_pendingRequest == 3 && m_current && m_current->id == state.id) {
        LOG_DBG("WhiteBoard::RemotePainter clear item %u was commited by host", state.id);
        m_pendingRequest = 0;
        m_current = nullptr;
    }
    // The presenter's picture shows the arrow from here on.
    if (m_myArrowShown && m_myArrow->itemId <= state.id) {
        m_myArrow->erase(m_picture);
        m_myArrowShown = false;
    }
    redraw();
    ++*m_changeCount;
}

void RemotePainter::redraw()
{
    liftArrow();
    m_picture.clear();
    // Strokes draw just what lies past the host state: at 5.3, stroke 4 is skipped, stroke 5
    // starts with point 3 and stroke 6 is drawn whole. The arrow goes back last, above them.
    for (const auto& item : m_history.visible()) item->draw(*this, m_hostState);
    dropArrow();
}

} // namespace WhiteBoard
