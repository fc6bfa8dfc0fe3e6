#pragma once
// TKL::Payment::PriceUtils: price texts of dollar amounts for the user ("$5.00"; amounts under a
// cent keep their first significant digits, "$0.0012").
#include <QRegularExpression>
#include <QString>

namespace TKL::Payment {

class PriceUtils {
public:
    // Trailing zeros of a sub-cent text, with the point when nothing but zeros follows it.
    static const QRegularExpression& priceTrailingZerosRegexp();

    static QString formatPrice(double dollars);
    // The amount rounded to whole cents (half away from zero), with exactly two decimals.
    static QString formatPriceWithSubUnits(double dollars);
    // The same text of an amount in cents.
    static QString centsWithSubUnits(int64_t cents);
};

} // namespace TKL::Payment
