// The country tables and the normalisation checked against libphonenumber's metadata. The tables
// are our own; where they knowingly differ from the library, the difference is listed here.
#include "TallikUtils/CallingCodes.h"
#include "TallikUtils/NationalNumbers.h"
#include "TallikUtils/PhoneNumberUtils.h"

#include <phonenumbers/phonenumber.pb.h>
#include <phonenumbers/phonenumberutil.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using namespace TallikUtils;
using i18n::phonenumbers::PhoneNumber;
using i18n::phonenumbers::PhoneNumberUtil;

// The library owns this single instance, so it is only borrowed here and must not be deleted.
const PhoneNumberUtil& lib()
{
    return *PhoneNumberUtil::GetInstance();
}

// Puts each entry on its own line for failure messages, in the sorted order of the set.
std::string text(const std::set<std::string>& s)
{
    std::string out;
    for (const auto& x : s) out += "\n  " + x;
    return out;
}

// Fetches the full region set on each call, which is affordable for one pass over the table.
bool supported(const std::string& region)
{
    std::set<std::string> regions;
    lib().GetSupportedRegions(&regions);
    return regions.contains(region);
}

// Differences are gathered first and compared as a whole with the reviewed set. The test therefore
// fails both when a new difference appears and when a listed one goes away, which keeps the list
// current.
TEST(PhoneNumberOracleTest, EveryRowCodeStartsWithItsRegionsCountryCode)
{
    // Antarctica and Pitcairn have no region there; Saint Martin keeps the code of its Dutch part
    // (1 599) and the Vatican its own 379 next to 39 066.
    const std::set<std::string> reviewed = {
        "AQ: no region in the library",
        "MF: 1599 vs 590",
        "PN: no region in the library",
        "VA: 379 vs 39",
    };
    std::set<std::string> differences;
    for (const auto& row : CallingCodes::instance().entries()) {
        const std::string region = row.countryIsoCode().toStdString();
        // Must come before the code lookup, since the library answers 0 for a region it does not
        // know and the row would be reported as a wrong code.
        if (!supported(region)) {
            differences.insert(region + ": no region in the library");
            continue;
        }
        const std::string code = std::to_string(lib().GetCountryCodeForRegion(region));
        const std::string ours = std::to_string(row.callingCode());
        // A prefix is enough because a row may hold area digits after the country code: 1809
        // starts with 1 and passes, while 1599 does not start with 590 and is listed.
        if (!ours.starts_with(code)) differences.insert(region + ": " + ours + " vs " + code);
    }
    EXPECT_EQ(differences, reviewed) << text(differences);
}

// Checks which row comes first when a code is looked up, as resolveCallingCodeEntry returns only
// that one. Reordering rows that share a code can make this test fail.
TEST(PhoneNumberOracleTest, EachKnownCodeResolvesToTheLibrarysMainRegion)
{
    // Codes our table gives to a smaller territory than the library's main region (870 is a
    // non-geographic service there).
    const std::set<std::string> reviewed = {
        "262: YT vs RE",
        "590: BL vs GP",
        "672: AQ vs NF",
        "870: PN vs 001",
    };
    // The library's codes drive the loop, so a code found only in our table is not looked at here.
    std::set<int> codes;
    lib().GetSupportedCallingCodes(&codes);
    std::set<std::string> differences;
    for (int code : codes) {
        const auto ours = PhoneNumberUtils::resolveCallingCodeEntry(QString::number(code));
        // Codes without a row in our table are passed over, not counted as differences.
        if (!ours) continue;
        std::string main;
        // For a code that belongs to no country the library gives "001" as the region, which is
        // where the 870 entry comes from.
        lib().GetRegionCodeForCountryCode(code, &main);
        if (ours->countryIsoCode().toStdString() != main)
            differences.insert(std::to_string(code) + ": " + ours->countryIsoCode().toStdString() + " vs " + main);
    }
    EXPECT_EQ(differences, reviewed) << text(differences);
}

// Takes the library's example mobile and fixed-line number of each listed country and checks its
// length against the row's bounds. Each difference holds the length, so a changed example shows up
// even when it still falls outside.
TEST(PhoneNumberOracleTest, NationalRangesHoldTheExampleNumbers)
{
    // The accepted lengths count digits after the calling code as the sign-in screen takes them;
    // the library's examples that fall outside them (mostly short fixed lines, and mobile numbers
    // where the table counts a trunk "0" or holds older lengths):
    const std::set<std::string> reviewed = {
        "AE fixed 8",  "AL fixed 8",  "AM fixed 8",  "AM mobile 8",  "AT mobile 9", "BD fixed 8",  "BE fixed 8",
        "BG fixed 7",  "BG mobile 8", "BR fixed 10", "CN fixed 10",  "DE fixed 8",  "DZ fixed 8",  "EC fixed 8",
        "EG fixed 9",  "FI fixed 9",  "FI mobile 9", "FO fixed 6",   "FO mobile 6", "GA fixed 8",  "GA mobile 8",
        "HR fixed 8",  "HU fixed 8",  "IE fixed 7",  "IE mobile 9",  "IL fixed 8",  "JP fixed 9",  "JP mobile 10",
        "KE fixed 9",  "KE mobile 9", "KH fixed 8",  "KH mobile 8",  "KI fixed 5",  "LK fixed 9",  "LK mobile 9",
        "LR mobile 9", "LU fixed 8",  "LY fixed 9",  "LY mobile 9",  "MM fixed 7",  "MY fixed 9",  "MY mobile 9",
        "NP fixed 8",  "NU mobile 7", "PA fixed 7",  "PE fixed 8",   "PF fixed 8",  "PF mobile 8", "PH fixed 9",
        "RO fixed 9",  "RO mobile 9", "SB fixed 5",  "SH fixed 5",   "SH mobile 5", "TH fixed 8",  "TL fixed 7",
        "TM fixed 8",  "TM mobile 8", "VE fixed 10", "VE mobile 10", "VN fixed 10", "WS mobile 7", "YE fixed 7",
    };
    std::set<std::string> differences;
    for (const auto& row : NationalNumbers::instance().entries()) {
        const std::string region = row.countryIsoCode.toStdString();
        for (auto type : {PhoneNumberUtil::MOBILE, PhoneNumberUtil::FIXED_LINE}) {
            PhoneNumber number;
            // No example for this region and type means there is nothing to compare, so the pair
            // is skipped without a difference.
            if (!lib().GetExampleNumberForType(region, type, &number)) continue;
            std::string national;
            // The length is taken from this text and not from the numeric field, because leading
            // zeros that belong to the number are lost in an integer.
            lib().GetNationalSignificantNumber(number, &national);
            const auto len = static_cast<int64_t>(national.size());
            // Both bounds are inclusive. Germany accepts 10 to 11 digits, so its 8-digit
            // fixed-line example is recorded as "DE fixed 8".
            if (len < row.minLength || len > row.maxLength)
                differences.insert(region + (type == PhoneNumberUtil::MOBILE ? " mobile " : " fixed ") +
                                   std::to_string(len));
        }
    }
    EXPECT_EQ(differences, reviewed) << text(differences);
}

// Runs uniform over the library's own formatting of real-looking numbers, with spaces, brackets
// and dashes, and expects the same digits whether or not an extension follows.
TEST(PhoneNumberOracleTest, UniformOfExampleNumbersIsTheirDigitsWithAnyExtension)
{
    std::set<std::string> regions;
    lib().GetSupportedRegions(&regions);
    // The empty entry checks the plain number. The others must end the scan at an extension prefix
    // or a stop character, so that the 12 never reaches the result.
    const char* extensions[] = {"", " ext. 12", "x12", ";ext=12", "#12", ",12"};
    int checked = 0;
    for (const auto& region : regions) {
        for (auto type : {PhoneNumberUtil::MOBILE, PhoneNumberUtil::FIXED_LINE, PhoneNumberUtil::TOLL_FREE}) {
            PhoneNumber number;
            if (!lib().GetExampleNumberForType(region, type, &number)) continue;
            for (auto format : {PhoneNumberUtil::INTERNATIONAL, PhoneNumberUtil::NATIONAL, PhoneNumberUtil::E164}) {
                std::string formatted;
                lib().Format(number, format, &formatted);
                // The expected digits come from the number before an extension is added; the copy
                // is needed because normalising changes its argument in place.
                std::string digits = formatted;
                lib().NormalizeDigitsOnly(&digits);
                for (const char* ext : extensions) {
                    const std::string input = formatted + ext;
                    EXPECT_EQ(PhoneNumberUtils::uniform(QString::fromStdString(input)).toStdString(), digits)
                        << region << ": " << input;
                    ++checked;
                }
            }
        }
    }
    // Guards against a test that passes because the loops found no examples. Each example number
    // adds 3 formats times 6 endings, or 18 checks, so at least 278 numbers are needed to pass
    // 5000.
    EXPECT_GT(checked, 5000);
}

} // namespace
