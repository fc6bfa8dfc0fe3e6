/*
 * Shows where an option's redirect leads and lets the user pick another destination. build asks
 * targetOf for a label and a name, and its tap handler opens the chooser through _chooseGotoMenu.
 * The choice is passed on as a FlowMenuChooseGoToResult; the option is not changed here, so
 * applying it is up to onChange.
 */
#include "Tallik/CallFlow/FlowMenuGotoMenuElement.h"

#include "Tallik/CallFlow/FlowMenuChooseGoTo.h"
#include "Tallik/CallFlow/FlowMenuUtils.h"
#include "Tallik/CallFlow/FlowUi.h"
#include "Tallik/Widgets/Theme/KitColors.h"

#include <QHBoxLayout>
#include <QLabel>

namespace Tallik::CallFlow {

namespace KitColors = Widgets::KitColors;
using TKL::Ivr::IvrExtension;
using TKL::Ivr::IvrWidget;

// With both a menu key and a flow id set, the result is "Flow: " with the menu's name. With
// neither, both strings are empty.
std::pair<QString, QString> FlowMenuGotoMenuElement::targetOf(const IvrExtension& option, const IvrWidget& flow,
                                                              const FlowNames& names)
{
    // The name comes from the menu key first, then the flow id; the label follows the flow id.
    const QString label = option.redirectFlowId.isEmpty() ? "Menu: " : "Flow: ";
    // A key that matches no menu of the flow ends here with an empty name; the flow id is not
    // tried in its place.
    if (!option.redirectMenuKey.isEmpty()) {
        const auto* menu = FlowMenuUtils::getMenuForKey(flow, option.redirectMenuKey);
        return {label, menu ? menu->displayName : QString()};
    }
    if (!option.redirectFlowId.isEmpty()) {
        // The conversion returns 0 for text such as "abc", so only ok tells a bad id from a
        // number. subscriptionName is tested too, because calling an empty std::function throws.
        bool ok = false;
        const uint64_t id = option.redirectFlowId.toULongLong(&ok);
        return {label, ok && names.subscriptionName ? names.subscriptionName(id) : QString()};
    }
    return {};
}

void FlowMenuGotoMenuElement::_chooseGotoMenu(TKD::UiContext& ctx, const IvrWidget& flow,
                                              const FlowPanelNavigator& navigator, OnChange onChange)
{
    navigator.pushView(std::make_shared<FlowMenuChooseGoTo>(
        ctx, flow,
        [navigator, onChange](const FlowMenuChooseGoToResult& r) {
            // The pop releases this callback: what follows it is copied first.
            const FlowPanelNavigator nav = navigator;
            const OnChange done = onChange;
            const FlowMenuChooseGoToResult result = r;
            // The chooser is popped first, so onChange runs with the chooser already off the
            // navigator and is free to rebuild the editor.
            nav.popView();
            if (done) done(result);
        },
        true));
}

QWidget* FlowMenuGotoMenuElement::build(TKD::UiContext& ctx, const IvrExtension& option, const IvrWidget& flow,
                                        const QString& title, const FlowPanelNavigator& navigator, OnChange onChange)
{
    const auto [label, name] = targetOf(option, flow, FlowNames::forWindow(ctx));
    auto* box = FlowUi::vbox(10);
    box->layout()->addWidget(FlowUi::chevronRow(ctx, FlowUi::text(title, KitColors::darkText, 16, true)));
    // An unresolved target leaves just the caption, without a label that names nothing.
    if (!name.isEmpty()) {
        auto* row = new QWidget;
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(FlowUi::text(label, KitColors::grey, 14));
        auto* chip = static_cast<QLabel*>(FlowUi::text(name, KitColors::darkText, 14));
        chip->setObjectName("flow.goto.target");
        chip->setStyleSheet("background:" + KitColors::css(KitColors::lightGreyFill) +
                            "; border-radius: 6px; padding: 2px 8px;");
        h->addWidget(chip);
        // The stretch takes up the spare width, so the chip stays next to its label at its own
        // size.
        h->addStretch(1);
        box->layout()->addWidget(row);
    }
    // Flow, navigator and callback are copied into the handler, since the arguments may not last
    // until the tap.
    QWidget* card =
        FlowUi::card(box, [&ctx, flow, navigator, onChange] { _chooseGotoMenu(ctx, flow, navigator, onChange); });
    card->setObjectName("flow.goto.element");
    return card;
}

} // namespace Tallik::CallFlow
