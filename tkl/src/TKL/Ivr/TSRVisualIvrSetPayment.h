#pragma once
// TKL::Ivr::TSRVisualIvrSetPayment: sends the payer's amount and comment to the payment step of a
// running call's visual call flow; result: true once the service accepted it ("retcode" 0 or
// none). Made with std::make_shared.
#include "TKL/Ivr/TSRVisualIvrRequest.h"

namespace TKL::Ivr {

class TSRVisualIvrSetPayment : public TSRVisualIvrRequest {
public:
    // POST {"serial", "type": "data", "data": {"amount": cents ÷ 100 as text, "payer_description"}}.
    TSRVisualIvrSetPayment(TKD::UiContext& ctx, TokenSource accessTokenSource, double amountCents,
                           const QString& baseUrl, const QString& callId, const QString& payerDescription,
                           const QString& serial);
    QString className() const override { return "TSRVisualIvrSetPayment"; }

    std::optional<TSRError> parseResponse(const QString& text, const QByteArray& bytes) override;

    // The shortest decimal text of cents ÷ 100 with at least one decimal (1250 → "12.5", 1200 → "12.0").
    static QString amountText(double amountCents);
};

} // namespace TKL::Ivr
