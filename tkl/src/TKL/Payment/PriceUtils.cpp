/*
 * Writes dollar amounts as text along two paths: from 0.01 up they are rounded to whole cents,
 * while smaller ones are spelled out with 20 decimals and cut after the first significant digits.
 */
#include "TKL/Payment/PriceUtils.h"

#include "TKL/Utils/Money.h"

#include <charconv>
#include <cstdlib>

namespace TKL::Payment {

const QRegularExpression& PriceUtils::priceTrailingZerosRegexp()
{
    static const QRegularExpression re(QStringLiteral("(\\.0+$)|(0+$)"));
    return re;
}

QString PriceUtils::formatPrice(double dollars)
{
    if (dollars >= 0.01) return '$' + formatPriceWithSubUnits(dollars);
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, dollars, std::chars_format::fixed, 20);
    const QString text = QString::fromLatin1(buf, r.ec == std::errc() ? int(r.ptr - buf) : 0);
    // Up to the first significant digit and one character after it.
    QString out;
    // 0.005 leaves this loop as 0.0050 and ends as $0.005; zero has no digit to stop at and ends
    // as $0.
    for (qsizetype i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] >= '1' && text[i] <= '9') {
            if (i + 1 < text.size()) out += text[i + 1];
            break;
        }
    }
    out.remove(priceTrailingZerosRegexp());
    return '$' + out;
}

QString PriceUtils::formatPriceWithSubUnits(double dollars)
{
    return centsWithSubUnits(TKL::Utils::Money::centsOf(dollars));
}

QString PriceUtils::centsWithSubUnits(int64_t cents)
{
    // The sign is written apart because a whole part of 0 would lose it: -5 gives -0.05.
    const int64_t whole = std::llabs(cents) / 100;
    const int64_t part = std::llabs(cents) % 100;
    return QStringLiteral("%1%2.%3").arg(cents < 0 ? "-" : "").arg(whole).arg(part, 2, 10, QChar('0'));
}

} // namespace TKL::Payment
