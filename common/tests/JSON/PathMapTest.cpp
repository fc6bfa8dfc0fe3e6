#include "JSON/PathMap.h"

#include "Exception.h"
#include "JSON/PathParser.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace {

using JSON::Kind;
using JSON::PathMap;
using Utils::StrSlice;

struct Widget {
    std::string name;
    int32_t size = 0;
};

struct Reply {
    int32_t retcode = -5;
    uint32_t count = 7;
    uint64_t big = 9;
    bool flag = false;
    bool other = true;
    std::string id = "unset";
    std::string clientId = "unset";
    std::string nonce;
    uint32_t difficulty = 0;
    std::vector<std::string> calls;
    std::vector<Widget> widgets;
    size_t blobStart = 0;
    std::string blob;
    const char* text = nullptr;
};

void record(void* target, void* data, Kind kind, StrSlice value)
{
    auto* r = static_cast<Reply*>(target);
    r->calls.push_back(static_cast<const StrSlice*>(data)->str() + "=" + std::to_string(int(kind)) + ":" + value.str());
}

const PathMap& widgetMap()
{
    static const PathMap map{
        {"name", &PathMap::setString, offsetof(Widget, name)},
        {"size", &PathMap::setInt, offsetof(Widget, size)},
    };
    return map;
}

void onWidget(void* target, void* slot, const StrSlice*)
{
    auto* r = static_cast<Reply*>(target);
    r->widgets.emplace_back();
    JSON::SubPathParser::create(widgetMap(), &r->widgets.back(), slot);
}

void onBlobOpen(void* target, void* slot, const StrSlice*)
{
    auto* parser = static_cast<JSON::PathParser*>(*static_cast<JSON::Parser::Listener**>(slot));
    static_cast<Reply*>(target)->blobStart = parser->parser()->position() - 1;
}

void onBlobClose(void* target, void* listener)
{
    auto* r = static_cast<Reply*>(target);
    size_t end = static_cast<JSON::PathParser*>(static_cast<JSON::Parser::Listener*>(listener))->parser()->position();
    r->blob.assign(r->text + r->blobStart, end - r->blobStart);
}

const PathMap& replyMap()
{
    static const PathMap map{
        {"retcode", &PathMap::setInt, offsetof(Reply, retcode)},
        {"count", &PathMap::setUInt, offsetof(Reply, count)},
        {"big", &PathMap::setUInt64, offsetof(Reply, big)},
        {"flag", &PathMap::setBool, offsetof(Reply, flag)},
        {"other", &PathMap::setBool, offsetof(Reply, other)},
        {"qr_auth_session:id", &PathMap::setString, offsetof(Reply, id)},
        {"qr_auth_session:client_id", &PathMap::setString, offsetof(Reply, clientId)},
        {"channels[:*", &record},
        {"meta:*", &record},
        {"widgets:[:{", &onWidget},
        {"error_description:signature:nonce", &PathMap::setString, offsetof(Reply, nonce)},
        {"+hash_difficulty", &PathMap::setUInt, offsetof(Reply, difficulty)},
        {"blob:{", &onBlobOpen},
        {"blob:}", &onBlobClose},
    };
    return map;
}

Reply parse(const std::string& text)
{
    Reply r;
    r.text = text.c_str();
    PathMap::parse(replyMap(), &r, text, true);
    return r;
}

TEST(PathMapTest, FillsFieldsByPath)
{
    Reply r = parse(R"({"retcode":-12,"count":"34","big":18446744073709551615,"flag":true,"other":"false",
        "qr_auth_session":{"id":"abc","client_id":"c\u0041"},
        "error_description":{"signature":{"nonce":"n1","hash_difficulty":20}}})");
    EXPECT_EQ(r.retcode, -12);
    EXPECT_EQ(r.count, 34u);
    EXPECT_EQ(r.big, UINT64_MAX);
    EXPECT_TRUE(r.flag);
    EXPECT_FALSE(r.other);
    EXPECT_EQ(r.id, "abc");
    EXPECT_EQ(r.clientId, "cA");
    EXPECT_EQ(r.nonce, "n1");
    EXPECT_EQ(r.difficulty, 20u);
    EXPECT_TRUE(r.calls.empty());
}

TEST(PathMapTest, SettersConvertAnyKindAndLeaveFieldsAloneForNull)
{
    struct Case {
        const char* text;
        int32_t retcode;
        bool flag;
        std::string id;
    };
    const Case cases[] = {
        {R"({"retcode":null,"flag":null,"qr_auth_session":{"id":null}})", -5, false, "unset"},
        {R"({"retcode":"12","flag":"true","qr_auth_session":{"id":12}})", 12, true, "12"},
        {R"({"retcode":1.9,"flag":1,"qr_auth_session":{"id":true}})", 1, false, "true"},
        {R"({"retcode":"12abc","flag":True})", 12, false, "unset"},
        {R"({"retcode":"-","flag":"TRUE"})", 0, false, "unset"},
        {R"({"retcode":-2147483648})", INT32_MIN, false, "unset"},
    };
    for (const Case& c : cases) {
        Reply r = parse(c.text);
        EXPECT_EQ(r.retcode, c.retcode) << c.text;
        EXPECT_EQ(r.flag, c.flag) << c.text;
        EXPECT_EQ(r.id, c.id) << c.text;
    }
}

TEST(PathMapTest, WildcardsSeeElementsAndMembersWithTheirNames)
{
    Reply r = parse(R"({"channels":[1,"two",null,{"x":1},[3]],"meta":{"a":1,"b":"s","c":{"skip":1}}})");
    // Array elements come with the empty name; nested objects and arrays match no value call.
    std::vector<std::string> expect = {"=2:1", "=1:two", "=4:null", "a=2:1", "b=1:s"};
    EXPECT_EQ(r.calls, expect);
}

TEST(PathMapTest, UnnamedMembersAndSubtreesAreSkipped)
{
    Reply r = parse(R"({"id":"top","x":{"retcode":3,"qr_auth_session":{"id":"deep"}},
        "channels":{"retcode":4},"qr_auth_session":[{"id":"in array"}],"list":[{"retcode":5}],"retcode":6})");
    EXPECT_EQ(r.retcode, 6);
    EXPECT_EQ(r.id, "unset");
    EXPECT_TRUE(r.calls.empty());
}

TEST(PathMapTest, OpenCallbackHandsEachElementToASubMap)
{
    Reply r = parse(R"({"widgets":[{"name":"w1","size":3,"extra":{"name":"no"}},7,{"size":"5"},[{"name":"x"}]],
        "retcode":2})");
    ASSERT_EQ(r.widgets.size(), 2u);
    EXPECT_EQ(r.widgets[0].name, "w1");
    EXPECT_EQ(r.widgets[0].size, 3);
    EXPECT_EQ(r.widgets[1].name, "");
    EXPECT_EQ(r.widgets[1].size, 5);
    EXPECT_EQ(r.retcode, 2);
}

TEST(PathMapTest, OpenAndCloseCallsCaptureAnObjectsText)
{
    Reply r = parse(R"({"retcode":1, "blob" : {"a":[1,{"b":2}], "c":"}"} ,"count":3})");
    EXPECT_EQ(r.blob, R"({"a":[1,{"b":2}], "c":"}"})");
    EXPECT_EQ(r.count, 3u);
}

TEST(PathMapTest, ACloseCallGetsTheOpenDataOrTheParserNeverItsOwnData)
{
    static void* seen[2];
    static int calls = 0;
    calls = 0;
    auto open = [](void*, void*, const StrSlice*) {};
    auto close = [](void*, void* data) { seen[calls++ % 2] = data; };
    static char openData, closeData;
    PathMap map{
        {"o:{", +open, &openData},
        {"o:}", +close, &closeData},
        {"p:}", +close, &closeData},
    };
    Reply r;
    std::string text = R"({"o":{"a":1},"p":{"b":2}})";
    PathMap::parse(map, &r, text, true);
    ASSERT_EQ(calls, 2);
    EXPECT_EQ(seen[0], &openData);
    EXPECT_NE(dynamic_cast<JSON::PathParser*>(static_cast<JSON::Parser::Listener*>(seen[1])), nullptr);
}

TEST(PathMapTest, ErrorsPropagateAndKeepWhatWasFilled)
{
    Reply r;
    std::string text = R"({"retcode":4,"count":5,)";
    EXPECT_THROW(PathMap::parse(replyMap(), &r, text, true), Exception);
    EXPECT_EQ(r.retcode, 4);
    EXPECT_EQ(r.count, 5u);

    Reply w;
    std::string bad = R"({"widgets":[{"name":"a"},{"name":)";
    EXPECT_THROW(PathMap::parse(replyMap(), &w, bad, true), Exception);
    ASSERT_EQ(w.widgets.size(), 2u);
    EXPECT_EQ(w.widgets[0].name, "a");
}

TEST(PathMapTest, FaultyBindingsAreDroppedAndTheFirstBindingWins)
{
    struct Pair {
        int32_t a = 0;
        int32_t b = 0;
    };
    PathMap map{
        {"", &PathMap::setInt, offsetof(Pair, a)}, // empty path
        {"v", &PathMap::setInt, offsetof(Pair, a)},
        {"v", &PathMap::setInt, offsetof(Pair, b)},   // same value path again
        {"o:{", &PathMap::setInt, offsetof(Pair, b)}, // a value callback on an open leaf
        {"o:}", &onBlobOpen},                         // an open callback on a close leaf
    };
    Pair p;
    PathMap::parse(map, &p, R"({"v":3,"o":{}})", true);
    EXPECT_EQ(p.a, 3);
    EXPECT_EQ(p.b, 0);
    const PathMap::Node* o = map.root().firstChild;
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->name, "o");
    EXPECT_EQ(o->open, nullptr);
    EXPECT_EQ(o->close, nullptr);
    EXPECT_EQ(o->nextSibling, nullptr);
}

TEST(PathMapTest, PathsBuildTheDocumentShape)
{
    auto noop = [](void*, void*, Kind, StrSlice) {};
    PathMap map{
        {"a:b:c", +noop},        {"a:d", +noop},    {"list[:*", +noop}, {"grid:[:*", +noop},
        {"items:[:{:id", +noop}, {"obj{:x", +noop}, {"*:y", +noop},
    };
    struct Shape {
        const PathMap::Node* node;
        const char* name;
        char kind;
    };
    const PathMap::Node* a = map.root().firstChild;
    ASSERT_NE(a, nullptr);
    const PathMap::Node* list = a->nextSibling;
    ASSERT_NE(list, nullptr);
    const PathMap::Node* grid = list->nextSibling;
    ASSERT_NE(grid, nullptr);
    const PathMap::Node* items = grid->nextSibling;
    ASSERT_NE(items, nullptr);
    const PathMap::Node* obj = items->nextSibling;
    ASSERT_NE(obj, nullptr);
    const PathMap::Node* any = obj->nextSibling;
    ASSERT_NE(any, nullptr);
    const Shape shapes[] = {
        {a, "a", '{'},
        {a->firstChild, "b", '{'},
        {list, "list", '['},
        {grid, "grid", '['},
        {grid->firstChild, "", '['},
        {items, "items", '['},
        {items->firstChild, "", '{'},
        {obj, "obj", '{'},
        {any, "", '{'},
    };
    for (const Shape& s : shapes) {
        ASSERT_NE(s.node, nullptr) << s.name;
        EXPECT_EQ(s.node->name, s.name);
        EXPECT_EQ(s.node->kind, s.kind) << s.name;
    }
    EXPECT_EQ(a->firstChild->nextSibling, nullptr); // "a:d" is a value of a, not a node
    EXPECT_EQ(items->firstChild->firstChild, nullptr);
    ASSERT_NE(items->firstChild->values, nullptr);
    EXPECT_EQ(items->firstChild->values->name, "id");
    EXPECT_EQ(list->values->name, "");
}

TEST(PathMapTest, ParameterBindingsCarryTheirRecords)
{
    struct Seen {
        std::vector<std::string> log;
    };
    auto text = [](void* target, void* data, Kind, StrSlice value) {
        auto* p = static_cast<PathMap::TextParam*>(data);
        static_cast<Seen*>(target)->log.push_back(std::string(p->text, p->length) + "/" + std::to_string(p->value) +
                                                  "/" + value.str());
    };
    auto pairText = [](void* target, void* data, Kind, StrSlice) {
        auto* p = static_cast<PathMap::PairTextParam*>(data);
        static_cast<Seen*>(target)->log.push_back(std::string(p->text, p->length) + "/" + std::to_string(p->a) + "/" +
                                                  std::to_string(p->b));
    };
    auto pair = [](void* target, void* data, Kind, StrSlice) {
        auto* p = static_cast<PathMap::PairParam*>(data);
        static_cast<Seen*>(target)->log.push_back(std::to_string(p->a) + "/" + std::to_string(p->b));
    };
    PathMap map{
        PathMap::Binding::withText("t", +text, 5, "hello"),
        PathMap::Binding::withPairText("pt", +pairText, 1, 2, "xy"),
        PathMap::Binding::withPair("p", +pair, 3, 4),
    };
    Seen seen;
    PathMap::parse(map, &seen, R"({"t":"v","pt":0,"p":0})", true);
    std::vector<std::string> expect = {"hello/5/v", "xy/1/2", "3/4"};
    EXPECT_EQ(seen.log, expect);
}

} // namespace
