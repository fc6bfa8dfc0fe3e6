/*
 * Covers three helpers: the reduction of a typed phone number to its digits, the lookup of a
 * country entry by typed calling code, and the small run function that passes a value to a
 * callable. The digit cases are a parameter table, so each row is reported as its own test.
 */
#include "TallikUtils/ObjectExtension.h"
#include "TallikUtils/PhoneNumberUtils.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using TallikUtils::PhoneNumberUtils;

struct UniformCase {
    const char* input; // UTF-8
    const char* digits;
};

class UniformTest : public testing::TestWithParam<UniformCase> {};

TEST_P(UniformTest, KeepsDigitsUpToTheExtension)
{
    EXPECT_EQ(PhoneNumberUtils::uniform(QString::fromUtf8(GetParam().input)).toStdString(), GetParam().digits);
}

// A lower-case x or ext, or one of # , ; *, ends the number once digits have come before it; at
// the start it is skipped, so "#123" gives 123. Upper-case X and EXT do not end it. Digits of
// other scripts are dropped. The emoji literal is split because a hex escape would swallow the
// following 34.
INSTANTIATE_TEST_SUITE_P(
    Cases, UniformTest,
    testing::Values(UniformCase{"+1 (415) 555-0123", "14155550123"},
                    UniformCase{"00 44 20 7946 0958", "00442079460958"}, UniformCase{"1-800-FLOWERS", "1800"},
                    UniformCase{"+", ""}, UniformCase{" - ", ""}, UniformCase{"", ""},
                    UniformCase{"555-0123 ext. 45", "5550123"}, UniformCase{"555-0123 x45", "5550123"},
                    UniformCase{"555-0123;ext=45", "5550123"}, UniformCase{"555-0123#45", "5550123"},
                    UniformCase{"555-0123,45", "5550123"}, UniformCase{"555-0123;45", "5550123"},
                    UniformCase{"555-0123*45", "5550123"}, UniformCase{"555-0123 X45", "555012345"},
                    UniformCase{"555-0123 EXT. 45", "555012345"}, UniformCase{"555-0123 ext 45", "5550123"},
                    UniformCase{"555 e 45", "55545"}, UniformCase{"#123", "123"}, UniformCase{"x12", "12"},
                    UniformCase{"1+2+3", "123"}, UniformCase{"１２３", ""}, UniformCase{"١٢٣", ""},
                    UniformCase{"12\xF0\x9F\x98\x80"
                                "34",
                                "1234"}));

TEST(PhoneNumberUtilsTest, ResolvesTypedCallingCodes)
{
    // Turns the optional entry into text such as "US/1", so a failed comparison prints both
    // country and id.
    auto code = [](const char* text) -> std::optional<std::string> {
        auto e = PhoneNumberUtils::resolveCallingCodeEntry(QString::fromUtf8(text));
        if (!e) return std::nullopt;
        return e->countryIsoCode().toStdString() + "/" + std::to_string(e->id());
    };
    EXPECT_EQ(code("+1"), "US/1");
    EXPECT_EQ(code("+7"), "RU/43");
    EXPECT_EQ(code("+44"), "GB/2");
    EXPECT_EQ(code("1268"), "AG/58");
    // This entry's id is generated, so the test checks that flag instead of a number.
    const auto kz = PhoneNumberUtils::resolveCallingCodeEntry("+77");
    ASSERT_TRUE(kz);
    EXPECT_EQ(kz->countryIsoCode(), "KZ");
    EXPECT_TRUE(kz->generatedId());
    // The twenty nines exceed 64 bits and must give no entry rather than a wrapped value.
    for (const char* none : {"+", "", "+1 268", "++1", "abc", "99999999999999999999", "+999"})
        EXPECT_EQ(code(none), std::nullopt) << none;
}

} // namespace

namespace {

TEST(ObjectExtensionTest, RunHandsTheValueOnAndReturnsTheFunctionsResult)
{
    const QString number = QStringLiteral("+1 415");
    // "+1 415" becomes "1415", hence the size 4.
    const int size = TallikUtils::ObjectExtension::run(PhoneNumberUtils::uniform(number),
                                                       [](const QString& d) { return static_cast<int>(d.size()); });
    EXPECT_EQ(size, 4);
    int target = 0;
    // The callable gets the variable itself, not a copy, and may return nothing.
    TallikUtils::ObjectExtension::run(target, [](int& v) { v = 7; });
    EXPECT_EQ(target, 7);
}

} // namespace
