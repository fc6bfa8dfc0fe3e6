#pragma once
// TKD::TkdVideoPreview: the handle on one native camera preview (the video settings page, the
// participant lobby): the picture's slot after each refresh, attaching to a call, destroy. Nil
// after destroy, when the queries answer their defaults. Thread: its UI thread.
#include "TKD/TkdVideoSlotInfo.h"
#include "tkd_api.h"

#include <cstdint>
#include <memory>

namespace TKD {

class UiContext;

class TkdVideoPreview {
public:
    // A new native preview of the context's window.
    static std::unique_ptr<TkdVideoPreview> create(UiContext& ctx);
    TkdVideoPreview(UiContext& ctx, tkd_vpc* handle) : m_ctx(ctx), m_handle(handle) {}
    ~TkdVideoPreview() { destroy(); }
    TkdVideoPreview(const TkdVideoPreview&) = delete;
    TkdVideoPreview& operator=(const TkdVideoPreview&) = delete;

    bool refresh();
    TkdVideoSlotInfo info() const;
    void attachToCall(uint32_t callSessionNumber);
    void destroy();

    tkd_vpc* handle() const { return m_handle; }

private:
    UiContext& m_ctx;
    tkd_vpc* m_handle;
};

} // namespace TKD
