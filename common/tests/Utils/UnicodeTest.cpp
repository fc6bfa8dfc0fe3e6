/*
 * Checks the UTF-8 decoder, encoder and validator, the case tables with the lookups for single
 * code points, and the conversions of whole strings to upper case and to wide characters. Most
 * tests walk a table of cases. The functions differ in how they treat bad input: nextCodePoint
 * answers '?' and logs, appendUpperUtf8 copies the bytes through, and utf8ToWide gives up the
 * whole string.
 */
#include "Utils/unicode.h"

#include "TestSupport/LogCapture.h"
#include "Utils/CaseTables.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Utils::StrSlice;

TEST(UnicodeTest, DecodesEveryLength)
{
    // The old five and six byte forms count as well, up to 0x7FFFFFFF. In F8 88 80 80 80 the lead
    // byte adds no bits and 88 adds 8 << 18, which is 0x200000.
    struct Case {
        std::string bytes;
        uint32_t cp;
    } cases[] = {
        {"A", 'A'},
        {"\xc3\xa9", 0xE9},
        {"\xe2\x82\xac", 0x20AC},
        {"\xf0\x9f\x98\x80", 0x1F600},
        {"\xf8\x88\x80\x80\x80", 0x200000},
        {"\xfd\xbf\xbf\xbf\xbf\xbf", 0x7FFFFFFF},
    };
    for (const Case& c : cases) {
        const std::string withTail = c.bytes + "z";
        StrSlice r(withTail);
        EXPECT_EQ(Utils::nextCodePoint(r), c.cp);
        EXPECT_EQ(r.str(), "z"); // consumed exactly the sequence
        EXPECT_EQ(Utils::firstCodePoint(StrSlice(c.bytes)), c.cp);
        std::string out;
        // The result is the number of bytes appended. The cast loses nothing, as the largest code
        // point here is INT32_MAX.
        EXPECT_EQ(Utils::appendUtf8(out, static_cast<int32_t>(c.cp)), static_cast<int>(c.bytes.size()));
        EXPECT_EQ(out, c.bytes);
    }
    StrSlice empty;
    // An empty slice gives 0 rather than '?', so 0 can mean the end of the text as well as a zero
    // byte.
    EXPECT_EQ(Utils::nextCodePoint(empty), 0u);
    std::string out = "x";
    // A negative code point appends nothing and leaves the string as it was.
    EXPECT_EQ(Utils::appendUtf8(out, -5), 0);
    EXPECT_EQ(out, "x");
}

TEST(UnicodeTest, MalformedInputGivesQuestionMarkAndLogs)
{
    // How much is consumed depends on the error. A bad first byte takes one byte, a sequence cut
    // short takes all that is left, and a bad tail byte still takes the full length: E2 41 82 asks
    // for two tail bytes, so the reader stands at "z". The logged excerpt of a bad first byte ends
    // after ten bytes, here FE and nine of the twelve letters. Literals are split where a
    // following letter would be read as part of the hex escape.
    struct Case {
        std::string bytes;
        std::string rest; // left in the reader
        std::vector<std::string> logs;
    } cases[] = {
        {"\xc3", "", {"Not enought data for UTF8 char (need 1, have 0)"}},
        {"\xf0\x9f\x98", "", {"Not enought data for UTF8 char (need 3, have 2)"}},
        {"\x80zz", "zz", {"Bad UTF8 first char 0x80 [\x80zz]"}},
        {"\xfe"
         "abcdefghijkl",
         "abcdefghijkl",
         {"Bad UTF8 first char 0xfe [\xfe"
          "abcdefghi]"}},
        {"\xffz", "z", {"Bad UTF8 first char 0xff [\xffz]"}},
        {"\xe2\x41\x82z", "z", {"Bad UTF8 tail char 0x41 [\xe2\x41\x82z]"}},
        // Every tail byte that is not 10xxxxxx has its own line.
        {"\xe2\x41\x42z", "z", {"Bad UTF8 tail char 0x41 [\xe2\x41\x42z]", "Bad UTF8 tail char 0x42 [\xe2\x41\x42z]"}},
    };
    for (const Case& c : cases) {
        TestSupport::LogCapture log;
        StrSlice r(c.bytes);
        EXPECT_EQ(Utils::nextCodePoint(r), static_cast<uint32_t>('?'));
        EXPECT_EQ(r.str(), c.rest);
        // An ASSERT, because the loop below indexes the records by the expected count.
        ASSERT_EQ(log.records().size(), c.logs.size()) << c.bytes;
        for (size_t i = 0; i < c.logs.size(); ++i) {
            EXPECT_EQ(log.records()[i].level, Log::FLT);
            EXPECT_EQ(log.records()[i].text, c.logs[i]);
            EXPECT_EQ(StrSlice(log.records()[i].file).baseName().str(), "unicode.cpp");
        }
    }
}

TEST(UnicodeTest, Validation)
{
    // An empty text is valid, and so is the six byte form, which utf8ToWide would refuse as beyond
    // U+10FFFF.
    struct Case {
        std::string bytes;
        bool valid;
    } cases[] = {
        {"", true},
        {"plain ascii", true},
        {"\xc3\xa9t\xc3\xa9", true},
        {"\xf0\x9f\x98\x80", true},
        {"\xfd\xbf\xbf\xbf\xbf\xbf", true},
        {"\x80", false},
        {"a\xc3", false},
        {"\xc3\x41", false},
        {"\xfe", false},
        {"\xff\xbf", false},
        {"\xe2\x82", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utils::isValidUtf8(c.bytes.data(), static_cast<int32_t>(c.bytes.size())), c.valid) << c.bytes;
    // The length bounds the check: the sequence cut by it is invalid.
    EXPECT_FALSE(Utils::isValidUtf8("\xe2\x82\xac", 2));
}

TEST(UnicodeTest, CaseTablesAreSortedAndDisjoint)
{
    using Table = std::pair<const Utils::CaseRange*, size_t>;
    for (auto [table, size] : {Table{Utils::kLowerCaseRanges, Utils::kLowerCaseRangesSize},
                               Table{Utils::kUpperCaseRanges, Utils::kUpperCaseRangesSize}}) {
        ASSERT_GT(size, 500u);
        for (size_t i = 1; i < size; ++i) {
            // A range covers first to first + count - 1, so the next may start right at first +
            // count: 0x61 + 26 is 0x7B, well below the 0xE0 that follows.
            EXPECT_GE(table[i].first, table[i - 1].first + table[i - 1].count) << i;
            EXPECT_GT(table[i].count, 0u);
        }
    }
    const auto& l = Utils::kLowerCaseRanges;
    EXPECT_EQ(l[0].first, 0x61u);
    EXPECT_EQ(l[0].mapped, 0x41u);
    EXPECT_EQ(l[0].count, 26u);
    // The gap between the ranges is deliberate data: 0xE0 + 23 ends at 0xF6, which leaves out the
    // division sign 0xF7. The range from 0xF8 stops at 0xFE, because 0xFF maps to 0x178 and not by
    // the same distance.
    EXPECT_EQ(l[1].first, 0xE0u);
    EXPECT_EQ(l[1].count, 23u);
    EXPECT_EQ(l[2].first, 0xF8u);
    EXPECT_EQ(l[2].mapped, 0xD8u);
    EXPECT_EQ(l[2].count, 7u);
}

TEST(UnicodeTest, LowerAndUpperMembership)
{
    // A code point without an upper case maps to itself. Two entries are easy to get wrong: 0xB5
    // counts as upper here, and 0xDF as neither lower nor upper.
    struct Case {
        uint32_t cp;
        bool lower, upper;
        uint32_t toUpper;
    } cases[] = {
        {'a', true, false, 'A'},          {'z', true, false, 'Z'},         {'A', false, true, 'A'},
        {'0', false, false, '0'},         {0xE9, true, false, 0xC9},       {0xC9, false, true, 0xC9},
        {0xF7, false, false, 0xF7},       {0xFF, true, false, 0x178},      {0x178, false, true, 0x178},
        {0xB5, false, true, 0xB5},        {0x101, true, false, 0x100},     {0x100, false, true, 0x100},
        {0x3B1, true, false, 0x391},      {0x391, false, true, 0x391},     {0x430, true, false, 0x410},
        {0x44F, true, false, 0x42F},      {0x10D0, true, false, 0x1C90},   {0x16E60, true, false, 0x16E40},
        {0x16E7F, true, false, 0x16E5F},  {0x1E922, true, false, 0x1E900}, {0x4E2D, false, false, 0x4E2D},
        {0x1F600, false, false, 0x1F600}, {0xDF, false, false, 0xDF},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utils::isLower(c.cp), c.lower) << std::hex << c.cp;
        EXPECT_EQ(Utils::isUpper(c.cp), c.upper) << std::hex << c.cp;
        EXPECT_EQ(Utils::toUpper(c.cp), c.toUpper) << std::hex << c.cp;
    }
}

TEST(UnicodeTest, AppendUpper)
{
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {"hello, World 42", "HELLO, WORLD 42"},
        {"\xc3\xa9t\xc3\xa9", "\xc3\x89T\xc3\x89"}, // été
        {"\xd0\xbf\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82",
         "\xd0\x9f\xd0\xa0\xd0\x98\xd0\x92\xd0\x95\xd0\xa2"}, // привет
        {"\xc3\xbf", "\xc5\xb8"},                             // ÿ -> Ÿ, 2 bytes each
        {"\xe1\x83\x90", "\xe1\xb2\x90"},                     // Georgian
        {"stra\xc3\x9f"
         "e",
         "STRA\xc3\x9f"
         "E"}, // ß has no simple upper case
        {"\xe4\xb8\xad\xf0\x9f\x98\x80x", "\xe4\xb8\xad\xf0\x9f\x98\x80X"},
        {"a\x80"
         "b\xc3",
         "A\x80"
         "B\xc3"}, // bad bytes copied as they were
    };
    for (const Case& c : cases) {
        // The text already in the string must stay in front, which shows that the function
        // appends.
        std::string out = ">";
        Utils::appendUpperUtf8(out, StrSlice(c.in));
        EXPECT_EQ(out, ">" + c.out) << c.in;
    }
}

TEST(UnicodeTest, Utf8ToWide)
{
    // One bad sequence empties the whole result, so "ab" followed by a lone C3 does not give "ab".
    // C0 AF is overlong because it would decode to 0x2F, which fits in one byte. The expected
    // 0x1F600 as a single element needs a 32-bit wchar_t.
    struct Case {
        const char* in;
        std::wstring out;
    } cases[] = {
        {"", L""},
        {"abc", L"abc"},
        {"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", std::wstring{wchar_t(0xE9), wchar_t(0x20AC), wchar_t(0x1F600)}},
        {"ab\xc3", L""},               // truncated
        {"\xc0\xaf", L""},             // overlong
        {"\xed\xa0\x80", L""},         // surrogate
        {"\xf8\x88\x80\x80\x80", L""}, // beyond U+10FFFF
        {"\x80", L""},
    };
    for (const Case& c : cases) {
        // The caller owns the buffer and releases it with free, not delete. Bad input too gives a
        // buffer holding an empty string, not null.
        wchar_t* w = Utils::utf8ToWide(c.in);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(std::wstring(w), c.out) << c.in;
        std::free(w);
    }
}

} // namespace
