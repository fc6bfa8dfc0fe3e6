/*
 * Reduces a number to its digits and sorts it by length and leading digits alone: eleven starting
 * with 1 are North American, twelve starting with 44 are British, and the rest come back as bare
 * digits.
 */
#include "DevService/PhoneCountry.h"

#include "DevService/Decimal.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace DevService {

namespace {

// The area codes of Canada in the North American numbering plan.
constexpr std::array<std::string_view, 51> kCanadianAreas = {
    "204", "226", "236", "249", "250", "263", "289", "306", "343", "354", "365", "367", "382",
    "403", "416", "418", "428", "431", "437", "438", "450", "468", "474", "506", "514", "519",
    "548", "579", "581", "584", "587", "604", "613", "639", "647", "672", "683", "705", "709",
    "742", "778", "780", "782", "807", "819", "825", "867", "873", "879", "902", "905"};

} // namespace

PhoneCountry PhoneCountry::of(const std::string& e164)
{
    const std::string d = digitsOf(e164);
    if (d.size() == 11 && d[0] == '1') {
        const std::string area = d.substr(1, 3);
        const bool canada = std::find(kCanadianAreas.begin(), kCanadianAreas.end(), area) != kCanadianAreas.end();
        // An area missing from the table counts as US: 12025550100 gives US and "(202) 555-0100",
        // while 14165550100 gives CA.
        return {canada ? "CA" : "US", "(" + area + ") " + d.substr(4, 3) + "-" + d.substr(7)};
    }
    if (d.size() == 12 && d.compare(0, 2, "44") == 0) {
        // London's 020 numbers in three groups, the others (mobiles 07…) in two.
        const std::string national = d.substr(2);
        // 442079460120 leaves 2079460120 here and becomes "020 7946 0120".
        if (national.compare(0, 2, "20") == 0)
            return {"GB", "0" + national.substr(0, 2) + " " + national.substr(2, 4) + " " + national.substr(6)};
        // 447700900123 becomes "07700 900123".
        return {"GB", "0" + national.substr(0, 4) + " " + national.substr(4)};
    }
    return {"", d};
}

} // namespace DevService
