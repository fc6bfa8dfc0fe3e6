#include "JSON/Writer.h"

#include "JSON/Array.h"
#include "JSON/Object.h"
#include "JSON/Parser.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(WriterTest, EscapesEveryControlByteQuoteAndBackslash)
{
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"\b\t\n\f\r", "\\b\\t\\n\\f\\r"},
        {"\"\\", "\\\"\\\\"},
        {std::string(1, '\0'), "\\u0000"},
        {"\x01\x1f\x0b\x7f", "\\u0001\\u001f\\u000b\x7f"},
        {"/ \xC3\xA9 \xF0\x9F\x98\x80 \xFF", "/ \xC3\xA9 \xF0\x9F\x98\x80 \xFF"},
        {"", ""},
        // Long texts: the escapes fall at every place within and across 16-byte blocks.
        {std::string(15, 'a') + "\x1f" + std::string(17, '\xC3') + "\"" + std::string(16, '\x7F') + "\\",
         std::string(15, 'a') + "\\u001f" + std::string(17, '\xC3') + "\\\"" + std::string(16, '\x7F') + "\\\\"},
        {std::string(40, '\xFF'), std::string(40, '\xFF')},
    };
    for (const Case& c : cases) {
        std::string out = "<";
        JSON::appendEscaped(out, c.in);
        EXPECT_EQ(out, "<" + c.out) << c.in;
    }
}

TEST(WriterTest, BuildersTrackSeparatorsAndCloseOnce)
{
    std::string out = "{";
    JSON::ObjectBuilder o(out);
    o.add("na\"me", "va\nlue");
    o.addRawKey("raw\"", "x");
    o.rawKey("num");
    out += "12";
    o.key("list");
    out += '[';
    JSON::ArrayBuilder a(out);
    JSON::ObjectBuilder e1 = JSON::Writer::openObject(a);
    e1.add("k", "v");
    e1.close();
    JSON::ObjectBuilder e2 = JSON::Writer::openObject(a);
    e2.close();
    e2.close();
    a.close();
    a.close();
    o.close();
    o.close();
    EXPECT_EQ(out, R"({"na\"me":"va\nlue","raw"":"x","num":12,"list":[{"k":"v"},{}]})");
}

TEST(WriterTest, TreeNodesWriteIntoBuilders)
{
    JSON::Object tree;
    JSON::parseInto(&tree, R"({"o":{"b":1,"a":2},"l":[true,"s"]})");
    std::string out = "[";
    JSON::ArrayBuilder a(out);
    tree.findObject("o")->write(a);
    tree.findArray("l")->write(a);
    a.close();
    EXPECT_EQ(out, R"([{"a":2,"b":1},[true,"s"]])");

    out = "{";
    JSON::ObjectBuilder o(out);
    o.add("first", "x");
    tree.findEntry("l")->writeNamed(o, "named");
    o.close();
    EXPECT_EQ(out, R"({"first":"x","named":[true,"s"]})");
}

} // namespace
