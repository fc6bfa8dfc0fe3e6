#include "JSON/Parser.h"

#include "Exception.h"
#include "JSON/Array.h"
#include "JSON/DummyListener.h"
#include "JSON/Object.h"
#include "JSON/Value.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using JSON::Kind;
using Utils::StrSlice;

std::string show(const StrSlice* s)
{
    return s ? s->str() : "~";
}

// Logs every event it receives as "name=kind:value", "{name", "[name" and "E".
struct Recorder : JSON::Parser::Listener {
    std::string log;
    void release() override {}
    void add(const std::string& s)
    {
        if (!log.empty()) log += ' ';
        log += s;
    }
    void onValue(const StrSlice* value, Kind kind, const StrSlice* name) override
    {
        add(show(name) + "=" + std::to_string(int(kind)) + ":" + value->str());
    }
    Listener* onObject(const StrSlice* name) override
    {
        add("{" + show(name));
        return Listener::onObject(name);
    }
    Listener* onArray(const StrSlice* name) override
    {
        add("[" + show(name));
        return Listener::onArray(name);
    }
    bool onEnd() override
    {
        add("E");
        return Listener::onEnd();
    }
};

std::string events(const std::string& text, bool decode = true)
{
    Recorder r;
    JSON::Parser p(&r);
    p.decodeEscapes = decode;
    p.parse(text);
    return r.log;
}

std::string errorOf(const std::string& text, uint32_t maxDepth = JSON::Parser::kDefaultMaxDepth)
{
    Recorder r;
    JSON::Parser p(&r, nullptr, maxDepth);
    try {
        p.parse(text);
    } catch (const Exception& e) {
        return e.message;
    }
    return "no error";
}

TEST(ParserTest, ReportsEventsOfWellFormedTexts)
{
    struct Case {
        const char* text;
        const char* events;
    };
    const Case cases[] = {
        {"{}", "E"},
        {"[]", "E"},
        {" \t\r\n{ \"a\" : [ 1 , 2 ] } \n", "[a ~=2:1 ~=2:2 E E"},
        {"{a:1,b_2:true}", "a=2:1 b_2=3:true E"},
        {"[null,NaN,x,false,True,NULL]", "~=4:null ~=7:NaN ~=7:x ~=3:false ~=7:True ~=7:NULL E"},
        {"{\"a\":{\"b\":[1,{\"c\":null}]},\"d\":2}", "{a [b ~=2:1 {~ c=4:null E E E d=2:2 E"},
        {"[[],{}]", "[~ E {~ E E"},
        {"{\"\":\"\"}", "=1: E"},
        // Lenient number texts are kept as they stand.
        {"[-]", "~=2:- E"},
        {"[1.2.3,007]", "~=2:1.2.3 ~=2:007 E"},
        // Every RFC 8259 number, its text unchanged.
        {"[0,-0,1.5,-0.50,-12.25e+10,3E-2,1e5,6.02E23,1E+0]",
         "~=2:0 ~=2:-0 ~=2:1.5 ~=2:-0.50 ~=2:-12.25e+10 ~=2:3E-2 ~=2:1e5 ~=2:6.02E23 ~=2:1E+0 E"},
        {"{\"n\":-1e-7}", "n=2:-1e-7 E"},
    };
    for (const Case& c : cases) EXPECT_EQ(events(c.text), c.events) << c.text;
}

TEST(ParserTest, DecodesEscapes)
{
    struct Case {
        const char* text;
        std::string value;
    };
    const Case cases[] = {
        {R"(["\u0041"])", "A"},
        {R"(["\u00e9\u20AC"])", "\xC3\xA9\xE2\x82\xAC"},
        {R"(["\uD83D\uDE00"])", "\xF0\x9F\x98\x80"},
        {R"(["\udbff\udfff"])", "\xF4\x8F\xBF\xBF"},
        // The halves are combined as they come, whatever their order or range.
        {R"(["\uD83D\u0041"])", "\xF0\x9F\x91\x81"},
        {R"(["\uDE00\uD83D"])", "\xF2\x90\x80\xBD"},
        {R"(["\u0000"])", std::string(1, '\0')},
        {R"(["a\"b\\c\/d\x"])", "a\"b\\c/dx"},
        {R"(["\b\f\n\r\t"])", "\b\f\n\r\t"},
        {R"(["pre\nmid\tpost"])", "pre\nmid\tpost"},
        {"[\"raw\x01\x7F\xFF bytes\"]", "raw\x01\x7F\xFF bytes"},
        {R"(["a long text before the escape, longer than sixteen bytes\u0021 and after it"])",
         "a long text before the escape, longer than sixteen bytes! and after it"},
    };
    for (const Case& c : cases) EXPECT_EQ(events(c.text), "~=1:" + c.value + " E") << c.text;
}

TEST(ParserTest, TakesTheFourCharactersOfAUEscapeAsTheyCome)
{
    // Each character counts c - '0' up to '9', c - 55 up to '`' and c - 87 above; the unit keeps
    // 16 bits and decides by its value whether a second half must follow.
    struct Case {
        const char* text;
        std::string value;
    };
    const Case cases[] = {
        {R"(["\u00G0"])", "\xC4\x80"},                               // G counts 16: 0x100
        {R"(["\u12G4","\u12g4"])", "\xE1\x8C\x84 ~=1:\xE1\x8C\x84"}, // 0x1304
        {R"(["\u 123"])", "\xC4\xA3"},                               // a blank counts -16: 0x0123
        {R"(["\uDE00\u12G4"])", "\xF2\x90\x8C\x84"},                 // halves 0xDE00 and 0x1304
        {R"(["\uD8G0\uDC00"])", "\xF1\x90\x80\x80"},                 // 0xD900 is a first half
    };
    for (const Case& c : cases) EXPECT_EQ(events(c.text), "~=1:" + c.value + " E") << c.text;
}

TEST(ParserTest, KeepsEscapesAsTheyStandWhenNotDecoding)
{
    // A backslash and the byte after it stand as they are, whatever follows; nothing is checked.
    struct Case {
        const char* text;
        const char* events;
    };
    const Case cases[] = {
        {R"(["a\"b","\u0041\\"])", R"(~=1:a\"b ~=1:\u0041\\ E)"},
        {R"(["\u00G0"])", R"(~=1:\u00G0 E)"},
        {R"(["\u 123","\u12"])", R"(~=1:\u 123 ~=1:\u12 E)"},
        {R"(["\uD83Dx","\uDE00","\uD83D\n"])", R"(~=1:\uD83Dx ~=1:\uDE00 ~=1:\uD83D\n E)"},
        {R"(["\u"])", R"(~=1:\u E)"},
        {R"({"k\u12":"\"\\"})", R"(k\u12=1:\"\\ E)"},
    };
    for (const Case& c : cases) EXPECT_EQ(events(c.text, false), c.events) << c.text;
    // The text must not end inside a string or after a backslash.
    for (const char* text : {R"(["\"])", R"(["a\)", R"(["\u12)"}) {
        Recorder r;
        JSON::Parser p(&r);
        p.decodeEscapes = false;
        EXPECT_THROW(p.parse(text), Exception) << text;
    }
}

TEST(ParserTest, EscapedMemberNamesAreDecoded)
{
    EXPECT_EQ(events(R"({"a\u0062":1,"\"q\"":{"x\ny":2}})"), "ab=2:1 {\"q\" x\ny=2:2 E E");
}

TEST(ParserTest, EmptyOrBlankTextReportsNothing)
{
    for (const char* text : {"", " ", " \t\r\n "}) {
        Recorder r;
        JSON::Parser p(&r);
        EXPECT_FALSE(p.parse(text)) << '[' << text << ']';
        EXPECT_EQ(r.log, "");
    }
    JSON::Object o;
    JSON::parseInto(&o, "  \n");
    EXPECT_TRUE(o.empty());
}

TEST(ParserTest, MalformedTextsFailWithPositionAndExcerpt)
{
    struct Case {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"[1,]", "JSON error: bad char ']' at pos 4 [[1,]]"},
        {"{a:1,}", "JSON error: bad char '}' at pos 6 [{a:1,}]"},
        {"{\"a\" 1}", "JSON error: bad char '1' at pos 6 [{\"a\" 1}], expected ':'"},
        {"{\"a\":}", "JSON error: bad char '}' at pos 6 [{\"a\":}]"},
        {"{1:2}", "JSON error: bad char '1' at pos 2 [{1:2}]"},
        {"[1 2]", "JSON error: bad char '2' at pos 4 [[1 2]]"},
        {"[+1]", "JSON error: bad char '+' at pos 2 [[+1]]"},
        {"[01x]", "JSON error: bad char 'x' at pos 4 [[01x]]"},
        {"{} x", "JSON error: bad char 'x' at pos 4 [{} x]"},
        {"[]]", "JSON error: bad char ']' at pos 3 [[]]]"},
        {"12", "JSON error: bad char '1' at pos 1 [12]"},
        {"  \"s\"", "JSON error: bad char '\"' at pos 3 [  \"s\"]"},
        // Exponents need digits; an exponent needs a digit before it.
        {"[1e]", "JSON error: bad char ']' at pos 4 [[1e]]"},
        {"[1e+]", "JSON error: bad char ']' at pos 5 [[1e+]]"},
        {"[-e5]", "JSON error: bad char 'e' at pos 3 [[-e5]]"},
        {"[1.5e3.2]", "JSON error: bad char '.' at pos 7 [[1.5e3.2]]"},
        {"[1e5e5]", "JSON error: bad char 'e' at pos 5 [[1e5e5]]"},
        // Unpaired surrogates.
        {R"(["\uD83Dx"])", R"(JSON error: bad char 'x' at pos 9 [["\uD83Dx"]], expected '\')"},
        {R"(["\uD83D\n"])", R"(JSON error: bad char 'n' at pos 10 [["\uD83D\n"]], expected 'u')"},
        {R"(["\uDE00"])", R"(JSON error: bad char '"' at pos 9 [["\uDE00"]], expected '\')"},
        // Excerpts: nine bytes before, the byte, six after.
        {"[1,2,3,4,5,6,7,8,9,]", "JSON error: bad char ']' at pos 20 [,6,7,8,9,]]"},
        {"[1234567890,+234567890]", "JSON error: bad char '+' at pos 13 [34567890,+234567]"},
        // Incomplete documents: the position is the length, the excerpt the last 16 bytes.
        {"[1,2", "JSON error: incomplete document, more chars required at position 4 [[1,2]"},
        {"[1,2,3,4,5,6,7,8,9,10",
         "JSON error: incomplete document, more chars required at position 21 [3,4,5,6,7,8,9,10]"},
        {"[", "JSON error: incomplete document, more chars required at position 1 [[]"},
        {"{ ", "JSON error: incomplete document, more chars required at position 2 [{ ]"},
        {"{\"a\"", "JSON error: incomplete document, more chars required at position 4 [{\"a\"]"},
        {"{a", "JSON error: incomplete document, more chars required at position 2 [{a]"},
        {"{\"a\":", "JSON error: incomplete document, more chars required at position 5 [{\"a\":]"},
        {"[tru", "JSON error: incomplete document, more chars required at position 4 [[tru]"},
        {"[1", "JSON error: incomplete document, more chars required at position 2 [[1]"},
        {"[1e", "JSON error: incomplete document, more chars required at position 3 [[1e]"},
        {"[\"abc", "JSON error: incomplete document, more chars required at position 5 [[\"abc]"},
        {"[\"a\\", "JSON error: incomplete document, more chars required at position 4 [[\"a\\]"},
        {"[\"\\u12", "JSON error: incomplete document, more chars required at position 6 [[\"\\u12]"},
        {"[\"\\uD83D", "JSON error: incomplete document, more chars required at position 8 [[\"\\uD83D]"},
    };
    for (const Case& c : cases) EXPECT_EQ(errorOf(c.text), c.error) << c.text;
}

TEST(ParserTest, NestingDepthIsBounded)
{
    EXPECT_EQ(errorOf("[[[[1]]]]", 3), "JSON error: nesting deeper than 3 levels at pos 4 [[[[[1]]]]]");
    EXPECT_EQ(errorOf("{\"a\":{\"b\":{}}}", 2),
              "JSON error: nesting deeper than 2 levels at pos 11 [\"a\":{\"b\":{}}}]");
    EXPECT_EQ(errorOf("[[[1]]]", 3), "no error");

    const uint32_t limit = JSON::Parser::kDefaultMaxDepth;
    std::string ok = std::string(limit, '[') + std::string(limit, ']');
    JSON::Array deep;
    JSON::parseInto(&deep, ok);
    EXPECT_EQ(deep.size(), 1u);

    std::string tooDeep = std::string(limit + 1, '[') + std::string(limit + 1, ']');
    JSON::Array a;
    EXPECT_THROW(JSON::parseInto(&a, tooDeep), Exception);
    // A hostile text far deeper than the stack could take fails the same way.
    std::string hostile(1 << 20, '[');
    EXPECT_THROW(JSON::parseInto(&a, hostile), Exception);
}

// Hands the member "sub" to a heap listener of its own and counts releases.
struct Counted : JSON::Parser::Listener {
    static inline int released = 0;
    Recorder* log;
    explicit Counted(Recorder* l) : log(l) {}
    void release() override
    {
        ++released;
        delete this;
    }
    void onValue(const StrSlice* value, Kind, const StrSlice* name) override
    {
        log->add("sub." + show(name) + "=" + value->str());
    }
};

struct Delegating : Recorder {
    Listener* onObject(const StrSlice* name) override
    {
        if (name && name->view() == "sub") return new Counted(this);
        return Recorder::onObject(name);
    }
};

TEST(ParserTest, ListenerReturnedForNestedScopeGetsItAndIsReleasedAtItsEnd)
{
    Counted::released = 0;
    Delegating d;
    JSON::Parser p(&d);
    EXPECT_TRUE(p.parse(R"({"a":1,"sub":{"x":2,"in":{"y":3}},"b":4})"));
    // The nested object inside sub stays with the counted listener (default depth counting).
    EXPECT_EQ(d.log, "a=2:1 sub.x=2 sub.y=3 b=2:4 E");
    EXPECT_EQ(Counted::released, 1);
}

TEST(ParserTest, ParserReleasesStackedListenersAfterAnError)
{
    Counted::released = 0;
    {
        Delegating d;
        JSON::Parser p(&d);
        EXPECT_THROW(p.parse(R"({"sub":{"x":2,)"), Exception);
        EXPECT_EQ(Counted::released, 0);
    }
    EXPECT_EQ(Counted::released, 1);
}

// Pops itself at the first end it sees.
struct Impatient : JSON::Parser::Listener {
    void release() override {}
    bool onEnd() override { return true; }
};

TEST(ParserTest, EventsWithoutListenerAndListenersLeftOverFail)
{
    Impatient early;
    JSON::Parser p(&early);
    try {
        p.parse(R"({"a":{},"b":1})");
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message, "Parser::onValue() - empty listener");
    }

    // A tree node fills once: its depth is used up by the first parse.
    JSON::Object o;
    JSON::parseInto(&o, R"({"a":1})");
    try {
        JSON::parseInto(&o, R"({"b":2})");
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message, "Listeners remain after JSON was parsed");
    }
}

TEST(ParserTest, TopLevelArrayIntoObjectFailsOnItsFirstValue)
{
    JSON::Object o;
    try {
        JSON::parseInto(&o, "[1,2]");
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message, "NULL key for JSON::Object value");
    }
    EXPECT_TRUE(o.empty());
}

TEST(ParserTest, ElementNameIsPassedInsideArrays)
{
    struct Names : Recorder {};
    Names r;
    StrSlice element("", 0);
    JSON::Parser p(&r, &element);
    p.parse("[1,{\"a\":[2]}]");
    EXPECT_EQ(r.log, "=2:1 { [a =2:2 E E E");
}

TEST(ParserTest, DummyListenerSwallowsASubtree)
{
    JSON::DummyListener dummy;
    JSON::Parser p(&dummy);
    EXPECT_TRUE(p.parse(R"({"a":[1,{"b":{}}],"c":2})"));
    EXPECT_EQ(dummy.depth, 0);
}

} // namespace

// The parser keeps its listener stack itself and a tree builder fills the tree: a node holds its
// own fields only (no virtual table; a value its kind, flags, length and text), which bounds the
// bytes of every node of a parsed tree.
TEST(ParserTest, TreeNodesCarryNoParserStack)
{
    EXPECT_LE(sizeof(JSON::Value), 16u);
    EXPECT_LE(sizeof(JSON::Array), 32u);
    EXPECT_LE(sizeof(JSON::Object), 32u);
}
