#pragma once

#include <array>
#include <cstdint>

// The fixed country tables, as constant data. Letters are ISO 3166-1 alpha-2 codes plus "XK".
namespace TallikUtils::CountryData {

struct CallingCodeRow {
    const char* letters;
    int64_t callingCode;
    int64_t id; // 0: the row takes its generated id
};

struct NationalNumberRow {
    const char* letters;
    int64_t minLength;
    int64_t maxLength;
};

struct CountryNameRow {
    const char* letters;
    const char* name; // UTF-8
};

extern const std::array<CallingCodeRow, 234> callingCodeRows;
extern const std::array<NationalNumberRow, 127> nationalNumberRows;
extern const std::array<CountryNameRow, 240> countryNameRows;

} // namespace TallikUtils::CountryData
