#pragma once
// TKL::Ivr::TSRVisualIvrSetPayment: sends the payer's amount and comment to the payment step of a
// running call's visual call flow; result: true once the service accepted it ("retcode" 0 or
// none). The amount travels in cents up to the body, where it becomes the text of the currency
// units (2500 → "25.0", 1999 → "19.99"). Made with std::make_shared.
#include "TKL/Ivr/TSRVisualIvrRequest.h"

namespace TKL::Ivr {

class TSRVisualIvrSetPayment : public TSRVisualIvrRequest {
public:
    // POST {"serial", "type": "data", "data": {"amount": the text of cents ÷ 100, "payer_description"}}.
    TSRVisualIvrSetPayment(TKD::UiContext& ctx, TokenSource accessTokenSource, double amountCents,
                           const QString& baseUrl, const QString& callId, const QString& payerDescription,
                           const QString& serial);
    QString className() const override { return "TSRVisualIvrSetPayment"; }

    std::optional<TSRError> parseResponse(const QString& text, const QByteArray& bytes) override;

    // cents ÷ 100 in its shortest form with at least one decimal (1250 → "12.5", 1200 → "12.0",
    // 1250.5 → "12.505", -5 → "-0.05").
    static QString amountText(double amountCents);
};

} // namespace TKL::Ivr
