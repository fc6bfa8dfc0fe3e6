#pragma once
// Tallik::VisualIvr::VisualIvrMainMenu: the menu of a flow step of type "ivr", on white: the
// written welcome prompt, one IvrOption per option (not "auto" or "fail_timeout_limit"), and the
// back button unless the menu is the flow's root.
#include "Tallik/VisualIvr/IvrStepView.h"

namespace TKD {
class UiContext;
}

namespace Tallik::VisualIvr {

class IvrOption;

class VisualIvrMainMenu : public IvrStepView {
public:
    VisualIvrMainMenu(TKD::UiContext& ctx, const TKL::Ivr::IvrResponse& response, QWidget* parent = nullptr);

    // Shows a response of its serial in place: its buttons, and their running commands, stay.
    void setResponse(const TKL::Ivr::IvrResponse& response) override;
    const QString& serial() const { return m_response.serial; }
    std::vector<IvrOption*> options() const;
    static bool isShownKey(const QString& key) { return key != "auto" && key != "fail_timeout_limit"; }

private:
    void build();

    TKD::UiContext& m_ctx;
    TKL::Ivr::IvrResponse m_response;
};

} // namespace Tallik::VisualIvr
