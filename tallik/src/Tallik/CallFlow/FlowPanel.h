#pragma once
// Tallik::CallFlow::FlowPanel: the call-flow editor inside a flow's management page: the welcome
// prompt card and one menu panel per menu, "main" first. It keeps no copy: each build reads the
// store; a flow that cannot be read shows nothing. A redraw (refresh) brings a panel up to date in
// place: the welcome card and each menu panel that shows the same as before stay, with a hover, a
// press, a fold or a playing preview in them.
#include "Tallik/CallFlow/FlowPanelNavigator.h"

#include <QWidget>

#include <cstdint>

namespace TKD {
class UiContext;
}

namespace Tallik::CallFlow {

class FlowPanel {
public:
    static QWidget* build(TKD::UiContext& ctx, int64_t flowId, const FlowPanelNavigator& navigator,
                          QWidget* parent = nullptr);
    // Redraws a panel that build made from the store's current record; false when it has to be
    // made anew (the flow cannot be read, or the panel showed none).
    static bool refresh(TKD::UiContext& ctx, QWidget* panel, int64_t flowId, const FlowPanelNavigator& navigator);
    // Opens the welcome prompt's editor; the prompt is stored on apply.
    static void editWelcome(TKD::UiContext& ctx, int64_t flowId, const FlowPanelNavigator& navigator);
};

} // namespace Tallik::CallFlow
