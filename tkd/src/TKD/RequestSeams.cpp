#include "TKD/RequestSeams.h"

#include "TKD/Tkd.h"

namespace TKD {

PhoneNumberData PhoneNumberData::create(const tkd_zaz_PhoneNumberInfo& r)
{
    return {0,
            r.flags,
            r.type,
            Tkd::str(r.country),
            Tkd::str(r.display),
            Tkd::str(r.e164),
            Tkd::str(r.international),
            Tkd::str(r.local),
            Tkd::str(r.raw),
            Tkd::str(r.label)};
}

QString PhoneNumberData::makeE164(const QString& text)
{
    QString digits;
    for (const QChar c : text)
        if (c >= u'0' && c <= u'9') digits += c;
    return digits;
}

} // namespace TKD
