#include "TKD/Zaz/ZazNLCEntry.h"

#include "TKD/Tkd.h"

namespace TKD::Zaz {

ZazNLCEntry ZazNLCEntry::fromNI(const tkd_zaz_NLCEntry& n)
{
    return {Tkd::str(n.number), n.result, n.callPrice, n.messagePrice, n.answered != 0};
}

QString ZazNLCEntry::strPriceNew(int64_t price)
{
    // NOTE: an entry not answered yet carries -1; a negative price reads as none.
    const int64_t p = price < 0 ? 0 : price;
    const int64_t c = p / 1000;
    const int64_t r = p % 1000;
    const int64_t d = c >= 100 ? c / 100 : 0;
    const int64_t k = c >= 100 ? c % 100 : c;
    QString text = QString("$%1.%2").arg(d).arg(k, 2, 10, QChar(u'0'));
    if (r == 0) return text;
    if (d != 0 || k != 0) {
        if (r < 100) return text;
        return text + QString::number(r < 950 ? (r + 50) / 100 : 9);
    }
    const int64_t h = r / 100;
    int64_t e = (r % 100) / 10;
    const int64_t u = r % 10;
    if (h == 0) return text + QString("0%1%2").arg(e).arg(u);
    text += QString::number(h);
    if (u >= 5 && e < 9) ++e;
    if (e != 0) text += QString::number(e);
    return text;
}

} // namespace TKD::Zaz
