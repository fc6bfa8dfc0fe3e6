/*
 * Text helpers for initials, character tests and number formatting. The character tests work on
 * whole code points, so letters outside the basic plane are not split.
 */
#include "TallikUtils/TextUtils.h"

#include <QList>

namespace TallikUtils {

namespace {

// The first code point of a text, a surrogate pair kept whole.
QString firstCharacter(QStringView word)
{
    if (word.isEmpty()) return {};
    const qsizetype len = word.size() > 1 && word[0].isHighSurrogate() && word[1].isLowSurrogate() ? 2 : 1;
    return word.left(len).toString();
}

} // namespace

QString TextUtils::extractInitials(const QString& name)
{
    if (name.isEmpty()) return {};
    // Empty pieces are kept and only the first and last count: "Ann Lee Roe" gives "AR", "Ann "
    // gives "A" and " Ann" gives nothing.
    const auto pieces = QStringView(name).split(u' ');
    const QString first = firstCharacter(pieces.front());
    const QString second = pieces.size() >= 2 ? firstCharacter(pieces.back()) : QString();
    if (!isLetter(first)) return {};
    // A digit may be the second initial but not the first: "Team 7" gives "T7".
    if (!isLetter(second) && !isDigit(second)) return first.toUpper();
    return (first + second).toUpper();
}

bool TextUtils::isLetter(const QString& text)
{
    const auto ucs4 = text.toUcs4();
    if (ucs4.size() != 1) return false;
    const char32_t c = ucs4.front();
    // Letters of scripts without case, such as Hebrew, fail this test.
    return QChar::toLower(c) != QChar::toUpper(c);
}

bool TextUtils::isDigit(const QString& text)
{
    // Without this an empty text would pass the loop and count as a digit.
    if (text.isEmpty()) return false;
    for (char32_t c : text.toUcs4()) {
        if (!QChar::isDigit(c)) return false;
    }
    return true;
}

QString TextUtils::ordinal(int64_t n)
{
    // Brings negative numbers into 0 to 99 as well: -1 becomes 99.
    const int64_t mod100 = ((n % 100) + 100) % 100;
    const int64_t mod10 = mod100 % 10;
    const char* suffix = "th";
    // 11 to 13 keep "th" in every hundred, so 111 does not become "111st".
    if (mod100 < 11 || mod100 > 13) {
        if (mod10 == 1)
            suffix = "st";
        else if (mod10 == 2)
            suffix = "nd";
        else if (mod10 == 3)
            suffix = "rd";
    }
    return QString::number(n) + QLatin1String(suffix);
}

QString TextUtils::formatTwoDigits(int64_t n)
{
    return n < 10 ? QStringLiteral("0") + QString::number(n) : QString::number(n);
}

} // namespace TallikUtils
