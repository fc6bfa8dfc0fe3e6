#include "TKL/Ivr/TSRVisualIvrSetPayment.h"

namespace TKL::Ivr {

QString TSRVisualIvrSetPayment::amountText(int64_t amountCents)
{
    const bool negative = amountCents < 0;
    const uint64_t cents = negative ? uint64_t(0) - uint64_t(amountCents) : uint64_t(amountCents);
    QString text = QString::number(cents / 100) + '.';
    const uint64_t fraction = cents % 100;
    if (fraction % 10 == 0)
        text += QString::number(fraction / 10);
    else
        text += QString::number(fraction).rightJustified(2, '0');
    return negative ? '-' + text : text;
}

TSRVisualIvrSetPayment::TSRVisualIvrSetPayment(TKD::UiContext& ctx, TokenSource accessTokenSource, int64_t amountCents,
                                               const QString& baseUrl, const QString& callId,
                                               const QString& payerDescription, const QString& serial)
    : TSRVisualIvrRequest(ctx, std::move(accessTokenSource), baseUrl, callId,
                          // The number is read from the exact decimal text, so the body writes that text back.
                          TallikRest::Json{{"serial", serial.toStdString()},
                                           {"type", "data"},
                                           {"data",
                                            {{"amount", TallikRest::Json::parse(amountText(amountCents).toStdString())},
                                             {"payer_description", payerDescription.toStdString()}}}})
{}

std::optional<TSRError> TSRVisualIvrSetPayment::parseResponse(const QString& text, const QByteArray& bytes)
{
    // A refusal ("retcode" other than 0) is the family's service error, never a sent payment.
    if (auto failure = TallikWsServerRequest::parseResponse(text, bytes)) return failure;
    setResult(true);
    return std::nullopt;
}

} // namespace TKL::Ivr
