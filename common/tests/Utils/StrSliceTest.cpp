#include "Utils/StrSlice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Utils::StrSlice;

std::vector<std::string> strs(const std::vector<StrSlice>& parts)
{
    std::vector<std::string> out;
    for (const StrSlice& p : parts) out.push_back(p.str());
    return out;
}

// Checks a result slice: null, or non-null with the text.
void expectSlice(StrSlice got, const char* want, const std::string& what)
{
    if (!want) {
        EXPECT_TRUE(got.isNull()) << what << " gave [" << got.str() << "]";
        EXPECT_EQ(got.size(), 0) << what;
    } else {
        EXPECT_FALSE(got.isNull()) << what;
        EXPECT_EQ(got.str(), want) << what;
    }
}

TEST(StrSliceTest, NullAndConstruction)
{
    StrSlice null;
    EXPECT_TRUE(null.isNull());
    EXPECT_TRUE(null.empty());
    EXPECT_TRUE(StrSlice(static_cast<const char*>(nullptr)).isNull());
    std::string s = "abc";
    StrSlice a(s);
    EXPECT_EQ(a.data(), s.data());
    EXPECT_EQ(a.size(), 3);
    EXPECT_TRUE(a == "abc");
    EXPECT_FALSE(a == "abd");
    EXPECT_TRUE(StrSlice("ABC").equalsNoCase("abc"));
    EXPECT_EQ(a.sub(1).str(), "bc");
    EXPECT_EQ(a.sub(1, 1).str(), "b");
    EXPECT_EQ(a.sub(5).size(), 0);
}

TEST(StrSliceTest, FindCharAndAny)
{
    StrSlice s("a:b;c");
    EXPECT_EQ(s.findChar(':'), 1);
    EXPECT_EQ(s.findChar('c'), 4);
    EXPECT_EQ(s.findChar('x'), -1);
    EXPECT_EQ(StrSlice().findChar('x'), -1);
    EXPECT_EQ(s.findAny(";:"), 1);
    EXPECT_EQ(s.findAny("c;", 2), 3);
    EXPECT_EQ(s.findAny("xyz"), -1);
    // A zero byte inside the slice is found by an explicit set length.
    const char withZero[] = {'a', '\0', 'b'};
    EXPECT_EQ(StrSlice(withZero, 3).findAny("\0", 1), 1);
}

TEST(StrSliceTest, ContainsTestsTheLastPosition)
{
    struct Case {
        const char* slice;
        const char* text;
        bool found;
    } cases[] = {
        {"hello", "lo", true}, {"hello", "hello", true},   {"hello", "he", true},  {"hello", "", true},
        {"", "", true},        {"hello", "hellox", false}, {"hello", "ol", false}, {"aab", "ab", true},
    };
    for (const Case& c : cases) EXPECT_EQ(StrSlice(c.slice).contains(c.text), c.found) << c.slice << " / " << c.text;
    EXPECT_TRUE(StrSlice("abc").contains("bcd", 2));
}

TEST(StrSliceTest, Prefixes)
{
    EXPECT_FALSE(StrSlice("").startsWith(""));
    EXPECT_TRUE(StrSlice("abc").startsWith(""));
    EXPECT_TRUE(StrSlice("abc").startsWith("ab"));
    EXPECT_FALSE(StrSlice("abc").startsWith("abcd"));
    EXPECT_FALSE(StrSlice("abc").startsWith("b"));
    EXPECT_TRUE(StrSlice("Content-Length: 5").startsWithNoCase("content-length:"));
    EXPECT_FALSE(StrSlice("Content").startsWithNoCase("contend"));
    EXPECT_FALSE(StrSlice("").startsWithNoCase(""));
    EXPECT_TRUE(StrSlice("abc").startsWithBytes("ab", 2));
    EXPECT_FALSE(StrSlice("a").startsWithBytes("ab", 2));
    EXPECT_TRUE(StrSlice("").startsWithBytes("", 0));

    StrSlice s("chat:42");
    EXPECT_FALSE(s.skipPrefix("room:"));
    EXPECT_EQ(s.str(), "chat:42");
    EXPECT_TRUE(s.skipPrefix("chat:"));
    EXPECT_EQ(s.str(), "42");
    EXPECT_TRUE(s.skipBytes("4", 1));
    EXPECT_EQ(s.str(), "2");
    EXPECT_FALSE(s.skipBytes("23", 2));
    EXPECT_EQ(s.str(), "2");
}

TEST(StrSliceTest, SuffixAndTruncate)
{
    StrSlice s("file.tar.gz");
    EXPECT_FALSE(s.skipSuffix(".zip"));
    EXPECT_TRUE(s.skipSuffix(".gz"));
    EXPECT_EQ(s.str(), "file.tar");
    EXPECT_FALSE(StrSlice("gz").skipSuffix("x.gz"));
    StrSlice t("key;rest;more");
    EXPECT_TRUE(t.truncateAt(';'));
    EXPECT_EQ(t.str(), "key");
    EXPECT_FALSE(t.truncateAt('!'));
    EXPECT_EQ(t.str(), "key");
}

TEST(StrSliceTest, Trim)
{
    StrSlice s(" \t\r\nvalue \r\n\t ");
    s.trimLeft();
    EXPECT_EQ(s.str(), "value \r\n\t ");
    s.trimRight();
    EXPECT_EQ(s.str(), "value");
    StrSlice blank(" \t ");
    EXPECT_EQ(blank.trimLeft().trimRight().size(), 0);
}

TEST(StrSliceTest, PartsAroundCharacters)
{
    struct Case {
        const char* op;
        const char* in;
        char c;
        const char* want; // null: a null slice
    } cases[] = {
        {"before", ":x", ':', nullptr},
        {"before", "a:x", ':', "a"},
        {"before", "ax", ':', nullptr},
        {"after", "a:b:c", ':', "b:c"},
        {"after", "a:", ':', ""},
        {"after", "abc", ':', nullptr},
        {"afterLast", "a:b:c", ':', "c"},
        {"afterLast", "abc", ':', nullptr},
        {"beforeLast", "a:b:c", ':', "a:b"},
        {"beforeLast", ":c", ':', ""},
        {"beforeLast", "abc", ':', nullptr},
    };
    for (const Case& c : cases) {
        StrSlice s(c.in);
        std::string op = c.op;
        StrSlice got = op == "before"      ? s.before(c.c)
                       : op == "after"     ? s.after(c.c)
                       : op == "afterLast" ? s.afterLast(c.c)
                                           : s.beforeLast(c.c);
        expectSlice(got, c.want, op + "(" + c.in + ")");
    }
}

TEST(StrSliceTest, BaseName)
{
    EXPECT_EQ(StrSlice("a/b\\c").baseName().str(), "c");
    EXPECT_EQ(StrSlice("abc").baseName().str(), "abc");
    EXPECT_EQ(StrSlice("dir/").baseName().str(), "dir/");
    EXPECT_EQ(StrSlice("/usr/src/Buffer.cpp").baseName().str(), "Buffer.cpp");
}

TEST(StrSliceTest, AfterAndBeforeTextLeaveOutATextThatEndsTheSlice)
{
    struct Case {
        const char* in;
        const char* text;
        const char* after; // null: null slice
        const char* before;
    } cases[] = {
        {"key=z", "=", "z", "key"},     {"key=", "=", nullptr, nullptr}, // the text ends the slice
        {"==", "==", nullptr, nullptr},                                  // the text is the whole slice
        {"a==", "=", "=", "a"},                                          // its first place is earlier
        {"a=b=c", "=", "b=c", "a"},     {"a-->b-->", "-->", "b-->", "a"},
        {"abc", "x", nullptr, nullptr}, {"ab", "abc", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        StrSlice s(c.in);
        expectSlice(s.afterText(c.text), c.after, std::string("afterText(") + c.in + ", " + c.text + ")");
        expectSlice(s.beforeText(c.text), c.before, std::string("beforeText(") + c.in + ", " + c.text + ")");
    }
    // An explicit text length.
    EXPECT_EQ(StrSlice("a: b").afterText(": x", 2).str(), "b");
}

TEST(StrSliceTest, Split)
{
    struct Case {
        const char* in;
        bool skipEmpty;
        int32_t maxParts;
        std::vector<std::string> want;
    } cases[] = {
        {"a,,b,", true, 0, {"a", "b"}},
        {"a,,b,", false, 0, {"a", "", "b"}},
        {"a,,b,", false, 2, {"a", ",b,"}},
        {",a", false, 0, {"", "a"}},
        {",a,b", true, 2, {"a", "b"}},
        {"a,b,c", false, 3, {"a", "b", "c"}},
        {"a,b,c,d", false, 3, {"a", "b", "c,d"}},
        {"abc", false, 1, {"abc"}},
        {"", false, 0, {}},
        {",", false, 0, {""}},
        {"a,", false, 2, {"a"}},
    };
    std::vector<StrSlice> out{StrSlice("stale")};
    for (const Case& c : cases) {
        int32_t n = StrSlice(c.in).split(',', out, c.skipEmpty, c.maxParts);
        EXPECT_EQ(strs(out), c.want) << c.in << " skip=" << c.skipEmpty << " m=" << c.maxParts;
        EXPECT_EQ(n, static_cast<int32_t>(c.want.size()));
    }
}

TEST(StrSliceTest, SplitArgs)
{
    struct Case {
        const char* in;
        std::vector<std::string> want;
    } cases[] = {
        {"", {}},
        {" \t ", {}},
        {"a b\tc", {"a", "b", "c"}},
        {"  lead  trail  ", {"lead", "trail"}},
        {"say \"hello world\" 'x y'", {"say", "hello world", "x y"}},
        {"\"a \\\" b\" c", {"a \\\" b", "c"}}, // backslash keeps the quote inside, and stays
        {"'unterminated word", {"unterminated word"}},
        {"\"\" x", {"", "x"}},
        {"\"ab\"cd", {"ab", "cd"}},
        {"it's", {"it's"}},
    };
    std::vector<StrSlice> words{StrSlice("stale")};
    for (const Case& c : cases) {
        int32_t n = StrSlice(c.in).splitArgs(words);
        EXPECT_EQ(strs(words), c.want) << c.in;
        EXPECT_EQ(n, static_cast<int32_t>(c.want.size()));
    }
}

TEST(StrSliceTest, ReadingNumbersAdvances)
{
    StrSlice s("123.456x");
    EXPECT_EQ(s.readUInt(), 123u);
    EXPECT_EQ(s.str(), ".456x");
    EXPECT_EQ(s.readUInt(), 0u);
    EXPECT_EQ(s.str(), ".456x");
    s.advance(1);
    EXPECT_EQ(s.readUInt64(), 456u);
    EXPECT_EQ(s.str(), "x");
    StrSlice big("18446744073709551615");
    EXPECT_EQ(big.readUInt64(), 18446744073709551615ull);
    EXPECT_TRUE(big.empty());
}

TEST(StrSliceTest, NumberConversions)
{
    EXPECT_EQ(StrSlice("42abc").toUInt(), 42u);
    EXPECT_EQ(StrSlice("abc").toUInt(), 0u);
    EXPECT_EQ(StrSlice("4294967296").toUInt(), 0u); // wraps modulo 2^32
    EXPECT_EQ(StrSlice("4294967297").toUInt(), 1u);
    EXPECT_EQ(StrSlice("12345678901").toUInt64(), 12345678901ull);
    EXPECT_EQ(StrSlice("-12ab").toInt(), -12);
    EXPECT_EQ(StrSlice("12ab").toInt(), 12);
    EXPECT_EQ(StrSlice("--1").toInt(), 0);
    EXPECT_EQ(StrSlice("fFz").hexToUInt(), 0xFFu);
    EXPECT_EQ(StrSlice("1234567890abcdef1").hexToUInt(), 0x90abcdefu * 16u + 1u); // keeps the low bits
    EXPECT_EQ(StrSlice("DEADBEEFcafe0001").hexToUInt64(), 0xDEADBEEFCAFE0001ull);
    EXPECT_EQ(StrSlice("+1 (555) 01").digitsOnlyToUInt64(), 155501u);
    EXPECT_EQ(StrSlice("").digitsToUInt(), 0u);
    EXPECT_EQ(StrSlice("907").digitsToUInt(), 907u);
    EXPECT_EQ(StrSlice("1:").digitsToUInt(), 1u * 10u + static_cast<uint32_t>(':' - '0')); // unchecked
    EXPECT_EQ(StrSlice("9007199254740993").digitsToUInt64(), 9007199254740993ull);
    EXPECT_EQ(StrSlice("-35").digitsToInt(), -35);
    EXPECT_EQ(StrSlice("35").digitsToInt(), 35);
}

} // namespace
