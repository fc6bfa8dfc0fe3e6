// The tree builder gathers the members and elements of each object and array on a scratch stack
// and gives them one block of their exact size when it closes; large ones move into a block of
// their own while they are read. These cases read a text, edit the tree, copy it and compare what
// the tree, its copy and its lookups hold.
#include "JSON/TreeBuilder.h"

#include "Exception.h"
#include "JSON/Arena.h"
#include "JSON/Array.h"
#include "JSON/Object.h"
#include "JSON/Parser.h"
#include "JSON/Value.h"
#include "JSON/Writer.h"
#include "TestSupport/JsonRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using TestSupport::JsonRoot;

std::string written(const JSON::Entry& e)
{
    if (e.kind() == JSON::Kind::Object) {
        std::string out;
        static_cast<const JSON::Object&>(e).write(out);
        return out;
    }
    std::string out = "[";
    JSON::ArrayBuilder b(out);
    for (const JSON::Entry* x : static_cast<const JSON::Array&>(e)) x->write(b);
    b.close();
    return out;
}

// "[0,1,…,n-1]" with each element made by item.
std::string listOf(int n, const std::function<std::string(int)>& item)
{
    std::string t = "[";
    for (int i = 0; i < n; ++i) t += (i ? "," : "") + item(i);
    return t + "]";
}

// "{…}" of n members "k<i>": item(i), the keys in the order given by at(i).
std::string objectOf(int n, const std::function<int(int)>& at, const std::function<std::string(int)>& item)
{
    std::string t = "{";
    for (int i = 0; i < n; ++i) t += std::string(i ? "," : "") + "\"k" + std::to_string(at(i)) + "\":" + item(at(i));
    return t + "}";
}

// The keys "k<i>" in byte order with their values, for objectOf's members.
std::string sortedObjectOf(int n, const std::function<std::string(int)>& item)
{
    std::vector<std::string> keys;
    for (int i = 0; i < n; ++i) keys.push_back("k" + std::to_string(i));
    std::sort(keys.begin(), keys.end());
    std::string t = "{";
    for (size_t i = 0; i < keys.size(); ++i)
        t += (i ? "," : "") + ("\"" + keys[i] + "\":") + item(std::stoi(keys[i].substr(1)));
    return t + "}";
}

// Where two texts part (npos when equal), to report large ones briefly.
size_t partAt(const std::string& a, const std::string& b)
{
    if (a == b) return std::string::npos;
    auto d = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return size_t(d.first - a.begin());
}

JSON::Object& objectAt(JsonRoot& r, const char* key)
{
    return r.object.safeObject(key);
}

TEST(TreeBuilderTest, ExactBlocksHoldWhatWasReadThroughEditsCopiesAndLargeMoves)
{
    auto number = [](int i) { return std::to_string(i); };
    auto pair = [](int i) { return "[" + std::to_string(i) + ",{\"v\":" + std::to_string(i) + "}]"; };
    struct Case {
        const char* name;
        std::string text;
        std::function<void(JsonRoot&)> edit; // may be empty
        std::string expected;                // the written tree after the edit (the text if empty)
    };
    const Case cases[] = {
        {"empty scopes", R"({"a":{},"b":[],"c":[[],{}],"d":[{"e":[]}]})", {}, ""},
        {"members put in order with the last of a repeated key",
         R"({"o":{"b":1,"a":2,"b":3,"c":{"z":1,"y":2,"z":[3]}},"p":{"a":1,"a":2}})",
         {},
         R"({"o":{"a":2,"b":3,"c":{"y":2,"z":[3]}},"p":{"a":2}})"},
        {"exact blocks grow by edits", R"({"o":{"a":1,"b":2,"c":3},"l":[1,2,3]})",
         [](JsonRoot& r) {
             JSON::Object& o = objectAt(r, "o");
             for (int i = 0; i < 20; ++i) o.putUInt64("n" + std::to_string(i), uint64_t(i));
             o.remove("b");
             o.putString("a", "replaced");
             for (int i = 0; i < 6; ++i) {
                 Utils::StrSlice v("7");
                 r.object.safeArray("l").onValue(&v, JSON::Kind::Number, nullptr);
             }
             r.object.safeArray("l").onObject(nullptr)->putString("x", "y");
         },
         std::string(R"({"l":[1,2,3,7,7,7,7,7,7,{"x":"y"}],"o":{"a":"replaced","c":3,)") +
             R"("n0":0,"n1":1,"n10":10,"n11":11,"n12":12,"n13":13,"n14":14,"n15":15,"n16":16,"n17":17,"n18":18,)" +
             R"("n19":19,"n2":2,"n3":3,"n4":4,"n5":5,"n6":6,"n7":7,"n8":8,"n9":9}})"},
        {"objects and arrays in array slots across their parents' close",
         R"([[{"a":[{"b":[1,[2,{"c":[]}]]}],"d":{"e":[[[]]]}}],[[],[[[{}]]]],{"f":[{"g":{"h":[0]}}]},3])",
         {},
         ""},
        {"keys of 0, 7 and 8 bytes and beyond ASCII",
         "{\"\":0,\"1234567\":7,\"12345678\":8,\"\xC3\xA9\xC3\xA9\xC3\xA9\":{\"\xE2\x82\xAC\":[\"\xF0\x9F\x98\x80\"]},"
         "\"a\\u0000b\":1,\"1234567\\n\":9}",
         [](JsonRoot& r) {
             EXPECT_EQ(r.object.getInt("1234567", -1), 7);
             EXPECT_EQ(r.object.getInt("12345678", -1), 8);
             EXPECT_EQ(r.object.getInt("", -1), 0);
             EXPECT_EQ(r.object.getInt(Utils::StrSlice("a\0b", 3), -1), 1);
             EXPECT_EQ(r.object.safeObject("\xC3\xA9\xC3\xA9\xC3\xA9").safeArray("\xE2\x82\xAC").size(), 1u);
             for (const JSON::Object::Member& m : r.object) EXPECT_EQ(m.name[m.nameLength()], '\0');
         },
         "{\"\":0,\"1234567\":7,\"1234567\\n\":9,\"12345678\":8,\"a\\u0000b\":1,"
         "\"\xC3\xA9\xC3\xA9\xC3\xA9\":{\"\xE2\x82\xAC\":[\"\xF0\x9F\x98\x80\"]}}"},
        {"a large nested array moves into its own block and keeps taking children",
         "{\"after\":[1],\"big\":" + listOf(9000, pair) + "}",
         [](JsonRoot& r) {
             const JSON::Array& big = r.object.safeArray("big");
             ASSERT_EQ(big.size(), 9000u);
             EXPECT_EQ(static_cast<const JSON::Array*>(big.at(8999))->safeObjectTry(1).getInt("v", -1), 8999);
         },
         ""},
        {"a large nested object moves into its own block, in any order",
         "{\"o\":" +
             objectOf(
                 6000, [](int i) { return (i * 7919) % 6000; }, number) +
             "}",
         {},
         "{\"o\":" + sortedObjectOf(6000, number) + "}"},
        {"a large array root and large arrays in its slots",
         "[" + listOf(5000, number) + "," + listOf(5000, pair) + "," + listOf(5000, number).substr(1),
         {},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JsonRoot r;
        r.parse(c.text);
        if (c.edit) c.edit(r);
        const std::string expected = c.expected.empty() ? c.text : c.expected;
        EXPECT_EQ(partAt(written(r.entry()), expected), std::string::npos);
        std::unique_ptr<JSON::Entry> copy(r.entry().clone());
        EXPECT_EQ(partAt(written(*copy), expected), std::string::npos);
        // The copy is independent: edits to it leave the tree as it was.
        if (copy->kind() == JSON::Kind::Object) static_cast<JSON::Object*>(copy.get())->putString("zz", "copy");
        EXPECT_EQ(partAt(written(r.entry()), expected), std::string::npos);
    }
}

// A key as JSON text (control bytes escaped, the rest as it stands).
std::string jsonKey(const std::string& key)
{
    std::string t = "\"";
    for (char c : key) {
        if (c == 0)
            t += "\\u0000";
        else if (c == '"' || c == '\\')
            t += std::string("\\") + c;
        else
            t += c;
    }
    return t + "\"";
}

TEST(TreeBuilderTest, KeysOfEveryLengthKeepTheirBytesOrderAndZeroWhereverTheyAreHeld)
{
    // Short keys are held in their member, others beside their length or behind a stamp; each
    // way through the reader at the root and nested, through the API, in copies, after edits.
    std::vector<std::string> keys;
    for (size_t n : {0, 1, 5, 6, 7, 8, 15, 16, 16383, 16384, 20000}) keys.push_back(std::string(n, 'k'));
    keys.push_back("\xC3\xA9\xC3\xA9\xC3\xA9");     // 6 bytes
    keys.push_back("\xC3\xA9\xC3\xA9\xC3\xA9!");    // 7 bytes
    keys.push_back("\xE2\x82\xAC\xF0\x9F\x98\x80"); // 7 bytes
    keys.push_back(std::string("a\0b", 3));         // a zero inside
    keys.push_back(std::string("abcdef\0", 7));
    keys.push_back("kkkkkj"); // before "kkkkkk", after "kkkkk"
    std::vector<std::string> sorted = keys;
    std::sort(sorted.begin(), sorted.end());

    // Written in reverse byte order, so that the reader puts them in order.
    std::string members;
    for (size_t i = sorted.size(); i-- > 0;) {
        size_t at = size_t(std::find(keys.begin(), keys.end(), sorted[i]) - keys.begin());
        members += std::string(members.empty() ? "" : ",") + jsonKey(sorted[i]) + ":" + std::to_string(at);
    }
    JSON::Object atRoot;
    JSON::parseInto(&atRoot, "{" + members + "}");
    JSON::Object outer;
    JSON::parseInto(&outer, "{\"o\":{" + members + "}}");
    JSON::Object api;
    for (size_t i = keys.size(); i-- > 0;) api.putUInt64(keys[i], i);

    auto check = [&](const JSON::Object& o, const std::vector<std::string>& want, const char* how) {
        SCOPED_TRACE(how);
        ASSERT_EQ(o.size(), want.size());
        size_t i = 0;
        for (const JSON::Object::Member& m : o) {
            ASSERT_EQ(m.nameLength(), want[i].size()) << i;
            EXPECT_TRUE(m.key() == want[i]) << i;
            EXPECT_EQ(m.name[m.nameLength()], '\0') << i;
            ++i;
        }
        for (const std::string& k : want) {
            size_t at = size_t(std::find(keys.begin(), keys.end(), k) - keys.begin());
            EXPECT_EQ(o.getUInt64(k, 999), at) << k.size();
        }
    };
    std::vector<std::unique_ptr<JSON::Entry>> copies;
    std::vector<JSON::Object*> trees = {&atRoot, &outer.safeObject("o"), &api};
    for (JSON::Object* o : {&atRoot, &outer.safeObject("o"), &api}) {
        copies.emplace_back(o->clone());
        trees.push_back(static_cast<JSON::Object*>(copies.back().get()));
    }
    const char* how[] = {"root", "nested", "api", "root copy", "nested copy", "api copy"};
    for (size_t t = 0; t < trees.size(); ++t) check(*trees[t], sorted, how[t]);
    // Every other key removed, then added back through the API: the members move past each other.
    std::vector<std::string> half;
    for (size_t i = 0; i < sorted.size(); ++i)
        if (i % 2) half.push_back(sorted[i]);
    for (size_t t = 0; t < trees.size(); ++t) {
        for (size_t i = 0; i < sorted.size(); i += 2) trees[t]->remove(sorted[i]);
        check(*trees[t], half, how[t]);
        for (size_t i = 0; i < sorted.size(); i += 2) {
            size_t at = size_t(std::find(keys.begin(), keys.end(), sorted[i]) - keys.begin());
            trees[t]->putUInt64(sorted[i], at);
        }
        check(*trees[t], sorted, how[t]);
    }
}

TEST(TreeBuilderTest, WhatWasReadBeforeAnErrorStaysInTheTree)
{
    struct Case {
        const char* text;
        const char* kept;
    };
    const Case cases[] = {
        {R"([1,[2,{"a":3,"b":[4,{"c":5},)", R"([1,[2,{"a":3,"b":[4,{"c":5}]}]])"},
        {R"({"x":{"b":1,"a":[1,2],"c":{"d":)", R"({"x":{"a":[1,2],"b":1,"c":{}}})"},
        {R"({"x":1,"y":[1,2,})", R"({"x":1,"y":[1,2]})"},
        {R"([1,2,{"a":1}x)", R"([1,2,{"a":1}])"},
    };
    for (const Case& c : cases) {
        JsonRoot r;
        EXPECT_THROW(r.parse(c.text), Exception) << c.text;
        EXPECT_EQ(written(r.entry()), c.kept) << c.text;
    }
}

TEST(TreeBuilderTest, ABuilderHeldByAListenerClosesWhatWasOpenWhenTheReaderGivesUp)
{
    // The parser releases the scopes it still holds after an error, before the caller looks.
    struct Forward : JSON::Parser::Listener {
        explicit Forward(JSON::Object& root) : builder(root) {}
        void release() override {}
        void onValue(const Utils::StrSlice* v, JSON::Kind k, const Utils::StrSlice* n) override
        {
            builder.onValue(v, k, n);
        }
        Listener* onObject(const Utils::StrSlice* n) override { return builder.onObject(n); }
        Listener* onArray(const Utils::StrSlice* n) override { return builder.onArray(n); }
        bool onEnd() override { return builder.onEnd(); }
        JSON::TreeBuilder builder;
    };
    JSON::Object root;
    Forward top(root);
    {
        JSON::Parser parser(&top);
        EXPECT_THROW(parser.parse(R"({"a":1,"b":{"c":[1,{"d":2},)"), Exception);
    }
    std::string out;
    root.write(out);
    EXPECT_EQ(out, R"({"a":1,"b":{"c":[1,{"d":2}]}})");
}

// Members, elements and texts whose blocks cross the arena's limits (half a large block, where a
// gathered scope moves into a block of its own; a large block; a block mapped on its own) read
// back whole and in order, also when the heap was left fragmented by other work first.
TEST(TreeBuilderTest, ValuesThatSpanBlockBoundariesReadBackWhole)
{
    std::vector<void*> holes;
    for (int i = 0; i < 64; ++i) holes.push_back(std::malloc(size_t(96 + i) * 1024));
    for (size_t i = 0; i < holes.size(); i += 2) std::free(holes[i]);

    auto number = [](int i) { return std::to_string(i); };
    constexpr int kSlot = 16; // bytes of a member or an element
    const int half = int(JSON::Arena::kLargeBlock / 2 / kSlot), large = int(JSON::Arena::kLargeBlock / kSlot),
              mapped = int(JSON::Arena::kMappedBlock / kSlot);
    struct Case {
        std::string name;
        std::string text;
    };
    std::vector<Case> cases;
    for (int n : {half - 1, half + 1, large + 1, mapped - 1, mapped + 1, 3 * mapped}) {
        const std::string count = std::to_string(n);
        cases.push_back({"object root of " + count, sortedObjectOf(n, number)});
        cases.push_back({"array root of " + count, listOf(n, number)});
        cases.push_back({"nested array of " + count, "{\"a\":" + listOf(n, number) + ",\"b\":[1]}"});
        cases.push_back({"nested object of " + count, "[" + sortedObjectOf(n, number) + ",{}]"});
    }
    for (size_t n : {size_t(64 * 1024), JSON::Arena::kMappedBlock + 1, 3 * JSON::Arena::kMappedBlock})
        cases.push_back({"text of " + std::to_string(n) + " bytes",
                         "[\"" + std::string(n, 'x') + "\",\"" + std::string(n / 2, 'y') + "\"]"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JsonRoot r;
        r.parse(c.text);
        EXPECT_EQ(partAt(written(r.entry()), c.text), std::string::npos);
    }
    for (size_t i = 1; i < holes.size(); i += 2) std::free(holes[i]);
}

} // namespace
