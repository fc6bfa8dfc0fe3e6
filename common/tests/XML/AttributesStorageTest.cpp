/*
 * Checks how attribute values are read as text, numbers or one of two words, and what the errors
 * say. The storage helper builds a set with one attribute, n, and errorOf turns the exception of a
 * failed read into its text for comparison. The document name and line given to the storage come
 * back in those texts. The last test covers the exception's own formatting of positions.
 */
#include "XML/AttributesStorage.h"

#include "XML/XMLException.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The 5 and "doc" here must agree with the line checked in errorOf and with the expected messages
// below.
XML::AttributesStorage storage(const std::string& value)
{
    XML::AttributesStorage a(5, "doc");
    a.set("n", value);
    return a;
}

// An attribute error knows the line of its tag but no character position, so both positions stay
// at -1. A call that does not throw gives "no error", which matches none of the expected messages.
std::string errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const XML::XMLException& e) {
        EXPECT_EQ(e.line, 5);
        EXPECT_EQ(e.linePos, -1);
        EXPECT_EQ(e.absPos, -1);
        return e.what();
    }
    return "no error";
}

TEST(AttributesStorage, SignedNumbers)
{
    // Leading blanks and a sign are allowed, and the limits are those of 32 bits even where long
    // is wider: 2147483648 becomes INT32_MAX.
    struct Case {
        std::string value;
        int32_t result;
    } ok[] = {{"12", 12},
              {" \t-7", -7},
              {"+3", 3},
              {"007", 7},
              {"2147483647", INT32_MAX},
              {"-2147483648", INT32_MIN},
              // As strtol: an empty value is 0, out of range saturates.
              {"", 0},
              {"2147483648", INT32_MAX},
              {"-2147483649", INT32_MIN},
              {"99999999999999999999", INT32_MAX},
              {"-99999999999999999999", INT32_MIN}};
    for (const Case& c : ok) EXPECT_EQ(storage(c.value).getInt("n"), c.result) << c.value;

    // The number must reach the end of the value, so a blank after it is an error. Reading is in
    // base ten, so "0x10" stops at the x. A lone blank fails although an empty value gives 0.
    for (const char* bad : {"12x", " ", "-", "+", "1 ", "0x10"}) {
        EXPECT_EQ(errorOf([&] { (void)storage(bad).getInt("n"); }),
                  std::string("[doc] Bad number format:") + bad + ", for attribute:n at line:5");
    }
}

TEST(AttributesStorage, UnsignedNumbers)
{
    // The limit applies to the digits before the sign: -4294967295 wraps to 4294967296 -
    // 4294967295 = 1, while -4294967296 is already too large and saturates.
    struct Case {
        std::string value;
        uint32_t result;
    } ok[] = {{"0", 0},
              {" 42", 42},
              {"+1", 1},
              {"-0", 0},
              {"4294967295", UINT32_MAX},
              // As strtoul: an empty value is 0, a minus sign negates, out of range saturates.
              {"", 0},
              {"-1", UINT32_MAX},
              {"-4294967295", 1},
              {"4294967296", UINT32_MAX},
              {"-4294967296", UINT32_MAX},
              {"99999999999999999999", UINT32_MAX}};
    for (const Case& c : ok) EXPECT_EQ(storage(c.value).getUInt("n"), c.result) << c.value;

    for (const char* bad : {"1.5", "x", " ", "-", "42 "}) {
        EXPECT_EQ(errorOf([&] { (void)storage(bad).getUInt("n"); }),
                  std::string("[doc] Bad unsigned number format:") + bad + ", for attribute:n at line:5");
    }
    // A zero byte inside the value does not end the number early.
    EXPECT_EQ(errorOf([&] { (void)storage(std::string("1\0x", 3)).getUInt("n"); }).substr(0, 34),
              "[doc] Bad unsigned number format:1");
}

TEST(AttributesStorage, MissingAttribute)
{
    XML::AttributesStorage a(5, "doc");
    // The getters without a default share this one message for an absent attribute, whatever type
    // was asked for.
    const std::string expected = "[doc] Not find attribute:n at line:5";
    EXPECT_EQ(errorOf([&] { (void)a.getRequired("n"); }), expected);
    EXPECT_EQ(errorOf([&] { (void)a.getInt("n"); }), expected);
    EXPECT_EQ(errorOf([&] { (void)a.getUInt("n"); }), expected);
    EXPECT_EQ(errorOf([&] { (void)a.getChoice("n", "on", "off"); }), expected);
    EXPECT_FALSE(a.has("n"));
    EXPECT_EQ(a.getOr("n", "d"), "d");
    EXPECT_EQ(a.getUIntOr("n", 65536), 65536u);
    EXPECT_TRUE(a.getChoiceOr("n", "on", "off", true));
}

TEST(AttributesStorage, PresentValuesWinOverDefaults)
{
    auto a = storage("off");
    EXPECT_TRUE(a.has("n"));
    EXPECT_EQ(a.getOr("n", "d"), "off");
    EXPECT_EQ(a.getRequired("n"), "off");
    EXPECT_FALSE(a.getChoice("n", "on", "off"));
    EXPECT_FALSE(a.getChoiceOr("n", "on", "off", true));
    EXPECT_TRUE(storage("on").getChoice("n", "on", "off"));
    EXPECT_EQ(storage("7").getUIntOr("n", 1), 7u);
    // The default stands in for an absent attribute and not for a malformed one, so this still
    // throws.
    EXPECT_EQ(errorOf([&] { (void)storage("x").getUIntOr("n", 1); }),
              "[doc] Bad unsigned number format:x, for attribute:n at line:5");
}

TEST(AttributesStorage, BadChoiceNamesBothChoices)
{
    EXPECT_EQ(errorOf([&] { (void)storage("yes").getChoice("n", "true", "false"); }),
              "[doc] Bad value: `yes', for attribute:`n'. Must be `true' or `false'. at line:5");
    // The words are compared with their case, so "On" is neither choice, and the default does not
    // hide the bad value.
    EXPECT_EQ(errorOf([&] { (void)storage("On").getChoiceOr("n", "on", "off", false); }),
              "[doc] Bad value: `On', for attribute:`n'. Must be `on' or `off'. at line:5");
}

TEST(XMLException, TextShowsOnlyKnownNumbers)
{
    // A value of -1 means unknown and is left out, while 0 is a real position and is printed.
    struct Case {
        int32_t line, linePos, absPos;
        const char* what;
    } cases[] = {{-1, -1, -1, "[d] m"},
                 {3, 7, 40, "[d] m at line:3 linePos:7 absPos:40"},
                 {-1, 0, -1, "[d] m at linePos:0"},
                 {-1, -1, 9, "[d] m at absPos:9"}};
    for (const Case& c : cases) {
        XML::XMLException e("m", "d", c.line, c.linePos, c.absPos);
        EXPECT_STREQ(e.what(), c.what);
        EXPECT_EQ(e.reason, "m");
    }
    XML::XMLException fromPos("m", "d", XML::Position{});
    EXPECT_STREQ(fromPos.what(), "[d] m at line:1");
}

} // namespace
