// Round trips of the sample documents: parse into a tree, write it back, and compare the text
// with a canonical re-serialisation of the sample made by an independent library (nlohmann-json:
// members in std::map byte order, no white space, the same escaping; it reformats fractions, so
// number tokens are compared apart), and with the sample itself for what the writer keeps
// unchanged: every number text and every escape.
#include "JSON/Object.h"
#include "TestSupport/TestPaths.h"

#include "JSON/Array.h"
#include "JSON/Parser.h"
#include "TestSupport/JsonRoot.h"
#include "TestSupport/ReadFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using TestSupport::readFile;

// Number tokens and escape sequences of a JSON text, each sorted.
struct Tokens {
    std::vector<std::string> numbers;
    std::vector<std::string> escapes;
};

Tokens tokensOf(const std::string& t)
{
    Tokens out;
    for (size_t i = 0; i < t.size();) {
        char c = t[i];
        if (c == '"') {
            for (++i; i < t.size() && t[i] != '"'; ++i) {
                if (t[i] == '\\') {
                    size_t n = t[i + 1] == 'u' ? 6 : 2;
                    out.escapes.push_back(t.substr(i, n));
                    i += n - 1;
                }
            }
            ++i;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            size_t j = i + 1;
            while (j < t.size() && std::strchr("0123456789.eE+-", t[j])) ++j;
            out.numbers.push_back(t.substr(i, j - i));
            i = j;
        } else {
            ++i;
        }
    }
    std::sort(out.numbers.begin(), out.numbers.end());
    std::sort(out.escapes.begin(), out.escapes.end());
    return out;
}

// The text with every number token outside strings replaced by 0.
std::string withoutNumbers(const std::string& t)
{
    std::string out;
    out.reserve(t.size());
    for (size_t i = 0; i < t.size();) {
        char c = t[i];
        if (c == '"') {
            size_t j = i + 1;
            while (j < t.size() && t[j] != '"') j += t[j] == '\\' ? 2 : 1;
            out.append(t, i, j + 1 - i);
            i = j + 1;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            while (i < t.size() && std::strchr("0123456789.eE+-", t[i])) ++i;
            out.push_back('0');
        } else {
            out.push_back(c);
            ++i;
        }
    }
    return out;
}

// Every object's keys strictly ascending by bytes; returns the number of objects seen.
size_t checkKeyOrder(const JSON::Entry& e)
{
    size_t objects = 0;
    if (e.kind() == JSON::Kind::Object) {
        const auto& o = static_cast<const JSON::Object&>(e);
        ++objects;
        const JSON::Object::Member* prev = nullptr;
        for (const JSON::Object::Member& m : o) {
            if (prev) {
                size_t n = std::min(prev->nameLength(), m.nameLength());
                int c = std::memcmp(prev->name, m.name, n);
                EXPECT_TRUE(c < 0 || (c == 0 && prev->nameLength() < m.nameLength()))
                    << prev->key() << " before " << m.key();
            }
            prev = &m;
            objects += checkKeyOrder(*m.entry);
        }
    } else if (e.kind() == JSON::Kind::Array) {
        for (const JSON::Entry* el : static_cast<const JSON::Array&>(e)) objects += checkKeyOrder(*el);
    }
    return objects;
}

struct Sample {
    const char* file;
    size_t minObjects;
};

class RoundTripTest : public ::testing::TestWithParam<Sample> {};

TEST_P(RoundTripTest, WritesTheCanonicalTextAndKeepsNumbersAndEscapes)
{
    std::string original = readFile(std::string(TK_TESTDATA_DIR) + "/json/" + GetParam().file);
    ASSERT_FALSE(original.empty());

    TestSupport::JsonRoot root;
    root.parse(original);
    std::string written = root.write();

    // Byte for byte what an independent serialiser makes of the sample, numbers aside.
    std::string canonical = withoutNumbers(nlohmann::json::parse(original).dump(-1, ' ', false));
    std::string shape = withoutNumbers(written);
    EXPECT_EQ(shape.size(), canonical.size());
    EXPECT_TRUE(shape == canonical)
        << "first difference at byte "
        << std::mismatch(shape.begin(), shape.end(), canonical.begin(), canonical.end()).first - shape.begin();

    // Keys in byte order everywhere.
    EXPECT_GE(checkKeyOrder(root.entry()), GetParam().minObjects);

    // Number texts and escape sequences exactly as the sample has them.
    Tokens a = tokensOf(original), b = tokensOf(written);
    EXPECT_GT(a.numbers.size(), 1000u);
    EXPECT_EQ(a.numbers, b.numbers);
    EXPECT_EQ(a.escapes, b.escapes);

    // The written text is a fixed point.
    TestSupport::JsonRoot again;
    again.parse(written);
    EXPECT_TRUE(again.write() == written);
}

INSTANTIATE_TEST_SUITE_P(Samples, RoundTripTest,
                         ::testing::Values(Sample{"twitter.json", 100}, Sample{"citm_catalog.json", 100},
                                           Sample{"canada.json", 4}, Sample{"mesh.json", 3}, Sample{"numbers.json", 0}),
                         [](const ::testing::TestParamInfo<Sample>& info) {
                             return std::string(info.param.file).substr(0, std::strlen(info.param.file) - 5);
                         });

TEST(RoundTripTest, EscapesDecodedAndWrittenBackCanonically)
{
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {R"({"s":"\u0041\u00e9\uD83D\uDE00"})", "{\"s\":\"A\xC3\xA9\xF0\x9F\x98\x80\"}"},
        {R"({"s":"\/\b\f\n\r\t\"\\"})", R"({"s":"/\b\f\n\r\t\"\\"})"},
        {R"({"s":"\u0000\u001F\u007f"})", "{\"s\":\"\\u0000\\u001f\x7f\"}"},
        {R"({"k\u0022ey":1})", R"({"k\"ey":1})"},
    };
    for (const Case& c : cases) {
        JSON::Object o;
        JSON::parseInto(&o, c.in);
        std::string out;
        o.write(out);
        EXPECT_EQ(out, c.out) << c.in;
    }
}

} // namespace
