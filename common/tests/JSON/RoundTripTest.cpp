// Round trips of the shared sample documents: parse into a tree, write it back, and compare the
// text with a canonical re-serialisation of the sample made by an independent library
// (nlohmann-json: members in std::map byte order, no white space, the same escaping), and with
// the sample itself for what the writer keeps unchanged: every number text and every escape.
#include "JSON/Object.h"

#include "JSON/Array.h"
#include "JSON/Parser.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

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
            while (j < t.size() && std::strchr("0123456789.eE+-", t[j]))
                ++j;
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
                size_t n = std::min(prev->nameLength, m.nameLength);
                int c = std::memcmp(prev->name, m.name, n);
                EXPECT_TRUE(c < 0 || (c == 0 && prev->nameLength < m.nameLength))
                    << prev->key() << " before " << m.key();
            }
            prev = &m;
            objects += checkKeyOrder(*m.entry);
        }
    } else if (e.kind() == JSON::Kind::Array) {
        for (const JSON::Entry* el : static_cast<const JSON::Array&>(e))
            objects += checkKeyOrder(*el);
    }
    return objects;
}

class RoundTripTest : public ::testing::TestWithParam<const char*> {};

TEST_P(RoundTripTest, WritesTheCanonicalTextAndKeepsNumbersAndEscapes)
{
    std::string original = readFile(std::string(TK_TESTDATA_DIR "/json/") + GetParam());
    ASSERT_FALSE(original.empty());

    JSON::Object root;
    JSON::parseInto(&root, original);
    std::string written;
    root.write(written);

    // Byte for byte what an independent serialiser makes of the sample.
    std::string canonical = nlohmann::json::parse(original).dump(-1, ' ', false);
    EXPECT_EQ(written.size(), canonical.size());
    EXPECT_TRUE(written == canonical) << "first difference at byte "
                                      << std::mismatch(written.begin(), written.end(), canonical.begin(),
                                                       canonical.end()).first - written.begin();

    // Keys in byte order everywhere.
    EXPECT_GT(checkKeyOrder(root), 100u);

    // Number texts and escape sequences exactly as the sample has them.
    Tokens a = tokensOf(original), b = tokensOf(written);
    EXPECT_GT(a.numbers.size(), 1000u);
    EXPECT_EQ(a.numbers, b.numbers);
    EXPECT_EQ(a.escapes, b.escapes);

    // The written text is a fixed point.
    JSON::Object again;
    JSON::parseInto(&again, written);
    std::string twice;
    again.write(twice);
    EXPECT_TRUE(twice == written);
}

INSTANTIATE_TEST_SUITE_P(SharedSamples, RoundTripTest, ::testing::Values("twitter.json", "citm_catalog.json"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param).substr(0, std::strlen(info.param) - 5);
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
