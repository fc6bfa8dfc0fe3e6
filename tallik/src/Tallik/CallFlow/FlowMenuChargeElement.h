#pragma once
// Tallik::CallFlow::FlowMenuChargeElement: the option editor's cards of a payment option: the
// amount (fixed, or the recommended amount of a range) with the description, opening the
// "Charge amount" page, and the welcome message. Amounts are integer cents throughout.
#include "TKL/Ivr/IvrExtension.h"
#include "TKL/Ivr/IvrPaymentData.h"
#include "Tallik/CallFlow/FlowPanelNavigator.h"

#include <functional>
#include <utility>

namespace TKD {
class UiContext;
}

namespace Tallik::CallFlow {

class FlowMenuChargeElement {
public:
    using OnChange = std::function<void(const TKL::Ivr::IvrExtension&)>;

    static QWidget* build(TKD::UiContext& ctx, const TKL::Ivr::IvrExtension& option,
                          const FlowPanelNavigator& navigator, OnChange onChange);
    // The payment page's data of an option, and the option with the page's result.
    static TKL::Ivr::IvrPaymentData paymentOf(const TKL::Ivr::IvrExtension& option);
    static TKL::Ivr::IvrExtension withPayment(TKL::Ivr::IvrExtension option, const TKL::Ivr::IvrPaymentData& data);
    // The amount line's bold lead ("Amount: ", "Recommended: " or none) and what follows it.
    static std::pair<QString, QString> amountParts(const TKL::Ivr::IvrExtension& option);
    // "Amount: $19.99", "Recommended: $5.00" or "Click to set the amount".
    static QString amountText(const TKL::Ivr::IvrExtension& option);
    // Pushes the "Charge amount" page for option; its result pops it and hands option with the
    // new amounts and description to onChange.
    static void chooseAmountDescription(TKD::UiContext& ctx, const TKL::Ivr::IvrExtension& option,
                                         const FlowPanelNavigator& navigator, OnChange onChange);
    // Pushes the message editor for option's welcome message; its result pops it and hands option
    // with the new message to onChange.
    static void chooseMessage(TKD::UiContext& ctx, const TKL::Ivr::IvrExtension& option,
                               const FlowPanelNavigator& navigator, OnChange onChange);
};

} // namespace Tallik::CallFlow
