#include "TKL/Ivr/TSRVisualIvrSetPayment.h"

#include <charconv>

namespace TKL::Ivr {

QString TSRVisualIvrSetPayment::amountText(double amountCents)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, amountCents / 100.0);
    QString text = QString::fromLatin1(buf, int(r.ptr - buf));
    if (!text.contains('.') && !text.contains('e') && !text.contains('n') && !text.contains('i')) text += ".0";
    return text;
}

TSRVisualIvrSetPayment::TSRVisualIvrSetPayment(TKD::UiContext& ctx, TokenSource accessTokenSource, double amountCents,
                                               const QString& baseUrl, const QString& callId,
                                               const QString& payerDescription, const QString& serial)
    : TSRVisualIvrRequest(ctx, std::move(accessTokenSource), baseUrl, callId,
                          TallikRest::Json{{"serial", serial.toStdString()},
                                           {"type", "data"},
                                           {"data",
                                            {{"amount", amountText(amountCents).toStdString()},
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
