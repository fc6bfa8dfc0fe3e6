#include "Tallik/CallFlow/FlowMenuChargeElement.h"

#include "TKL/Payment/PriceUtils.h"
#include "TKL/Utils/Money.h"
#include "Tallik/CallFlow/FlowAudioPromptPreview.h"
#include "Tallik/CallFlow/FlowMenuEnterMessage.h"
#include "Tallik/CallFlow/FlowMenuSetPayment.h"
#include "Tallik/CallFlow/FlowUi.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Text/LinesLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace Tallik::CallFlow {

namespace KitColors = Widgets::KitColors;
using TKL::Ivr::IvrExtension;
using TKL::Ivr::IvrPaymentData;
using TKL::Payment::PaymentData;

namespace {

// The donate fields hold cents as numbers; they are read as whole cents, rounded toward zero.
std::optional<int64_t> cents(const std::optional<double>& v)
{
    return v ? std::optional<int64_t>(static_cast<int64_t>(std::trunc(*v))) : std::nullopt;
}

std::optional<double> number(const std::optional<int64_t>& v)
{
    return v ? std::optional<double>(double(*v)) : std::nullopt;
}

} // namespace

IvrPaymentData FlowMenuChargeElement::paymentOf(const IvrExtension& o)
{
    PaymentData d;
    d.type = o.chargeAmount ? PaymentData::kFixed : PaymentData::kVariable;
    d.fixedAmount = o.chargeAmount;
    d.varMin = cents(o.donateMin);
    d.varMax = cents(o.donateMax);
    d.varRec = cents(o.donateOptimal);
    return {d, o.description};
}

IvrExtension FlowMenuChargeElement::withPayment(IvrExtension o, const IvrPaymentData& data)
{
    const PaymentData& d = data.paymentData;
    o.chargeAmount = d.type == PaymentData::kFixed && d.fixedAmount ? d.fixedAmount : std::nullopt;
    o.donateMin = number(d.varMin);
    o.donateMax = number(d.varMax);
    o.donateOptimal = number(d.varRec);
    o.description = data.description;
    return o;
}

std::pair<QString, QString> FlowMenuChargeElement::amountParts(const IvrExtension& o)
{
    if (o.chargeAmount)
        return {"Amount: ", TKL::Payment::PriceUtils::formatPrice(TKL::Utils::Money::dollarsOf(*o.chargeAmount))};
    if (!o.donateOptimal) return {QString(), "Click to set the amount"};
    return {"Recommended: ",
            TKL::Payment::PriceUtils::formatPrice(TKL::Utils::Money::dollarsOf(std::llround(*o.donateOptimal)))};
}

QString FlowMenuChargeElement::amountText(const IvrExtension& o)
{
    const auto [prefix, value] = amountParts(o);
    return prefix + value;
}

void FlowMenuChargeElement::chooseAmountDescription(TKD::UiContext& ctx, const IvrExtension& option,
                                                     const FlowPanelNavigator& navigator, OnChange onChange)
{
    navigator.pushView(std::make_shared<FlowMenuSetPayment>(
        ctx, paymentOf(option), [option, navigator, onChange](const IvrPaymentData& data) {
            navigator.popView();
            onChange(withPayment(option, data));
        }));
}

void FlowMenuChargeElement::chooseMessage(TKD::UiContext& ctx, const IvrExtension& option,
                                           const FlowPanelNavigator& navigator, OnChange onChange)
{
    navigator.pushView(std::make_shared<FlowMenuEnterMessage>(
        ctx,
        [option, navigator, onChange](const TKL::Ivr::IvrPrompt& p) {
            navigator.popView();
            IvrExtension next = option;
            next.message = p;
            onChange(next);
        },
        option.message, 2));
}

QWidget* FlowMenuChargeElement::build(TKD::UiContext& ctx, const IvrExtension& option,
                                      const FlowPanelNavigator& navigator, OnChange onChange)
{
    auto* box = FlowUi::vbox(30);
    auto* amount = FlowUi::vbox(10);
    // The bold "Amount: " or "Recommended: " and the price after it.
    const auto [prefix, value] = amountParts(option);
    auto* amountRow = new QWidget;
    auto* amountLine = new QHBoxLayout(amountRow);
    amountLine->setContentsMargins(0, 0, 0, 0);
    amountLine->setSpacing(0);
    if (!prefix.isEmpty()) {
        QWidget* lead = Widgets::KitLabel::make(prefix, Widgets::KitFont::bold(16), QColor::fromRgba(KitColors::darkText));
        lead->setObjectName("flow.charge.amountLead");
        amountLine->addWidget(lead);
    }
    auto* amountLabel = FlowUi::text(value, KitColors::darkText, 16);
    amountLabel->setObjectName("flow.charge.amountText");
    amountLine->addWidget(amountLabel, 1);
    amount->layout()->addWidget(FlowUi::chevronRow(ctx, amountRow));
    if (!option.description.isEmpty()) {
        auto* row = new QWidget;
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(0);
        QWidget* lead =
            Widgets::KitLabel::make("Description: ", Widgets::KitFont::bold(14), QColor::fromRgba(KitColors::darkText));
        lead->setObjectName("flow.charge.descriptionLead");
        h->addWidget(lead, 0, Qt::AlignVCenter);
        auto* text = new Widgets::LinesLabel(option.description, Widgets::KitFont::regular(14),
                                             QColor::fromRgba(KitColors::darkText), 1, Qt::AlignLeft);
        text->setObjectName("flow.charge.description");
        h->addWidget(text, 1, Qt::AlignVCenter);
        amount->layout()->addWidget(row);
    }
    QWidget* amountCard = FlowUi::card(
        amount, [&ctx, option, navigator, onChange] { chooseAmountDescription(ctx, option, navigator, onChange); });
    amountCard->setObjectName("flow.charge.amount");
    box->layout()->addWidget(amountCard);

    auto* message = FlowUi::vbox(10);
    message->layout()->addWidget(FlowUi::chevronRow(ctx,
                                                    FlowUi::text("Welcome message: ", KitColors::darkText, 16, true)));
    const QString shown = option.message.preferredText();
    if (FlowAudioPromptPreview::audioUrl(option.message).isEmpty()) {
        // An audio kind whose file is not there yet shows as text, like any other prompt.
        TKL::Ivr::IvrPrompt asText = option.message;
        asText.prefer = "text";
        asText.text = shown.isEmpty() ? QString("Enter your message") : shown;
        auto* text = FlowAudioPromptPreview::forPrompt(ctx, asText, shown.isEmpty() ? KitColors::grey
                                                                                     : KitColors::darkText);
        text->setObjectName("flow.charge.messageText");
        message->layout()->addWidget(text);
    } else {
        message->layout()->addWidget(FlowAudioPromptPreview::forPrompt(ctx, option.message, KitColors::darkText));
    }
    QWidget* messageCard = FlowUi::card(
        message, [&ctx, option, navigator, onChange] { chooseMessage(ctx, option, navigator, onChange); });
    messageCard->setObjectName("flow.charge.message");
    box->layout()->addWidget(messageCard);
    return box;
}

} // namespace Tallik::CallFlow
