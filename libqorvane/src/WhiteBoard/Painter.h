#pragma once
// WhiteBoard::Painter: one whiteboard picture and the items drawn on it: the picture with its
// lock, the drawing tools, the change counter the streams compare with their last flush, the item
// counter, the arrow colour and the application's draw-info request. The presenter's LocalPainter
// and a participant's RemotePainter derive from it. Every operation takes the picture's lock.
#include "WhiteBoard/DrawInfoRequest.h"
#include "WhiteBoard/Graphics.h"
#include "WhiteBoard/Image.h"
#include "WhiteBoard/Item.h"
#include "WhiteBoard/ItemWriter.h"
#include "RefObj.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace WhiteBoard {

class Painter : public RefObj {
public:
    static constexpr uint32_t kArrowColour = 0xFF000080u;
    // pendingRequest: what the current item is.
    enum Request : uint32_t { NoRequest = 0, UndoRequest = 1, NewItem = 2, ClearRequest = 3 };

    ~Painter() override;

protected:
    // The item being completed goes out (remote) or into the own history (local).
    virtual void queueCurrentItem() = 0;
    // The own arrow was placed anew: its arrow item is renewed.
    virtual void myArrowMoved() = 0;

public:
    // Writes the next record for the presenter; false when nothing is left to send.
    virtual bool writeNextItem(ItemWriter& writer) = 0;
    // One item record of another user.
    virtual void onRemoteData(uint32_t userId, const uint8_t* data, size_t size) = 0;
    virtual bool undo() = 0;
    virtual bool clearMy() = 0;
    virtual bool clearAll() = 0;
    virtual bool dellMyArrow() = 0;
    virtual bool dellAllArrows() = 0;
    // Something is about to be drawn into the box (edges included): the arrows from the newest
    // down to the oldest drawn one that overlaps it are erased; the painter draws them again after
    // the item, so strokes lie beneath the arrows. Under the picture's lock.
    virtual void liftArrows(int32_t x0, int32_t y0, int32_t x1, int32_t y1) = 0;

    uint32_t arrowColour();
    void setArrowColour(uint32_t colour);
    // The application asks what lies nearest to (x, y); the stream asks at its next flush.
    void requestDrawInfo(int32_t x, int32_t y);
    // The pending draw-info request, taken (false when there is none).
    bool takeDrawInfoRequest(int32_t& x, int32_t& y);

    Image& picture() noexcept { return m_picture; }
    // The drawing tools, used under the picture's lock.
    Graphics& graphics() noexcept { return m_graphics; }
    uint32_t painterId() const noexcept { return m_painterId; }
    bool isLocal() const noexcept { return m_isLocal; }
    uint32_t pendingRequest() const noexcept { return m_pendingRequest; }
    uint32_t changeCount() const noexcept { return m_changeCount->load(); }
    // The change counter itself, for a reader on another thread that may outlive the painter.
    std::shared_ptr<const std::atomic<uint32_t>> changes() const noexcept { return m_changeCount; }

protected:
    // The picture filled with background; a remote painter's eraser is its overlay's clear colour.
    Painter(uint32_t painterId, uint32_t userId, int32_t width, int32_t height, uint32_t background, bool isLocal);

    const uint32_t m_painterId, m_userId;
    Image m_picture;
    Graphics m_graphics;
    const bool m_isLocal;
    uint32_t m_pendingRequest = NoRequest;
    uint32_t m_arrowColour = kArrowColour;
    // The last number given to an own item (pre-incremented).
    uint32_t m_itemCounter = 0;
    std::shared_ptr<std::atomic<uint32_t>> m_changeCount = std::make_shared<std::atomic<uint32_t>>(0);
    // The item being completed, or the request waiting for the presenter's commit.
    RefObj::Ptr<Item> m_current;
    DrawInfoRequest m_drawInfo;
};

} // namespace WhiteBoard
