#pragma once
// Tallik::ProfileCards::PayMeFlow: paying the owner of a pay-me card: the owner's payment account
// is checked first (fresh, behind the progress dialog); an account that cannot take payments gets
// the payment-not-possible dialog, whose "Contact user" drafts a note in the private chat; an
// active one opens "Send money" with the card's amounts.
#include "TKL/Payment/PaymentData.h"
#include "Tallik/ProfileCards/UserGeneratedContent.h"

class QWidget;

namespace TKD {
class UiContext;
}

namespace Tallik::ProfileCards::PayMeFlow {

// Fixed when fixed is true, else variable; absent amounts 1.00, 5.00, 100.00 and 5.00.
TKL::Payment::PaymentData toPaymentData(const UserGeneratedContentPayMeValue& v);
// view: the card's view; no dialog opens once it is gone.
void pay(TKD::UiContext& ctx, const UserGeneratedContent& card, QWidget* view);

} // namespace Tallik::ProfileCards::PayMeFlow
