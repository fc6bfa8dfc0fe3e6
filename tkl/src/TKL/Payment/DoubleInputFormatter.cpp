/*
 * Writes up to three decimals and drops trailing zeros: 0.050 becomes 0.05, while 1.000 loses its
 * point too and becomes 1.
 */
#include "TKL/Payment/DoubleInputFormatter.h"

namespace TKL::Payment {

QString DoubleInputFormatter::format(double dollars) const
{
    const QLocale loc = locale();
    QString text = loc.toString(dollars, 'f', 3);
    const QString point = loc.decimalPoint();
    if (text.contains(point)) {
        while (text.endsWith('0')) text.chop(1);
        if (text.endsWith(point)) text.chop(point.size());
    }
    return text;
}

} // namespace TKL::Payment
