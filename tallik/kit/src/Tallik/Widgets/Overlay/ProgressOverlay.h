#pragma once
// Tallik::Widgets::ProgressOverlay: a busy view: the child under a white veil at 65 % with a
// spinner (stroke 2, accent) centred; the veil takes the pointer input meant for the child.
#include "Tallik/Widgets/Overlay/Veil.h"

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {

class ProgressOverlay : public Veil {
public:
    ProgressOverlay(TKD::UiContext& ctx, QWidget* child, int spinnerSize);

    // The child itself unless busy, else the child under a 100 px spinner.
    static QWidget* optimized(TKD::UiContext& ctx, QWidget* child, bool busy);
};

} // namespace Tallik::Widgets
