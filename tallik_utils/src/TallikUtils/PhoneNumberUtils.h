#pragma once

#include "TallikUtils/CallingCodesEntry.h"

#include <QString>

#include <optional>

namespace TallikUtils {

class PhoneNumberUtils {
public:
    // The ASCII digits of a typed or stored number: "+" and other characters are dropped, and the
    // scan stops after the first digit at an extension prefix or at "#", "*", ",", ";".
    static QString uniform(const QString& text);
    // The first calling-code row for "+<digits>" or "<digits>"; none when it is not a number.
    static std::optional<CallingCodesEntry> resolveCallingCodeEntry(const QString& callingCode);
    // The English name of the upper-cased letters, or "" when the table has none.
    static QString getCountryNameByIsoCode(const QString& letters);
};

} // namespace TallikUtils
