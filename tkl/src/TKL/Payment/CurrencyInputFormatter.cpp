/*
 * Writes dollars as US English currency text, whatever the system's locale.
 */
#include "TKL/Payment/CurrencyInputFormatter.h"

namespace TKL::Payment {

QString CurrencyInputFormatter::format(double dollars) const
{
    const QLocale loc = locale();
    return loc.toCurrencyString(dollars);
}

} // namespace TKL::Payment
