/*
 * Reduces typed numbers to digits, finds the table row of a calling code and names a country from
 * its letters. The methods are independent of each other and report bad or unknown input by an
 * empty result.
 */
#include "TallikUtils/PhoneNumberUtils.h"

#include "TallikUtils/CallingCodes.h"
#include "TallikUtils/CountryData.h"
#include "TallikUtils/ExtensionPrefix.h"

#include <QHash>

#include <limits>

namespace TallikUtils {

namespace {

constexpr char16_t intSign = u'+';

bool isStop(char16_t c)
{
    return c == u'#' || c == u'*' || c == u',' || c == u';';
}

bool startsExtensionPrefix(const char16_t* at, qsizetype left)
{
    for (const auto& rule : extensionPrefixes) {
        const auto& prefix = rule.prefix;
        // The length test comes first so that the view never reads past the end of the text.
        if (static_cast<qsizetype>(prefix.size()) <= left && std::u16string_view(at, prefix.size()) == prefix)
            return true;
    }
    return false;
}

} // namespace

QString PhoneNumberUtils::uniform(const QString& text)
{
    if (text.isEmpty()) return text;
    const auto* src = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype n = text.size();
    // Code units suffice: a surrogate is never a digit, a stop or a prefix character.
    QString out(n, Qt::Uninitialized);
    // Each input unit yields at most one output unit, so a buffer of the input's length is enough
    // and is cut to len at the end.
    auto* dst = reinterpret_cast<char16_t*>(out.data());
    qsizetype len = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = src[i];
        if (c == intSign) continue;
        if (c >= u'0' && c <= u'9') {
            dst[len++] = c;
            continue;
        }
        // Before the first digit nothing ends the scan: "#12" gives "12", while "12#34" also gives
        // "12".
        if (len == 0) continue;
        if (startsExtensionPrefix(src + i, n - i) || isStop(c)) break;
    }
    out.truncate(len);
    return out;
}

std::optional<CallingCodesEntry> PhoneNumberUtils::resolveCallingCodeEntry(const QString& callingCode)
{
    QStringView digits(callingCode);
    // Only one sign is removed, so "++1" fails at the digit test below.
    if (digits.startsWith(QChar(intSign))) digits = digits.mid(1);
    if (digits.isEmpty()) return std::nullopt;
    int64_t value = 0;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9') return std::nullopt;
        const int d = c.unicode() - u'0';
        // Checked before the multiplication, because signed overflow is undefined behaviour.
        if (value > (std::numeric_limits<int64_t>::max() - d) / 10) return std::nullopt;
        value = value * 10 + d;
    }
    auto found = CallingCodes::instance().findEntriesByCallingCode(value);
    if (found.empty()) return std::nullopt;
    return found.front();
}

QString PhoneNumberUtils::getCountryNameByIsoCode(const QString& letters)
{
    // Built on the first call; if letters repeat in the table, the later row wins.
    static const QHash<QString, QString> names = [] {
        QHash<QString, QString> h;
        for (const auto& row : CountryData::countryNameRows)
            h.insert(QString::fromLatin1(row.letters), QString::fromUtf8(row.name));
        return h;
    }();
    return names.value(letters.toUpper());
}

} // namespace TallikUtils
