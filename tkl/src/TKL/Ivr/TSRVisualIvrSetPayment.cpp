/*
 * Turns an amount in cents into decimal text, posts it with the payer's comment as a "data" step,
 * and reports true only when the base class finds no failure in the answer.
 */
#include "TKL/Ivr/TSRVisualIvrSetPayment.h"

#include <charconv>

namespace TKL::Ivr {

QString TSRVisualIvrSetPayment::amountText(double amountCents)
{
    // Fixed notation writes out every digit, and the largest double has 309 of them before the
    // point.
    char buffer[400];
    // Without a precision, to_chars gives the shortest text that reads back as the same double,
    // with a point in any locale: 1999 / 100 gives "19.99".
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, amountCents / 100, std::chars_format::fixed);
    if (ec != std::errc()) return QStringLiteral("0.0");
    QString text = QString::fromLatin1(buffer, int(end - buffer));
    // Whole amounts come out without a point: 2500 gives "25", then "25.0".
    if (!text.contains('.')) text += QStringLiteral(".0");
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
