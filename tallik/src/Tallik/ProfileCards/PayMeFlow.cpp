/*
 * Turns a pay-me card into a payment by asking for the status of the owner's account and choosing
 * the dialog in the callback. The callback works on ids and a copy of the card's value taken
 * beforehand, so it does not need the card any more.
 */
#include "Tallik/ProfileCards/PayMeFlow.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazState.h"
#include "Tallik/Contacts/SendMoney.h"
#include "Tallik/Utils/StripeStatusManager.h"
#include "Tallik/Widgets/Payment/PaymentNotPossibleDialog.h"

#include <QPointer>
#include <QWidget>

namespace Tallik::ProfileCards::PayMeFlow {

using TKL::Payment::PaymentData;

PaymentData toPaymentData(const UserGeneratedContentPayMeValue& v)
{
    PaymentData d;
    d.type = v.fixed.value_or(false) ? PaymentData::kFixed : PaymentData::kVariable;
    // All four amounts are filled whichever type is chosen, in hundredths. A card with fixed set
    // to true and no amounts gives kFixed with fixedAmount 100, which is 1.00.
    d.fixedAmount = v.fixedAmount.value_or(100);
    d.varMin = v.variableMin.value_or(500);
    d.varMax = v.variableMax.value_or(10000);
    d.varRec = v.variableRec.value_or(500);
    return d;
}

void pay(TKD::UiContext& ctx, const UserGeneratedContent& card, QWidget* view)
{
    if (card.kind() != UserGeneratedContent::Kind::payMe || !card.contact()) return;
    auto& state = TKD::Zaz::ZazState::of(ctx);
    const uint64_t payer = state.client() ? state.client()->myUID() : 0;
    const auto receiver = static_cast<int64_t>(card.contact()->userId());
    const UserGeneratedContentPayMeValue value = card.payMeValue();
    QPointer<QWidget> alive(view);
    Utils::StripeStatusManager::of(ctx).statusForSubId(
        receiver, true,
        [&ctx, alive, value, receiver, payer](const std::optional<Utils::StripeStatusManager::Status>& status) {
            // A status that could not be had is treated like an inactive account.
            if (!status || !status->active) {
                Widgets::PaymentNotPossibleDialog::show(ctx, [&ctx, receiver, payer] {
                    TKD::Zaz::ZazState::of(ctx).selectPrivateChat(
                        payer, static_cast<uint64_t>(receiver),
                        QString("Hello! You have problems with bank, I cannot send you money."));
                });
                return;
            }
            // The status arrives later, and the QPointer has become null if the view was destroyed
            // meanwhile.
            if (!alive) return;
            Contacts::SendMoney::show(ctx, value.description, value.label.value_or(QString()), toPaymentData(value),
                                      receiver, payer);
        },
        true);
}

} // namespace Tallik::ProfileCards::PayMeFlow
