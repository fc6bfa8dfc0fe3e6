#pragma once
// Tallik::CallFlow::FlowMenuGotoMenuElement: the option editor's card of an option's go-to target
// (a go-to option, or a payment's success handler): the caption and, when the target is found,
// "Menu: " or "Flow: " and its name in a chip. A tap opens "Choose destination" with the flows
// shown; its choice pops the chooser and goes to the change callback. Stateless: the editor
// builds it again after each change.
#include "TKL/Ivr/IvrWidget.h"
#include "Tallik/CallFlow/FlowMenuChooseGoToResult.h"
#include "Tallik/CallFlow/FlowNames.h"
#include "Tallik/CallFlow/FlowPanelNavigator.h"

#include <QString>

#include <functional>
#include <utility>

class QWidget;

namespace TKD {
class UiContext;
}

namespace Tallik::CallFlow {

class FlowMenuGotoMenuElement {
public:
    using OnChange = std::function<void(const FlowMenuChooseGoToResult&)>;

    static QWidget* build(TKD::UiContext& ctx, const TKL::Ivr::IvrExtension& option, const TKL::Ivr::IvrWidget& flow,
                          const QString& title, const FlowPanelNavigator& navigator, OnChange onChange);
    // The target option leads to: "Menu: " or "Flow: " and its name; an empty name for none.
    static std::pair<QString, QString> targetOf(const TKL::Ivr::IvrExtension& option, const TKL::Ivr::IvrWidget& flow,
                                                const FlowNames& names);
    // Pushes the chooser for flow with the flows shown; its result pops it, then goes to onChange.
    static void _chooseGotoMenu(TKD::UiContext& ctx, const TKL::Ivr::IvrWidget& flow,
                                const FlowPanelNavigator& navigator, OnChange onChange);
};

} // namespace Tallik::CallFlow
