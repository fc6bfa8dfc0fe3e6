// Feeds arbitrary text (UTF-8, invalid sequences included) to the number normalisation and the
// calling-code lookup: the result holds only ASCII digits, never more than the input's digits, and
// is a prefix of them.
#include "FuzzLog.h"
#include "TallikUtils/PhoneNumberUtils.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString digits = TallikUtils::PhoneNumberUtils::uniform(text);
    QString all;
    for (QChar c : text) {
        if (c >= u'0' && c <= u'9') all += c;
    }
    // Compared as views: a null and an empty text are both "".
    if (digits.size() > all.size() || QStringView(all).left(digits.size()) != QStringView(digits)) std::abort();
    TallikUtils::PhoneNumberUtils::resolveCallingCodeEntry(text);
    return 0;
}
