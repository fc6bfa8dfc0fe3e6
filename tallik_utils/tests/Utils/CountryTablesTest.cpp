/*
 * Pins down the contents of the country tables and the behaviour of their lookups: row counts,
 * ids, order, letter case and how the tables relate to each other. The expected values are written
 * out by hand, so a deliberate change to a table needs a matching change here.
 */
#include "TallikUtils/CallingCodes.h"
#include "TallikUtils/CountryData.h"
#include "TallikUtils/NationalNumbers.h"
#include "TallikUtils/PhoneNumberUtils.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using namespace TallikUtils;

// Writes each row as letters and code, such as "DO 1809", and keeps order and repeats, so
// comparing two results also checks the order of rows.
std::vector<std::string> letters(const std::vector<CallingCodesEntry>& rows)
{
    std::vector<std::string> out;
    for (const auto& r : rows) out.push_back(r.countryIsoCode().toStdString() + " " + std::to_string(r.callingCode()));
    return out;
}

TEST(CountryTablesTest, CallingCodeTableHasItsRowsCountriesAndFixedIds)
{
    const auto rows = CallingCodes::instance().entries();
    // There are more rows than countries because some countries have several codes, such as the
    // Dominican Republic with three and Kazakhstan with two.
    ASSERT_EQ(rows.size(), 234u);
    std::set<QString> countries;
    std::set<int64_t> fixed;
    for (const auto& r : rows) {
        countries.insert(r.countryIsoCode());
        // Generated ids are left out, as only the fixed ones have to match the numbered list
        // below.
        if (!r.generatedId()) {
            EXPECT_TRUE(fixed.insert(r.id()).second) << "duplicate id " << r.id();
        }
    }
    EXPECT_EQ(countries.size(), 229u);
    // Numbers that no row may use. With these 19 left out of 1 to 231, 212 fixed ids are expected,
    // which leaves 22 of the 234 rows with generated ids.
    const std::set<int64_t> gaps{51,  68,  73,  76,  83,  94,  98,  109, 110, 118,
                                 121, 133, 137, 155, 176, 197, 200, 221, 225};
    std::set<int64_t> expected;
    for (int64_t id = 1; id <= 231; ++id) {
        if (!gaps.contains(id)) expected.insert(id);
    }
    EXPECT_EQ(fixed, expected);
    // Territories that must have no calling-code row; adding one for any of them fails here as
    // well as in the counts above.
    for (const char* missing : {"AX", "BQ", "BV", "CW", "EH", "GF", "GG", "GP", "GS", "HM", "IO",
                                "JE", "MQ", "NF", "PS", "RE", "SJ", "SS", "SX", "TF", "UM"})
        EXPECT_TRUE(CallingCodes::instance().findEntriesByCountryIsoCode(missing).empty()) << missing;
}

// The first letter sits from bit 40, the second from bit 32 and the calling code below them. Such
// ids are far above the fixed range, which ends at 231, and two rows of one country still differ
// by their code.
TEST(CountryTablesTest, GeneratedIdPacksLettersAboveTheCode)
{
    EXPECT_EQ(CallingCodesEntry::generateId("KZ", 77), (int64_t{0x4B} << 40) | (int64_t{0x5A} << 32) | 77);
    // Without an id the entry derives one from its letters and code; the last check shows that a
    // given id is kept.
    const CallingCodesEntry built(std::nullopt, "US", 1);
    EXPECT_EQ(built.id(), (int64_t{0x55} << 40) | (int64_t{0x53} << 32) | 1);
    EXPECT_TRUE(built.generatedId());
    EXPECT_FALSE(CallingCodesEntry(1, "US", 1).generatedId());
}

TEST(CountryTablesTest, LookupsByCallingCodePutUsFirstAndMatchWholeCodes)
{
    const auto& codes = CallingCodes::instance();
    const auto one = codes.findEntriesByCallingCode(1);
    // Stops the test here on a wrong count, since the lines below index into the result.
    ASSERT_EQ(one.size(), 2u);
    EXPECT_EQ(one[0].id(), 1);
    EXPECT_EQ(one[0].countryIsoCode(), "US");
    EXPECT_EQ(one[1].id(), 18);
    EXPECT_EQ(one[1].countryIsoCode(), "CA");
    // Whole codes are compared, not prefixes: 7 finds Russia but not the Kazakh rows 76 and 77.
    EXPECT_EQ(letters(codes.findEntriesByCallingCode(7)), std::vector<std::string>{"RU 7"});
    const auto kz76 = codes.findEntriesByCallingCode(76);
    ASSERT_EQ(kz76.size(), 1u);
    EXPECT_EQ(kz76[0].id(), 135);
    const auto kz77 = codes.findEntriesByCallingCode(77);
    ASSERT_EQ(kz77.size(), 1u);
    EXPECT_EQ(kz77[0].countryIsoCode(), "KZ");
    EXPECT_TRUE(kz77[0].generatedId());
    // Likewise 44 must not bring in the Isle of Man, whose row holds 441624.
    EXPECT_EQ(letters(codes.findEntriesByCallingCode(44)), std::vector<std::string>{"GB 44"});
    EXPECT_EQ(letters(codes.findEntriesByCallingCode(39)), std::vector<std::string>{"IT 39"});
    EXPECT_EQ(letters(codes.findEntriesByCallingCode(61)), std::vector<std::string>{"AU 61"});
}

TEST(CountryTablesTest, LookupsByLettersIgnoreCaseAndKeepTableOrder)
{
    const auto& codes = CallingCodes::instance();
    const auto dominican = codes.findEntriesByCountryIsoCode("do");
    // All three rows come back in table order for lower-case letters; the first has a fixed id and
    // the other two generated ones.
    EXPECT_EQ(letters(dominican), (std::vector<std::string>{"DO 1809", "DO 1829", "DO 1849"}));
    ASSERT_EQ(dominican.size(), 3u);
    EXPECT_EQ(dominican[0].id(), 102);
    EXPECT_TRUE(dominican[1].generatedId());
    EXPECT_TRUE(dominican[2].generatedId());
    EXPECT_EQ(letters(codes.findEntriesByCountryIsoCode("Do")), letters(dominican));

    const auto isleOfMan = codes.findEntriesByCountryIsoCode("IM");
    ASSERT_EQ(isleOfMan.size(), 1u);
    // The prefix is a plus sign followed by the whole stored code, area digits included.
    EXPECT_EQ(isleOfMan[0].getCallingCodePrefix(), "+441624");
    EXPECT_TRUE(isleOfMan[0].generatedId());
    EXPECT_EQ(codes.findEntriesByCountryIsoCode("AG")[0].getCallingCodePrefix(), "+1268");
}

TEST(CountryTablesTest, LookupsByIdFindFixedAndGeneratedIds)
{
    const auto& codes = CallingCodes::instance();
    const auto kz = codes.findEntryById(135);
    ASSERT_TRUE(kz);
    EXPECT_EQ(kz->countryIsoCode(), "KZ");
    EXPECT_EQ(kz->callingCode(), 76);
    // One above the highest fixed id, so nothing may be found.
    EXPECT_FALSE(codes.findEntryById(232));
    // Takes the id from the row itself and looks it up again, so the round trip is tested without
    // writing the id out.
    const auto aq = codes.findEntriesByCountryIsoCode("AQ");
    ASSERT_EQ(aq.size(), 1u);
    const auto found = codes.findEntryById(aq[0].id());
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, aq[0]);
}

// The default is the row with id 1, not merely some row with code 1, which Canada shares.
TEST(CountryTablesTest, DefaultEntryIsTheUsRow)
{
    const auto def = CallingCodes::instance().getPlatformDefaultEntry();
    ASSERT_TRUE(def);
    EXPECT_EQ(def->id(), 1);
    EXPECT_EQ(def->callingCode(), 1);
}

TEST(CountryTablesTest, NationalNumbersGiveBoundsOnlyForListedCountries)
{
    const auto& numbers = NationalNumbers::instance();
    EXPECT_EQ(numbers.entries().size(), 127u);
    // Lower-case letters on purpose, to cover the upper-casing in the lookup.
    const auto de = numbers.findEntryByCountryIsoCode("de");
    ASSERT_TRUE(de);
    EXPECT_EQ(de->minLength, 10);
    EXPECT_EQ(de->maxLength, 11);
    // Canada and Kazakhstan have calling codes but no length bounds, so an empty result here does
    // not mean an unknown country.
    EXPECT_FALSE(numbers.findEntryByCountryIsoCode("CA"));
    EXPECT_FALSE(numbers.findEntryByCountryIsoCode("KZ"));
    std::set<QString> seen;
    for (const auto& e : numbers.entries()) {
        // Letters must be unique because the lookup returns the first match and would never reach
        // a second row.
        EXPECT_TRUE(seen.insert(e.countryIsoCode).second) << e.countryIsoCode.toStdString();
        EXPECT_LE(e.minLength, e.maxLength);
        EXPECT_FALSE(CallingCodes::instance().findEntriesByCountryIsoCode(e.countryIsoCode).empty())
            << e.countryIsoCode.toStdString();
    }
}

TEST(CountryTablesTest, CountryNamesCoverEveryCallingCodeCountry)
{
    EXPECT_EQ(CountryData::countryNameRows.size(), 240u);
    EXPECT_EQ(PhoneNumberUtils::getCountryNameByIsoCode("gb"), "United Kingdom");
    // Has a name although it has no calling-code row, so the name table covers more than the
    // calling codes do.
    EXPECT_EQ(PhoneNumberUtils::getCountryNameByIsoCode("CW"), QString::fromUtf8("Curaçao"));
    for (const char* none : {"RE", "", "AX", "GF", "GS", "HM", "IO", "SJ", "SX", "TF", "UM"})
        EXPECT_EQ(PhoneNumberUtils::getCountryNameByIsoCode(none), "") << none;
    // The reverse must not happen: each country with a calling code needs a name, as the lookup
    // would otherwise give an empty text.
    for (const auto& r : CallingCodes::instance().entries())
        EXPECT_FALSE(PhoneNumberUtils::getCountryNameByIsoCode(r.countryIsoCode()).isEmpty())
            << r.countryIsoCode().toStdString();
}

} // namespace
