#pragma once
// WhiteBoard::RemotePainter: a participant's whiteboard: keeps the participant's own items, hands
// them to the stream one record at a time, turns undo into a request that waits for the
// presenter's commit, and draws on its overlay only what the presenter has not taken over yet.
// Owned by the participant stream; every operation takes the picture's lock. Arrows are not
// handled here yet.
#include "WhiteBoard/DrawInfoRequest.h"
#include "WhiteBoard/Graphics.h"
#include "WhiteBoard/Image.h"
#include "WhiteBoard/ItemWriter.h"
#include "WhiteBoard/Path.h"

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
    void onRemoteData(uint32_t userId, const uint8_t* data, size_t size);
    // Writes the next record for the presenter; false when nothing is left to send.
    bool writeNextItem(ItemWriter& writer);
    void setHostReady(bool ready);
    // Asks the presenter what lies nearest to (x, y); the stream sends it at its next flush.
    void requestDrawInfo(int32_t x, int32_t y);
    // The pending draw-info request, taken (false when there is none).
    bool takeDrawInfoRequest(int32_t& x, int32_t& y);
    void hostStateCommitted(const State& state);

    Image& picture() noexcept { return m_picture; }
    uint32_t painterId() const noexcept { return m_painterId; }
    uint32_t changeCount() const noexcept { return m_changeCount; }
    State hostState() const noexcept { return m_hostState; }
    State sentState() const noexcept { return m_sentState; }
    uint32_t pendingRequest() const noexcept { return m_pendingRequest; }
    size_t itemCount() const noexcept { return m_items.size(); }

private:
    void queue(size_t index);
    void redraw();

    uint32_t m_painterId, m_userId;
    Image m_picture;
    Graphics m_graphics;
    uint32_t m_changeCount = 0;
    uint32_t m_itemCounter = 0;
    uint32_t m_pendingRequest = 0;
    std::vector<RefObj::Ptr<Item>> m_items; // the global history
    size_t m_nextToSend = SIZE_MAX;
    Item* m_current = nullptr;
    State m_sentState, m_hostState;
    bool m_hostReady = false;
    int32_t m_penX = 0, m_penY = 0;
    DrawInfoRequest m_drawInfo;
};

} // namespace WhiteBoard
