#pragma once
// Tallik::VisualIvr::IvrBackButton: "Back to previous menu" at the bottom of the visual IVR's
// menus and pages: sends the flow's back command with the latest response's serial; no action
// while its last back command still runs.
#include "Tallik/VisualIvr/IvrRequestSlot.h"

#include <QWidget>

namespace TKD {
class UiContext;
}

namespace Tallik::VisualIvr {

class IvrBackButton : public QWidget {
public:
    static constexpr const char* kText = "Back to previous menu";

    explicit IvrBackButton(TKD::UiContext& ctx, QWidget* parent = nullptr);

    void press();
    bool isBusy() const { return m_slot.isRunning(); }

private:
    TKD::UiContext& m_ctx;
    IvrRequestSlot m_slot;
};

} // namespace Tallik::VisualIvr
