#pragma once
// WhiteBoard::RemotePainter: a participant's whiteboard: keeps the participant's own items, hands
// them to the stream one record at a time, turns undo into a request that waits for the
// presenter's commit, and draws on its overlay only what the presenter has not taken over yet.
// Owned by the participant stream; every operation takes the picture's lock. The participant's
// pointer arrow is shown on the overlay until the presenter takes it over.
#include "WhiteBoard/Arrow.h"
#include "WhiteBoard/DrawInfoRequest.h"
#include "WhiteBoard/Graphics.h"
#include "WhiteBoard/Image.h"
#include "WhiteBoard/ItemWriter.h"
#include "WhiteBoard/Path.h"
#include "WhiteBoard/SimpleItems.h"

#include <atomic>
#include <cstdint>
#include <memory>

#include <vector>

namespace WhiteBoard {

class RemotePainter : public RefObj {
public:
    RemotePainter(uint32_t painterId, uint32_t userId, int32_t width, int32_t height, uint32_t background);
    ~RemotePainter() override;

    // The application's strokes: a new one at (x, y), then points that extend it.
    void beginStroke(int32_t x, int32_t y, uint32_t colour);
    void extendStroke(int32_t x, int32_t y);
    // An undo request for the last own item, pending until the presenter commits it.
    bool undo();
    // A clear request for the own items, pending until the presenter commits it; false when a
    // request waits or there is nothing to clear.
    bool clearMy();
    // Presenter-only operations: refused (false, nothing applied).
    bool clearAll();
    bool dellAllArrows();
    // The participant's arrow placed at (x, y) in the arrow colour; every placement is a new item
    // (the presenter takes a record of a known item id as a continuation), sent in place of the
    // earlier one.
    void moveMyArrow(int32_t x, int32_t y);
    // Asks the presenter to remove the own arrow; false without one or while a removal waits.
    bool dellMyArrow();
    uint32_t arrowColour();
    void setArrowColour(uint32_t colour);
    bool hasMyArrow();
    void onRemoteData(uint32_t userId, const uint8_t* data, size_t size);
    // Writes the next record for the presenter; false when nothing is left to send.
    bool writeNextItem(ItemWriter& writer);
    void setHostReady(bool ready);
    bool hostReady();
    // A new picture size: the overlay is made anew and everything not yet committed redrawn.
    void resize(int32_t width, int32_t height);
    // Asks the presenter what lies nearest to (x, y); the stream sends it at its next flush.
    void requestDrawInfo(int32_t x, int32_t y);
    // The pending draw-info request, taken (false when there is none).
    bool takeDrawInfoRequest(int32_t& x, int32_t& y);
    void hostStateCommitted(const State& state);

    Image& picture() noexcept { return m_picture; }
    uint32_t painterId() const noexcept { return m_painterId; }
    uint32_t changeCount() const noexcept { return m_changeCount->load(); }
    // The change counter itself, for a reader on another thread that may outlive the painter.
    std::shared_ptr<const std::atomic<uint32_t>> changes() const noexcept { return m_changeCount; }
    State hostState() const noexcept { return m_hostState; }
    State sentState() const noexcept { return m_sentState; }
    uint32_t pendingRequest() const noexcept { return m_pendingRequest; }
    size_t itemCount() const noexcept { return m_items.size(); }

    static constexpr uint32_t kArrowColour = 0xFF000080u;

private:
    void queue(size_t index);
    void redraw();
    // The renewed arrow item replaces the earlier one in the history.
    void myArrowMoved();
    // Takes item out of the history, keeping the next item to send.
    void removeItem(const Item* item);
    // What undoing the item undoneId does to the own arrow.
    void undoArrow(Item& undone);
    // Strokes lie beneath the arrow: it is taken off while they are drawn.
    void liftArrow();
    void dropArrow();

    uint32_t m_painterId, m_userId;
    Image m_picture;
    Graphics m_graphics;
    std::shared_ptr<std::atomic<uint32_t>> m_changeCount = std::make_shared<std::atomic<uint32_t>>(0);
    uint32_t m_itemCounter = 0;
    uint32_t m_pendingRequest = 0;
    std::vector<RefObj::Ptr<Item>> m_items; // the global history
    size_t m_nextToSend = SIZE_MAX;
    Item* m_current = nullptr;
    State m_sentState, m_hostState;
    bool m_hostReady = false;
    int32_t m_penX = 0, m_penY = 0;
    DrawInfoRequest m_drawInfo;
    std::unique_ptr<Arrow> m_myArrow;
    bool m_myArrowShown = false; // on the overlay: the presenter has not taken it over yet
    RefObj::Ptr<ArrowItem> m_myArrowItem, m_removeArrowRequest;
    uint32_t m_arrowColour = kArrowColour;
};

} // namespace WhiteBoard
