#pragma once
// Tallik::Conf::ConfVideoView: the conference window's handle on one native video view of a call
// session: made for the session once it is ready, refreshed on every video tick, read for its
// slots, its screen-share slot and the visible part of the shared screen. Nil until create and
// after destroy; a nil view answers empty values. VideoSlotInfo is one slot's record. GUI thread.
#include "tkd_api.h"

#include <QRectF>

#include <cstdint>
#include <optional>
#include <vector>

namespace TKD {
class UiContext;
}

namespace Tallik::Conf {

struct VideoSlotInfo {
    int64_t textureId = 0;
    uint32_t callId = 0;
    uint32_t width = 0;
    uint32_t height = 0;

    static VideoSlotInfo create(const tkd_cvv_SlotInfo& native)
    {
        return {native.textureId, native.callId, native.width, native.height};
    }
    bool operator==(const VideoSlotInfo&) const = default;
};

class ConfVideoView {
public:
    explicit ConfVideoView(TKD::UiContext& ctx) : m_ctx(ctx) {}
    ConfVideoView(const ConfVideoView&) = delete;
    ConfVideoView& operator=(const ConfVideoView&) = delete;

    // A second create without destroy is refused with a panic line.
    void create(tkd_csb* session);
    void destroy();
    bool isCreated() const { return m_handle != nullptr; }
    tkd_cvv* handle() const { return m_handle; }
    // True when the native view changed since the last refresh.
    bool refresh();
    int32_t slotsCount() const;
    std::vector<VideoSlotInfo> slotsInfo() const;
    std::optional<VideoSlotInfo> asSlotInfo() const;
    VideoSlotInfo ssSlotInfo() const;
    // left = x, top = y, right = x + width, bottom = y + height.
    QRectF ssVisibleRect() const;

private:
    TKD::UiContext& m_ctx;
    tkd_cvv* m_handle = nullptr;
};

} // namespace Tallik::Conf
