#pragma once
// DevService::PhoneCountry: the country and national form of an E.164 number, for the numbers the
// service hands out (sign-up numbers on the main persona, numbers for sale, converted numbers).
// Knows the countries it sells numbers of: calling code 1 (the United States, Canada by its area
// codes) and 44 (the United Kingdom); other numbers get no country and their digits as the
// national form. Any thread.
#include <string>

namespace DevService {

struct PhoneCountry {
    std::string country; // ISO letters, "" when unknown
    std::string local;   // national form: "(202) 555-0100", "020 7946 0120"

    static PhoneCountry of(const std::string& e164);
};

} // namespace DevService
