#pragma once

#include <QString>

#include <cstdint>

namespace TallikUtils {

class TextUtils {
public:
    // One or two upper-case initials of a name ("" when it does not begin with a letter).
    static QString extractInitials(const QString& name);
    // One character (code point) with distinct lower- and upper-case forms.
    static bool isLetter(const QString& text);
    // Not empty and every character a decimal digit.
    static bool isDigit(const QString& text);
    // 1st, 2nd, 3rd, 4th ... 11th, 12th, 13th ... 21st.
    static QString ordinal(int64_t n);
    // Decimal text, with a leading "0" below 10.
    static QString formatTwoDigits(int64_t n);
};

} // namespace TallikUtils
