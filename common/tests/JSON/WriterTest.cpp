/*
 * Checks the exact text that the JSON writing code appends to a string, from single escaped bytes
 * up to nested trees and builders. Expected text comes either from literals or, for the generated
 * runs, from a plain byte-by-byte escaper used as the reference. The builders and the tree writer
 * append to a string the caller owns, so the tests write the opening bracket themselves and leave
 * the closing one to close(). Several writers often share one string, which makes the order of
 * calls the order of the output.
 */
#include "JSON/Writer.h"

#include "JSON/Array.h"
#include "JSON/Object.h"
#include "JSON/Parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(WriterTest, EscapesEveryControlByteQuoteAndBackslash)
{
    struct Case {
        std::string in;
        std::string out;
    };
    // Only bytes below 0x20, the quote and the backslash change. 0x7F and everything from 0x80 up
    // pass through as they are, even a lone 0xFF that is not valid UTF-8.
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
        // The leading "<" must survive, which shows that the call appends and does not overwrite.
        std::string out = "<";
        JSON::appendEscaped(out, c.in);
        EXPECT_EQ(out, "<" + c.out) << c.in;
    }
}

// One byte at a time, as the escaping table reads.
std::string escapedByteByByte(const std::string& in)
{
    static const char hex[] = "0123456789abcdef";
    std::string out;
    // The byte must be unsigned: where char is signed, 0xC3 would be negative, pass the c < 0x20
    // test and index hex out of range.
    for (unsigned char c : in) {
        switch (c) {
        case '\b': out += "\\b"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\f': out += "\\f"; break;
        case '\r': out += "\\r"; break;
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        default:
            if (c < 0x20)
                out += std::string("\\u00") + hex[c >> 4] + hex[c & 0xF];
            else
                out += char(c);
        }
    }
    return out;
}

TEST(WriterTest, RunsOfEveryLengthWithEscapesAnywhereAreWrittenAlikeByEveryWriter)
{
    // Plain runs of every length up to 70 with one escape at each place, runs of escapes only,
    // and long runs: through appendEscaped, the tree writer (keys and values) and a tree node
    // written into a builder.
    std::vector<std::string> texts;
    for (size_t n = 0; n <= 70; ++n) {
        std::string plain(n, 'x');
        // For n = 5 this gives C3 'b' 'c' C3 'e': bytes above 0x7F are mixed in, and none needs an
        // escape.
        for (size_t i = 0; i < n; ++i) plain[i] = char(i % 3 == 0 ? '\xC3' : 'a' + i % 26);
        texts.push_back(plain);
        for (size_t at = 0; at < n; ++at) {
            std::string t = plain;
            t[at] = "\"\\\x01\n\x1f"[at % 5];
            texts.push_back(t);
        }
        // With n = 0 this is the empty string, so empty keys and values are covered too.
        texts.push_back(std::string(n, '\x02'));
    }
    texts.push_back(std::string(100000, 'p') + "\"" + std::string(70000, 'q'));
    texts.push_back(std::string(30000, '\\'));
    for (const std::string& t : texts) {
        std::string want = escapedByteByByte(t);
        std::string direct = "<";
        JSON::appendEscaped(direct, t);
        ASSERT_EQ(direct, "<" + want) << t.size();

        Utils::StrSlice slice(t.data(), int32_t(t.size()));
        JSON::Object o;
        o.putString(slice, t);
        auto* child = new JSON::Object();
        child->putString("k", t);
        JSON::Object parent;
        parent.add(slice, child);
        std::string tree = "<";
        o.write(tree);
        parent.write(tree);
        ASSERT_EQ(tree, "<{\"" + want + "\":\"" + want + "\"}{\"" + want + "\":{\"k\":\"" + want + "\"}}") << t.size();

        std::string built = "[";
        JSON::ArrayBuilder b(built);
        // The comma between the two objects comes from the builder; the direct writes above put
        // none between theirs.
        child->write(b);
        parent.write(b);
        b.close();
        ASSERT_EQ(built, "[{\"k\":\"" + want + "\"},{\"" + want + "\":{\"k\":\"" + want + "\"}}]") << t.size();
    }
}

TEST(WriterTest, BuildersTrackSeparatorsAndCloseOnce)
{
    std::string out = "{";
    JSON::ObjectBuilder o(out);
    o.add("na\"me", "va\nlue");
    // A raw key is copied unescaped, so its quote shows up bare in the expected text, while the
    // value is still quoted.
    o.addRawKey("raw\"", "x");
    // rawKey leaves the value to the caller, who appends it to out directly; the next key still
    // gets its comma.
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
    // A repeated close adds nothing, or a second brace would follow the empty object.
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
    // The keys are given as b, a and expected back as a, b.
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
    // The entry is written under the name passed here, not its own key "l".
    tree.findEntry("l")->writeNamed(o, "named");
    o.close();
    EXPECT_EQ(out, R"({"first":"x","named":[true,"s"]})");
}

} // namespace
