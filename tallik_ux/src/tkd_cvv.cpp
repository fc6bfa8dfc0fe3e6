// Exports of the conference video views: a window's viewer, its slots, the screen-share slot,
// the shared screen's visible part and the remote cursor. Everything but tkd_cvv_nextCursorPos
// reads the snapshot the last tkd_cvv_refresh took. UI thread. A null handle or a slot out of
// range is logged and answered with the zero record.
#include "tkd_api.h"

#include "Log/Log.h"
#include "TKD/ExportGuard.h"
#include "TKD/Handle.h"
#include "TKD/UxVideoViewer.h"
#include "TKD/UxWindow.h"

#include <stdexcept>

using TKD::guarded;
using TKD::UxVideoViewer;
using TKD::UxWindow;

namespace {

UxVideoViewer& viewer(tkd_cvv* h)
{
    return TKD::objectOf<UxVideoViewer>(h, "video viewer");
}

} // namespace

tkd_cvv* tkd_cvv_create(tkd_window* window) noexcept
{
    return TKD::handleOf<tkd_cvv>(guarded<void*>(__func__, [&]() -> void* {
        UxWindow& w = TKD::objectOf<UxWindow>(window, "window");
        UxVideoViewer::Ptr v = w.createVideoViewer();
        if (!v) throw std::runtime_error("the window made no video viewer");
        v->start();
        return v.detach();
    }));
}

void tkd_cvv_destroy(tkd_cvv* h) noexcept
{
    guarded<void>(__func__, [&] {
        UxVideoViewer& v = viewer(h);
        v.stop();
        v.release();
    });
}

int32_t tkd_cvv_refresh(tkd_cvv* h) noexcept
{
    return guarded<int32_t>(__func__, [&] { return viewer(h).refresh() ? 1 : 0; });
}

int32_t tkd_cvv_slotsCount(tkd_cvv* h) noexcept
{
    return guarded<int32_t>(__func__, [&] { return static_cast<int32_t>(viewer(h).slots().count); });
}

tkd_cvv_SlotInfo tkd_cvv_slotsInfo(tkd_cvv* h, uint32_t slot) noexcept
{
    return guarded<tkd_cvv_SlotInfo>(__func__, [&] {
        UxVideoViewer& v = viewer(h);
        if (slot >= UxVideoViewer::kMaxSlots) {
            LOG_PNC("tkd_cvv_slotsInfo: slot %u out of range", slot);
            return tkd_cvv_SlotInfo{};
        }
        const TKE::UI::VideoSlot& s = v.slots().slots[slot];
        return tkd_cvv_SlotInfo{v.announcedSlotId(slot), s.callId, s.width, s.height, 0};
    });
}

tkd_cvv_SlotInfo tkd_cvv_ssSlotInfo(tkd_cvv* h) noexcept
{
    return guarded<tkd_cvv_SlotInfo>(__func__, [&] {
        UxVideoViewer& v = viewer(h);
        const auto& share = v.screenShare();
        return tkd_cvv_SlotInfo{v.announcedScreenShareId(), share.presenterId, share.width, share.height, 0};
    });
}

tkd_cvv_Rect tkd_cvv_ssVisibleRect(tkd_cvv* h) noexcept
{
    return guarded<tkd_cvv_Rect>(__func__, [&] {
        const auto& r = viewer(h).screenShare().visible;
        return tkd_cvv_Rect{r[0], r[1], r[2], r[3]};
    });
}

tkd_cvv_CursorShapeInfo tkd_cvv_cursorShapeInfo(tkd_cvv* h) noexcept
{
    return guarded<tkd_cvv_CursorShapeInfo>(__func__, [&] {
        const TKE::UI::CursorShape* shape = viewer(h).screenShare().cursorShape.get();
        if (!shape || shape->image().empty()) return tkd_cvv_CursorShapeInfo{};
        return tkd_cvv_CursorShapeInfo{shape->image().data(), shape->length(),
                                       static_cast<uint32_t>(shape->hotX()),
                                       static_cast<uint32_t>(shape->hotY()), 0};
    });
}

uint64_t tkd_cvv_nextCursorPos(tkd_cvv* h) noexcept
{
    return guarded<uint64_t>(__func__, [&] {
        const auto [x, y] = viewer(h).nextCursorPos();
        return uint64_t(uint32_t(x)) | (uint64_t(uint32_t(y)) << 32);
    });
}
