#pragma once
// Tallik::Conf::ConfPreview: the handle on one native camera preview of this window, made with
// tkd_vpc_create and destroyed with the screen that shows it; nil after destroy. GUI thread.
#include "Tallik/Conf/ConfVideoView.h"
#include "tkd_api.h"

#include <memory>

namespace TKD {
class UiContext;
}

namespace Tallik::Conf {

class ConfPreview {
public:
    ConfPreview(TKD::UiContext& ctx, tkd_vpc* handle) : m_ctx(ctx), m_handle(handle) {}
    ~ConfPreview() { destroy(); }
    ConfPreview(const ConfPreview&) = delete;
    ConfPreview& operator=(const ConfPreview&) = delete;

    // A new preview of the window's camera.
    static std::unique_ptr<ConfPreview> create(TKD::UiContext& ctx);
    tkd_vpc* handle() const { return m_handle; }
    // True when a new frame arrived.
    bool refresh();
    VideoSlotInfo info() const;
    void attachToCall(uint32_t callId);
    void destroy();

private:
    TKD::UiContext& m_ctx;
    tkd_vpc* m_handle;
};

} // namespace Tallik::Conf
