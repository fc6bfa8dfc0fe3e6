#pragma once

#include <QString>

#include <cstdint>

namespace TallikUtils {

// Accepted length of a country's national number (the digits after the calling code), inclusive.
struct NationalNumbersEntry {
    QString countryIsoCode;
    int64_t minLength = 0;
    int64_t maxLength = 0;
};

} // namespace TallikUtils
