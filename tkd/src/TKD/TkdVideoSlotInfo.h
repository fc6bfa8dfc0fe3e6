#pragma once
// TKD::TkdVideoSlotInfo: one video slot as the UI draws it: the registered texture (0: none), the
// conference call id of whom it shows (the presenter for the screen share, 0 for a preview) and
// the picture's size.
#include "tkd_api.h"

#include <cstdint>

namespace TKD {

struct TkdVideoSlotInfo {
    int64_t textureId = 0;
    uint32_t callId = 0;
    int width = 0;
    int height = 0;

    static TkdVideoSlotInfo create(const tkd_cvv_SlotInfo& info)
    {
        return {info.textureId, info.callId, static_cast<int>(info.width), static_cast<int>(info.height)};
    }
    static TkdVideoSlotInfo dummy() { return {}; }
    bool operator==(const TkdVideoSlotInfo&) const = default;
};

} // namespace TKD
