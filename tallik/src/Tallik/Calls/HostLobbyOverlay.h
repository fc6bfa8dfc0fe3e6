#pragma once
// Tallik::Calls::HostLobbyOverlay: the host-lobby panel of the main window as an overlay item: a
// white panel 500 wide and at most 800 high, 80 from the top and 20 from the right and bottom of
// the window, holding HostLobbyWidget; Escape closes it. GUI thread only.
#include "Tallik/Widgets/Overlay/OverlayItem.h"

#include <functional>

namespace Tallik::Calls {

class HostLobbyOverlay : public Widgets::OverlayItem {
public:
    static constexpr int kWidth = 500;
    static constexpr int kMaxHeight = 800;

    HostLobbyOverlay(TKD::UiContext& ctx, int64_t id, std::function<void()> onDispose);
    // Pushes a new panel; returns its item id.
    static int64_t open(TKD::UiContext& ctx, std::function<void()> onClosed);

    void align(TKD::UiContext& ctx) override;
};

} // namespace Tallik::Calls
