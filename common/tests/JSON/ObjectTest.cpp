#include "JSON/Object.h"

#include "Exception.h"
#include "JSON/Array.h"
#include "JSON/Parser.h"
#include "JSON/Value.h"
#include "JSON/Writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using JSON::Kind;

std::string written(const JSON::Object& o)
{
    std::string out;
    o.write(out);
    return out;
}

std::string roundTrip(const std::string& text)
{
    JSON::Object o;
    JSON::parseInto(&o, text);
    return written(o);
}

TEST(ObjectTest, MembersAreWrittenInByteOrderOfTheirKeys)
{
    JSON::Object o;
    o.putString("b", "1");
    o.putString("a", "2");
    o.putString("B", "3");
    o.putString("ab", "4");
    o.putString("\xC3\xA9", "5"); // bytes from 0x80 sort after ASCII
    o.putString("", "6");
    EXPECT_EQ(written(o), R"({"":"6","B":"3","a":"2","ab":"4","b":"1","é":"5"})");
    // The same order however the text lists them.
    EXPECT_EQ(roundTrip(R"({"é":5,"ab":4,"b":1,"":6,"a":2,"B":3})"), R"({"":6,"B":3,"a":2,"ab":4,"b":1,"é":5})");
}

TEST(ObjectTest, TheLastValueOfARepeatedKeyWins)
{
    JSON::Object o;
    o.putString("k", "first");
    o.putUInt64("k", 2);
    EXPECT_EQ(o.size(), 1u);
    EXPECT_EQ(written(o), R"({"k":2})");
    EXPECT_EQ(roundTrip(R"({"k":{"x":1},"j":0,"k":[1]})"), R"({"j":0,"k":[1]})");
}

TEST(ObjectTest, WritesTheDocumentedExamples)
{
    // Code adds children through the listener operations and fills them.
    JSON::Object o;
    o.putString("b", "x\"y");
    Utils::StrSlice name("a"), one("1");
    auto* a = static_cast<JSON::Array*>(o.onArray(&name));
    a->onValue(&one, Kind::Number, nullptr);
    static_cast<JSON::Object*>(a->onObject(nullptr))->onValue(&one, Kind::Number, &name);
    EXPECT_EQ(written(o), R"({"a":[1,{"a":1}],"b":"x\"y"})");

    struct Case {
        const char* text;
        const char* written;
    };
    const Case cases[] = {
        {R"({"b":"x\"y","a":[1,true,null,{"c":2}]})", R"({"a":[1,true,null,{"c":2}],"b":"x\"y"})"},
        {"{}", "{}"},
        {R"({"m":[[1,2],[3]]})", R"({"m":[[1,2],[3]]})"},
        {R"({"m":[1,{}]})", R"({"m":[1,{}]})"},
        {R"({"m":[{},[],{}]})", R"({"m":[{},[],{}]})"},
        {" {\n \"n\" : -0.50 ,\"e\":6.02E23, \"w\": NaN}\n", R"({"e":6.02E23,"n":-0.50,"w":NaN})"},
        {R"({"s":"q\" b\\ n\n t\t u\u0001 x\u001f sol\/ e\u00e9"})",
         R"({"s":"q\" b\\ n\n t\t u\u0001 x\u001f sol/ eé"})"},
    };
    for (const Case& c : cases) EXPECT_EQ(roundTrip(c.text), c.written) << c.text;
}

TEST(ObjectTest, PutsNumbersRawTextAndArrayCopies)
{
    JSON::Object o;
    o.putUInt64("zero", 0);
    o.putUInt64("max", UINT64_MAX);
    o.putRaw("raw", "[1,2]");
    o.putRaw("bad", "{{ not json");
    JSON::Array arr;
    JSON::parseInto(&arr, "[1,\"two\",{\"x\":null}]");
    o.putArray("copy", arr);
    EXPECT_EQ(written(o),
              R"({"bad":{{ not json,"copy":[1,"two",{"x":null}],"max":18446744073709551615,"raw":[1,2],"zero":0})");
    EXPECT_NE(o.findArray("copy"), &arr);
    EXPECT_EQ(o.findEntry("raw")->kind(), Kind::Raw);
}

TEST(ObjectTest, FindersCheckTheKind)
{
    JSON::Object o;
    JSON::parseInto(&o, R"({"s":"t","n":1,"b":false,"z":null,"w":word,"o":{},"a":[]})");
    o.putRaw("r", "[]");
    struct Case {
        const char* key;
        bool entry, object, array, value;
    };
    const Case cases[] = {
        {"s", true, false, false, true},   {"n", true, false, false, true},  {"b", true, false, false, true},
        {"z", true, false, false, true},   {"w", true, false, false, false}, {"r", true, false, false, false},
        {"o", true, true, false, false},   {"a", true, false, true, false},  {"missing", false, false, false, false},
        {"S", false, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(o.findEntry(c.key) != nullptr, c.entry) << c.key;
        EXPECT_EQ(o.findObject(c.key) != nullptr, c.object) << c.key;
        EXPECT_EQ(o.findArray(c.key) != nullptr, c.array) << c.key;
        EXPECT_EQ(o.findValue(c.key) != nullptr, c.value) << c.key;
    }
}

TEST(ObjectTest, GettersReadTextMembersAndFallBackToTheDefault)
{
    JSON::Object o;
    JSON::parseInto(&o, R"({"i":12,"neg":-7,"frac":1.5,"mixed":"12abc","empty":"","minus":"-","str":"42",
        "t":true,"f":false,"ts":"true","one":1,"null":null,"obj":{},"arr":[],"word":yes,
        "big":"4294967297","huge":"18446744073709551617","exp":2e3})");
    o.putRaw("raw", "true");
    struct Case {
        const char* key;
        int32_t i;
        uint32_t u;
        uint64_t u64;
        bool b;
        const char* s;
    };
    // Defaults: -1, 99, 999, true, "def".
    const Case cases[] = {
        {"i", 12, 12, 12, false, "12"},
        {"neg", -7, 0, 0, false, "-7"},
        {"frac", 1, 1, 1, false, "1.5"},
        {"mixed", 12, 12, 12, false, "12abc"},
        {"empty", 0, 0, 0, false, ""},
        {"minus", 0, 0, 0, false, "-"},
        {"str", 42, 42, 42, false, "42"},
        {"exp", 2, 2, 2, false, "2e3"},
        {"t", 0, 0, 0, true, "true"},
        {"f", 0, 0, 0, false, "false"},
        {"ts", 0, 0, 0, true, "true"},
        {"one", 1, 1, 1, false, "1"},
        {"big", 1, 1, 4294967297ull, false, "4294967297"},
        {"huge", 1, 1, 1, false, "18446744073709551617"},
        {"null", -1, 99, 999, true, "def"},
        {"obj", -1, 99, 999, true, "def"},
        {"arr", -1, 99, 999, true, "def"},
        {"word", -1, 99, 999, true, "def"},
        {"raw", -1, 99, 999, true, "def"},
        {"missing", -1, 99, 999, true, "def"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(o.getInt(c.key, -1), c.i) << c.key;
        EXPECT_EQ(o.getUInt(c.key, 99), c.u) << c.key;
        EXPECT_EQ(o.getUInt64(c.key, 999), c.u64) << c.key;
        EXPECT_EQ(o.getBool(c.key, true), c.b) << c.key;
        EXPECT_EQ(o.getString(c.key, "def"), c.s) << c.key;
    }
    // A missing member hands back the caller's own default text.
    static const std::string kEmpty;
    EXPECT_EQ(o.getString("missing", kEmpty).data(), kEmpty.data());
    std::string copy = o.getString("str", kEmpty);
    EXPECT_EQ(copy, "42");
}

TEST(ObjectTest, SafeAccessorsHandBackTheSharedDummiesWhichStayEmpty)
{
    JSON::Object o;
    JSON::parseInto(&o, R"({"o":{"x":1},"a":[1,{"y":2}],"n":3})");
    EXPECT_EQ(&o.safeObject("o"), o.findObject("o"));
    EXPECT_EQ(&o.safeObject("n"), &JSON::Object::dummy());
    EXPECT_EQ(&o.safeObject("missing"), &JSON::Object::dummy());
    EXPECT_EQ(&o.safeArray("a"), o.findArray("a"));
    EXPECT_EQ(&o.safeArray("missing", false), &JSON::Array::dummy());

    JSON::Array& a = o.safeArray("a");
    EXPECT_EQ(&a.safeObjectTry(1), a.at(1));
    EXPECT_EQ(&a.safeObjectTry(0), &JSON::Object::dummy());
    EXPECT_EQ(&a.safeObjectTry(2), &JSON::Object::dummy());

    // Whatever is added to the dummies is refused: through the API and through a parse.
    JSON::Object& d = o.safeObject("missing");
    d.putString("k", "v");
    d.add("e", new JSON::Value(Kind::Number, "1"));
    for (int round = 0; round < 2; ++round) {
        JSON::parseInto(&d, R"({"x":1,"o":{"y":[2]},"a":[3]})");
        JSON::parseInto(&o.safeArray("missing", false), R"([1,{"x":[2]},[3]])");
    }
    EXPECT_TRUE(JSON::Object::dummy().empty());
    EXPECT_TRUE(JSON::Array::dummy().empty());
    EXPECT_EQ(written(JSON::Object::dummy()), "{}");
}

TEST(ObjectTest, AddWithNullKeyThrows)
{
    JSON::Object o;
    try {
        o.add(Utils::StrSlice(), new JSON::Value(Kind::String, "x"));
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message, "NULL key for JSON::Object value");
    }
    Utils::StrSlice one("1");
    EXPECT_THROW(o.onValue(&one, Kind::Number, nullptr), Exception);
    EXPECT_TRUE(o.empty());
}

TEST(ObjectTest, EditsMixWithParsedContent)
{
    JSON::Object o;
    JSON::parseInto(&o, R"({"a":{"x":1,"y":[1,2]},"b":"keep","c":3})");
    JSON::Object& a = o.safeObject("a");
    a.putString("z", "new");
    a.remove("x");
    a.remove("absent");
    o.remove("c");
    o.putRaw("c", "{\"r\":1}");
    o.putString("b", "replaced");
    std::unique_ptr<JSON::Entry> c(o.clone());
    o.safeObject("a").putUInt64("w", 5);
    o.remove("a");
    EXPECT_EQ(written(o), R"({"b":"replaced","c":{"r":1}})");
    EXPECT_EQ(written(*static_cast<JSON::Object*>(c.get())),
              R"({"a":{"y":[1,2],"z":"new"},"b":"replaced","c":{"r":1}})");
}

TEST(ObjectTest, CloneIsDeepAndIndependent)
{
    auto* o = new JSON::Object();
    JSON::parseInto(o, R"({"a":[1,{"b":"x"}],"n":-0.5,"t":true})");
    o->putString("h", "heap");
    std::unique_ptr<JSON::Entry> c(o->clone());
    std::string before = written(*o);
    delete o;
    EXPECT_EQ(c->kind(), Kind::Object);
    EXPECT_EQ(written(*static_cast<JSON::Object*>(c.get())), before);

    JSON::Value v(Kind::Number, "1e5");
    std::unique_ptr<JSON::Entry> vc(v.clone());
    EXPECT_EQ(static_cast<JSON::Value*>(vc.get())->text(), "1e5");
    EXPECT_EQ(vc->kind(), Kind::Number);
}

TEST(ObjectTest, LargeObjectsInAnyOrderStaySortedAndUnique)
{
    // Keys in descending order with repeats: the later value of a key wins.
    std::string text = "{";
    for (int i = 3000; i >= 0; --i) text += "\"k" + std::to_string(10000 + i) + "\":" + std::to_string(i) + ",";
    text += "\"k10007\":\"late\",\"k13000\":{\"x\":1},\"a\":0}";
    JSON::Object o;
    JSON::parseInto(&o, text);
    ASSERT_EQ(o.size(), 3002u);
    EXPECT_EQ(o.begin()->key(), "a");
    EXPECT_EQ(o.getString("k10007", ""), "late");
    EXPECT_NE(o.findObject("k13000"), nullptr);
    EXPECT_EQ(o.getInt("k10500", -1), 500);
    std::string prev;
    for (const JSON::Object::Member& m : o) {
        EXPECT_LT(prev, m.key().str());
        prev = m.key().str();
    }

    // The same through the API, with lookups, writes and removals between the inserts.
    JSON::Object api;
    for (int i = 199; i >= 0; --i) {
        api.putUInt64("n" + std::to_string(1000 + i), uint64_t(i));
        if (i % 50 == 0) {
            EXPECT_EQ(api.getUInt("n" + std::to_string(1000 + i), 99), uint32_t(i));
            api.remove("n" + std::to_string(1000 + i + 1));
        }
    }
    api.putString("n1100", "again");
    EXPECT_EQ(api.size(), 196u); // 200 less the four removed
    EXPECT_EQ(api.getString("n1100", ""), "again");
    EXPECT_EQ(api.findEntry("n1051"), nullptr);
    std::string out;
    api.write(out);
    EXPECT_EQ(out.substr(0, 21), R"({"n1000":0,"n1002":2,)");
    std::unique_ptr<JSON::Entry> copy(api.clone());
    std::string copied;
    static_cast<JSON::Object*>(copy.get())->write(copied);
    EXPECT_EQ(copied, out);
}

TEST(ObjectTest, KeysThatShareLongPrefixesOrDifferInLengthKeepByteOrder)
{
    const std::vector<std::string> keys = {
        "",
        "a",
        std::string("a\0", 2),
        std::string("a\0\0", 3),
        "abcdefg",
        "abcdefgh",
        std::string("abcdefgh\0", 9),
        "abcdefghi",
        "abcdefgh\xFF",
        "abcdefghij",
        "abcdefgi",
        "b",
        "\xFF",
        "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x01",
        "k0000000001",
        "k0000000002",
        "k00000000010",
    };
    std::mt19937 rng(7);
    for (int round = 0; round < 40; ++round) {
        // Every key once or twice in a shuffled order; the later value of a key wins.
        std::vector<std::string> order = keys;
        for (int i = 0; i < 6; ++i) order.push_back(keys[rng() % keys.size()]);
        std::shuffle(order.begin(), order.end(), rng);
        std::map<std::string, int> expected; // std::string compares like memcmp
        JSON::Object api;
        std::string text = "{";
        for (size_t i = 0; i < order.size(); ++i) {
            const std::string& k = order[i];
            Utils::StrSlice key(k.data(), int32_t(k.size()));
            api.putUInt64(key, i);
            // A lookup now and then puts the tail in order; later keys merge into it.
            if (i % 7 == 3) {
                EXPECT_EQ(api.getUInt(key, 999), i);
            }
            expected[k] = int(i);
            text += i ? ",\"" : "\"";
            JSON::appendEscaped(text, key);
            text += "\":" + std::to_string(i);
        }
        text += "}";
        JSON::Object parsed;
        JSON::parseInto(&parsed, text);
        for (const JSON::Object* o : {&api, &parsed}) {
            std::map<std::string, int> got;
            std::vector<std::string> seen;
            for (const JSON::Object::Member& m : *o) {
                seen.push_back(m.key().str());
                got[m.key().str()] = o->getInt(m.key(), -1);
            }
            EXPECT_EQ(got, expected) << text;
            EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << text;
            EXPECT_EQ(seen.size(), expected.size()) << text;
        }
    }
}

TEST(ObjectTest, ThousandsOfMembersInAnyOrderKeepByteOrderAndTheLastValue)
{
    // Keys of a tiny alphabet around the 8-byte prefix length: many share prefixes, many repeat.
    std::mt19937 rng(11);
    const char alphabet[] = {'a', 'b', '\0', '\x80', '\xFF'};
    std::vector<std::string> order;
    for (int i = 0; i < 9000; ++i) {
        std::string k(rng() % 13, 'a');
        for (char& c : k) c = alphabet[rng() % sizeof(alphabet)];
        order.push_back(k);
    }
    for (int i = 0; i < 500; ++i) order.push_back(order[rng() % order.size()]);
    std::map<std::string, uint32_t> expected;
    JSON::Object api;
    std::string text = "{";
    for (uint32_t i = 0; i < order.size(); ++i) {
        Utils::StrSlice key(order[i].data(), int32_t(order[i].size()));
        api.putUInt64(key, i);
        expected[order[i]] = i;
        // Once early: the rest merges into an ordered head.
        if (i == 100) {
            EXPECT_EQ(api.getUInt(key, 0), i);
        }
        text += i ? ",\"" : "\"";
        JSON::appendEscaped(text, key);
        text += "\":" + std::to_string(i);
    }
    text += "}";
    JSON::Object parsed;
    JSON::parseInto(&parsed, text);
    for (const JSON::Object* o : {&api, &parsed}) {
        ASSERT_EQ(o->size(), expected.size());
        auto want = expected.begin();
        for (const JSON::Object::Member& m : *o) {
            EXPECT_EQ(m.key().str(), want->first);
            EXPECT_EQ(o->getUInt(m.key(), 0), want->second);
            ++want;
        }
    }
}

TEST(ObjectTest, HundredThousandMembersKeepByteOrderAndTheLastValue)
{
    // Hash-ordered keys: some share their first 8 bytes or more, some differ only in length,
    // every tenth repeats an earlier one.
    std::mt19937_64 rng(5);
    std::vector<std::string> order;
    for (int i = 0; i < 100000; ++i) {
        std::string k;
        if (i % 10 == 9) {
            k = order[rng() % order.size()];
        } else {
            char buf[32];
            uint64_t x = rng();
            int len = std::snprintf(buf, sizeof(buf), "%s%llx", i % 3 ? "k" : "shared-prefix/",
                                    static_cast<unsigned long long>(x >> (x % 40)));
            k.assign(buf, size_t(len));
        }
        order.push_back(k);
    }
    std::map<std::string, uint32_t> expected;
    std::string text = "{";
    for (uint32_t i = 0; i < order.size(); ++i) {
        expected[order[i]] = i;
        text += (i ? ",\"" : "\"") + order[i] + "\":" + std::to_string(i);
    }
    text += "}";
    JSON::Object parsed;
    JSON::parseInto(&parsed, text);
    ASSERT_EQ(parsed.size(), expected.size());
    auto want = expected.begin();
    for (const JSON::Object::Member& m : parsed) {
        ASSERT_EQ(m.key().str(), want->first);
        ASSERT_EQ(parsed.getUInt(m.key(), 0), want->second);
        ++want;
    }
}

TEST(ObjectTest, LargeChildrenGrowAndGoWhileTheirTreeLives)
{
    // Children large enough for blocks of their own, removed, replaced and copied.
    std::string big = "[";
    for (int i = 0; i < 40000; ++i) big += (i ? "," : "") + std::to_string(i);
    big += "]";
    JSON::Object o;
    JSON::parseInto(&o, "{\"a\":" + big + ",\"b\":" + big + ",\"c\":" + big + "}");
    o.remove("b");
    o.putString("a", "replaced");
    ASSERT_NE(o.findArray("c"), nullptr);
    EXPECT_EQ(o.findArray("c")->size(), 40000u);
    std::unique_ptr<JSON::Entry> copy(o.clone());
    const JSON::Array* c = static_cast<JSON::Object*>(copy.get())->findArray("c");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(static_cast<const JSON::Value*>(c->at(39999))->text(), "39999");
    EXPECT_EQ(written(o), "{\"a\":\"replaced\",\"c\":" + big + "}");
}

TEST(ObjectTest, ValuesKeepTextsOfEveryLength)
{
    // Around the lengths where the copy and the length's place change.
    for (size_t n : {0, 1, 3, 4, 7, 8, 11, 12, 15, 16, 17, 32, 33, 65534, 65535, 65536, 100000}) {
        std::string text(n, 'x');
        for (size_t i = 0; i < n; ++i) text[i] = char('a' + i % 26);
        std::string number = "1." + std::string(n % 40, '7');
        JSON::Object parsed;
        JSON::parseInto(&parsed, "{\"s\":\"" + text + "\",\"n\":" + number + "}");
        JSON::Object api;
        api.putString("s", text);
        std::unique_ptr<JSON::Entry> copy(parsed.clone());
        for (const JSON::Object* o : {&parsed, &api, static_cast<JSON::Object*>(copy.get())}) {
            JSON::Text t = o->getString("s", "missing");
            EXPECT_EQ(t.size(), n);
            EXPECT_TRUE(t == text) << n;
            EXPECT_EQ(t.c_str()[n], '\0') << n;
        }
        EXPECT_EQ(parsed.getString("n", ""), number);
        EXPECT_EQ(written(parsed), "{\"n\":" + number + ",\"s\":\"" + text + "\"}");
    }
}

TEST(ObjectTest, ArrayElementsKeepTheirTextsAndNodes)
{
    // Values, objects and arrays sit in the array's slots; through the array's growth and a copy.
    for (size_t n : {0, 1, 11, 12, 13, 40}) {
        std::string text(n, 'x');
        for (size_t i = 0; i < n; ++i) text[i] = char('a' + i % 26);
        std::string doc = "[";
        for (int i = 0; i < 9; ++i)
            doc += "\"" + text + "\"," + std::to_string(i) + ",{\"s\":\"" + text + "\"},[true],";
        doc += "null]";
        JSON::Array parsed;
        JSON::parseInto(&parsed, doc);
        std::unique_ptr<JSON::Entry> copy(parsed.clone());
        for (const JSON::Array* a :
             {static_cast<const JSON::Array*>(&parsed), static_cast<const JSON::Array*>(copy.get())}) {
            ASSERT_EQ(a->size(), 37u) << n;
            uint32_t i = 0;
            for (const JSON::Entry* e : *a) {
                ASSERT_EQ(e, a->at(i)) << n << " " << i;
                if (i == 36) {
                    EXPECT_EQ(e->kind(), Kind::Null);
                    break;
                }
                switch (i++ % 4) {
                case 0:
                    ASSERT_EQ(e->kind(), Kind::String);
                    EXPECT_TRUE(static_cast<const JSON::Value*>(e)->text() == text) << n;
                    EXPECT_EQ(static_cast<const JSON::Value*>(e)->text().c_str()[n], '\0') << n;
                    break;
                case 1: EXPECT_EQ(static_cast<const JSON::Value*>(e)->text(), std::to_string(i / 4)); break;
                case 2: EXPECT_TRUE(a->safeObjectTry(i - 1).getString("s", "missing") == text) << n; break;
                default:
                    ASSERT_EQ(e->kind(), Kind::Array);
                    EXPECT_EQ(static_cast<const JSON::Array*>(e)->size(), 1u);
                    break;
                }
            }
            std::string out = "[";
            JSON::ArrayBuilder b(out);
            for (const JSON::Entry* e : *a) e->write(b);
            b.close();
            EXPECT_EQ(out, doc) << n;
        }
    }
}

TEST(ObjectTest, NestedArraysAndObjectsInSlotsKeepTheirContentThroughGrowthEditsAndCopies)
{
    // Arrays and objects held in their parent array's slots move when it grows; heap-owned
    // pieces hung below them (edits) are freed with the tree, large blocks among them.
    std::string big = "[";
    for (int i = 0; i < 20000; ++i) big += (i ? "," : "") + std::to_string(i);
    big += "]";
    std::string doc = "[";
    for (int i = 0; i < 300; ++i)
        doc +=
            "[" + std::to_string(i) + ",[{\"k\":" + std::to_string(i) + "}],[]],{\"o\":[" + std::to_string(i) + "]},";
    doc += big + "]";
    JSON::Array parsed;
    JSON::parseInto(&parsed, doc);
    ASSERT_EQ(parsed.size(), 601u);
    for (uint32_t i = 0; i < 600; i += 2) {
        auto* pair = static_cast<JSON::Array*>(parsed.at(i));
        ASSERT_EQ(pair->kind(), Kind::Array);
        auto* inner = static_cast<JSON::Array*>(pair->at(1));
        ASSERT_EQ(inner->kind(), Kind::Array);
        JSON::Object& o = inner->safeObjectTry(0);
        EXPECT_EQ(o.getInt("k", -1), int32_t(i / 2));
        o.putString("edited", std::string(40, 'e'));
        parsed.safeObjectTry(i + 1).putUInt64("n", i);
    }
    std::unique_ptr<JSON::Entry> copy(parsed.clone());
    for (const JSON::Array* a :
         {static_cast<const JSON::Array*>(&parsed), static_cast<const JSON::Array*>(copy.get())}) {
        ASSERT_EQ(a->size(), 601u);
        const auto* pair = static_cast<const JSON::Array*>(a->at(598));
        EXPECT_EQ(static_cast<const JSON::Value*>(pair->at(0))->text(), "299");
        EXPECT_EQ(static_cast<const JSON::Array*>(pair->at(2))->size(), 0u);
        const auto* inner = static_cast<const JSON::Array*>(pair->at(1));
        EXPECT_TRUE(inner->safeObjectTry(0).getString("edited", "") == std::string(40, 'e'));
        EXPECT_EQ(a->safeObjectTry(599).getUInt64("n", 0), 598u);
        EXPECT_EQ(a->safeObjectTry(599).safeArray("o").size(), 1u);
        const auto* last = static_cast<const JSON::Array*>(a->at(600));
        ASSERT_EQ(last->size(), 20000u);
        EXPECT_EQ(static_cast<const JSON::Value*>(last->at(19999))->text(), "19999");
    }
}

TEST(ObjectTest, KeysAndTextsOfMixedLengthsStayApartAcrossArenaChunks)
{
    // Keys and texts share their arena's chunks with the nodes; every length next to every other,
    // over many chunks, each with its own zero.
    auto textOf = [](int i, size_t n, char base) {
        std::string t = std::to_string(i) + "_";
        while (t.size() < n) t += char(base + t.size() % 26);
        return t;
    };
    std::string doc = "{";
    for (int i = 0; i < 6000; ++i)
        doc += std::string(i ? "," : "") + "\"" + textOf(i, size_t(i % 37), 'a') + "\":\"" +
               textOf(i, size_t(i % 53), 'A') + "\"";
    doc += "}";
    JSON::Object o;
    JSON::parseInto(&o, doc);
    ASSERT_EQ(o.size(), 6000u);
    for (const JSON::Object::Member& m : o) EXPECT_EQ(m.name[m.nameLength()], '\0');
    for (int i = 0; i < 6000; ++i) {
        std::string key = textOf(i, size_t(i % 37), 'a');
        JSON::Text t = o.getString(key, "missing");
        ASSERT_TRUE(t == textOf(i, size_t(i % 53), 'A')) << i;
        EXPECT_EQ(t.c_str()[t.size()], '\0') << i;
    }
}

TEST(ObjectTest, IteratesMembersInKeyOrder)
{
    JSON::Object o;
    JSON::parseInto(&o, R"({"c":1,"a":2,"b":3})");
    std::string keys;
    for (const JSON::Object::Member& m : o) keys += m.key().str();
    EXPECT_EQ(keys, "abc");
}

} // namespace
