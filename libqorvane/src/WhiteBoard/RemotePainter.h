#pragma once
// WhiteBoard::RemotePainter: a participant's whiteboard: keeps the participant's own items, hands
// them to the stream one record at a time, turns undo into a request that waits for the
// presenter's commit, and draws on its overlay only what the presenter has not taken over yet.
// Owned by the participant stream; every operation takes the picture's lock. The participant's
// pointer arrow is shown on the overlay until the presenter takes it over.
#include "WhiteBoard/Arrow.h"
#include "WhiteBoard/GlobalHistory.h"
#include "WhiteBoard/Painter.h"
#include "WhiteBoard/Path.h"
#include "WhiteBoard/SimpleItems.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace WhiteBoard {

class RemotePainter : public Painter {
public:
    RemotePainter(uint32_t painterId, uint32_t userId, int32_t width, int32_t height, uint32_t background);
    ~RemotePainter() override;

    // The application's strokes: a new one at (x, y), then points that extend it.
    void beginStroke(int32_t x, int32_t y, uint32_t colour);
    void extendStroke(int32_t x, int32_t y);
    // An undo request for the last own item, pending until the presenter commits it.
    bool undo() override;
    // A clear request for the own items, pending until the presenter commits it; false when a
    // request waits or there is nothing to clear.
    bool clearMy() override;
    // Presenter-only operations: refused (false, nothing applied).
    bool clearAll() override;
    bool dellAllArrows() override;
    // The participant's arrow placed at (x, y) in the arrow colour; every placement is a new item
    // (the presenter takes a record of a known item id as a continuation), sent in place of the
    // earlier one.
    void moveMyArrow(int32_t x, int32_t y);
    // Asks the presenter to remove the own arrow; false without one or while a removal waits.
    bool dellMyArrow() override;
    bool hasMyArrow();
    void onRemoteData(uint32_t userId, const uint8_t* data, size_t size) override;
    // Writes the next record for the presenter; false when nothing is left to send.
    bool writeNextItem(ItemWriter& writer) override;
    void setHostReady(bool ready);
    bool hostReady();
    // A new picture size: the overlay is made anew and everything not yet committed redrawn.
    void resize(int32_t width, int32_t height);
    void hostStateCommitted(const State& state);

    State hostState() const noexcept { return m_hostState; }
    State sentState() const noexcept { return m_sentState; }
    size_t itemCount() const noexcept { return m_history.size(); }
    // Only the own arrow is shown on the overlay: it is the one lifted.
    void liftArrows(int32_t x0, int32_t y0, int32_t x1, int32_t y1) override;

protected:
    // The stroke being drawn goes out next unless an earlier item still waits.
    void queueCurrentItem() override;
    // The renewed arrow item replaces the earlier one in the history.
    void myArrowMoved() override;

private:
    void queue(size_t index);
    // Index of the current item in the history; SIZE_MAX when it is not there.
    size_t currentIndex() const noexcept;
    void redraw();
    // Takes item out of the history, keeping the next item to send.
    void removeItem(const Item* item);
    // What undoing the item undoneId does to the own arrow.
    void undoArrow(Item& undone);
    // Strokes lie beneath the arrow: it is taken off while they are drawn.
    void liftArrow();
    void dropArrow();

    GlobalHistory m_history;
    size_t m_nextToSend = SIZE_MAX; // index into m_history; SIZE_MAX for none
    State m_sentState, m_hostState;
    bool m_hostReady = false;
    int32_t m_penX = 0, m_penY = 0;
    std::unique_ptr<Arrow> m_myArrow;
    bool m_myArrowShown = false; // on the overlay: the presenter has not taken it over yet
    RefObj::Ptr<ArrowItem> m_myArrowItem, m_removeArrowRequest;
};

} // namespace WhiteBoard
