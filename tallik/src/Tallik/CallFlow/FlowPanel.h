#pragma once
// Tallik::CallFlow::FlowPanel: the call-flow editor inside a flow's management page: the welcome
// prompt card and one menu panel per menu, "main" first. It keeps no copy: each build reads the
// store; a flow that cannot be read shows nothing.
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
    // Opens the welcome prompt's editor; the prompt is stored on apply.
    static void editWelcome(TKD::UiContext& ctx, int64_t flowId, const FlowPanelNavigator& navigator);
};

} // namespace Tallik::CallFlow
