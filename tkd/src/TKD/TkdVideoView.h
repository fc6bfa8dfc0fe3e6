#pragma once
// TKD::TkdVideoView: a conference window's handle on its native video viewer. The window makes it
// (create), hands it to its call session, refreshes it on each frame tick and reads the slots,
// the screen-share slot, the shared screen's visible rectangle and the remote cursor as of the
// last refresh; nextCursorPosition reads the live queue. Nil before create and after destroy,
// when the queries answer their defaults. Thread: its UI thread.
#include "TKD/TkdCursorInfo.h"
#include "TKD/TkdVideoSlotInfo.h"
#include "tkd_api.h"

#include <QPointF>
#include <QRectF>

#include <optional>
#include <vector>

namespace TKD {

class UiContext;

class TkdVideoView {
public:
    // The mark for "no cursor position": what the native queue answers when empty.
    static constexpr double kNoCursor = 1000000.0;
    // The presenter's hidden cursor as the native queue carries it.
    static constexpr int32_t kHiddenCursor = -1000000;

    explicit TkdVideoView(UiContext& ctx) : m_ctx(ctx) {}
    ~TkdVideoView();
    TkdVideoView(const TkdVideoView&) = delete;
    TkdVideoView& operator=(const TkdVideoView&) = delete;

    void create();
    bool refresh();
    void destroy();

    int slotsCount() const;
    std::vector<TkdVideoSlotInfo> slotsInfo() const;
    // The first slot; absent when nil or without slots.
    std::optional<TkdVideoSlotInfo> asSlotInfo() const;
    TkdVideoSlotInfo ssSlotInfo() const;
    QRectF ssVisibleRect() const;
    TkdCursorInfo ssCursor();
    // (kNoCursor, kNoCursor) when nil, when the queue is empty and for the hidden cursor.
    QPointF nextCursorPosition() const;
    static bool isNoCursor(const QPointF& p) { return p.x() == kNoCursor && p.y() == kNoCursor; }

    tkd_cvv* handle() const { return m_handle; }

private:
    UiContext& m_ctx;
    tkd_cvv* m_handle = nullptr;
    // The last shape's bytes and the info made of them: decoded once per shape.
    const uint8_t* m_cursorData = nullptr;
    uint32_t m_cursorSize = 0;
    TkdCursorInfo m_cursor;
};

} // namespace TKD
