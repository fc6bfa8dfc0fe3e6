/*
 * Drives the XML parser over small documents and checks the events its listeners receive, the
 * position in its errors and the release of listeners and plugins. RecordingListener writes the
 * events into a Trace, which is compared as one string, so their order counts as much as their
 * content. Two parameterized suites hold the bulk of the documents, one for those that parse and
 * one for those that throw. The single tests after them cover the returned position, trailing
 * input, stream names and clean-up.
 */
#include "XML/Parser.h"

#include "RecordingListener.h"
#include "XML/BufferInputStream.h"
#include "XML/XMLException.h"

#include <gtest/gtest.h>

using XMLTest::RecordingListener;
using XMLTest::Trace;

namespace {

// A trace entry is the listener's name, the event and the tag, with attributes in braces and the
// collected text in square brackets. In <a>1<push k="v"><i>2</i></push>3</a> the listener push
// gets the inner tag and its own end, and is released before the root sees the end of a with [13],
// the text from both sides.
struct Doc {
    // Becomes part of the test's name, so it must be unique in its suite and hold no blanks or
    // punctuation.
    const char* name;
    std::string input;
    std::string trace;
};

class ParserDocs : public ::testing::TestWithParam<Doc> {};

TEST_P(ParserDocs, DeliversEvents)
{
    const Doc& d = GetParam();
    Trace trace;
    // The list names the tag for which the root hands out a listener of its own; other tags stay
    // with the root.
    RecordingListener root(trace, "r", {"push"});
    {
        // The parser is gone before the trace is compared, so a release made by its destructor is
        // in it too. The root is declared outside, since the parser uses it until then.
        XML::Parser parser;
        parser.parseBuffer(d.input.data(), static_cast<uint32_t>(d.input.size()), &root);
    }
    EXPECT_EQ(trace.log, d.trace);
}

// Text reaches the listener with its entities undecoded, attribute values decoded. A comment ends
// at the first "-->", even after extra dashes. The lengths 10 and 34 count the zero byte, which
// would otherwise cut the strings short.
INSTANTIATE_TEST_SUITE_P(
    Docs, ParserDocs,
    ::testing::Values(
        Doc{"TextStaysUndecodedAttributesDecoded", R"(<a x="1" y="&amp;&lt;&#38;&bogus;">hi &amp; bye</a>)",
            "r.child(a{x=1;y=&<&#38;&bogus;}) r.end(a)[hi &amp; bye] r.release"},
        Doc{"NestedChildrenKeptByRoot", "<a><b>x</b><c/></a>",
            "r.child(a) r.child(b) r.end(b)[x] r.child(c) r.end(c)[] r.end(a)[] r.release"},
        Doc{"ChildListenerTakesItsSubtree", "<a>1<push k=\"v\"><i>2</i></push>3</a>",
            "r.child(a) r.child(push{k=v}) push.start(push{k=v}) push.child(i) push.end(i)[2] "
            "push.end(push)[] push.release r.end(a)[13] r.release"},
        Doc{"EmptyElementWithBlanksAroundSlash", "<a x=\"1\"  /\t>", "r.child(a{x=1}) r.end(a)[] r.release"},
        Doc{"BlanksAfterLessThanAndInEndTag", "< a >t</ a\n>", "r.child(a) r.end(a)[t] r.release"},
        Doc{"AttributesNeedNoBlankBetween", "<a x=\"1\"y = \"2\"/>", "r.child(a{x=1;y=2}) r.end(a)[] r.release"},
        Doc{"RepeatedAttributeKeepsLast", "<a x=\"1\" x=\"2\"/>", "r.child(a{x=2}) r.end(a)[] r.release"},
        Doc{"ValueHoldsMarkupAndLineFeeds", "<a v=\"<b>\n</b>\"/>", "r.child(a{v=<b>\n</b>}) r.end(a)[] r.release"},
        Doc{"NameCharacters", "<s:a-1_b><_x/></s:a-1_b>",
            "r.child(s:a-1_b) r.child(_x) r.end(_x)[] r.end(s:a-1_b)[] r.release"},
        Doc{"CommentsInsideAreSkipped", "<a>x<!-- <b> -- - -> ---->y</a>", "r.child(a) r.end(a)[xy] r.release"},
        Doc{"CarriageReturnsDropped", "<a>x\r\ny\r</a>\r\n", "r.child(a) r.end(a)[x\ny] r.release"},
        Doc{"ZeroByteIsText", std::string("<a>x\0y</a>", 10), std::string("r.child(a) r.end(a)[x\0y] r.release", 34)},
        Doc{"BlanksAroundDocumentElement", " \n\t<a/> \n\t ", "r.child(a) r.end(a)[] r.release"},
        Doc{"EmptyInput", "", "r.release"}, Doc{"CommentOnly", "<!-- x -->", "r.release"}),
    [](const auto& info) { return std::string(info.param.name); });

// Lines count from 1, linePos and absPos from 0. In PositionOnLineThree the first line takes 7
// characters and the second 26, line feeds included, so the third starts at 33 and its x at
// linePos 7 is at absPos 40. A carriage return is dropped from text but still counts in absPos.
struct Bad {
    const char* name;
    std::string input;
    std::string what;
};

class ParserErrors : public ::testing::TestWithParam<Bad> {};

TEST_P(ParserErrors, ThrowsWithPosition)
{
    const Bad& b = GetParam();
    Trace trace;
    RecordingListener root(trace, "r", {"push"});
    XML::Parser parser;
    try {
        // The exception leaves listeners on the parser's stack, so the root is declared before the
        // parser and outlives it.
        parser.parseBuffer(b.input.data(), static_cast<uint32_t>(b.input.size()), &root);
        FAIL() << "no exception";
    } catch (const XML::XMLException& e) {
        EXPECT_EQ(std::string(e.what()), b.what);
        EXPECT_STREQ(e.typeName(), "XML::XMLException");
    }
}

// Where the input ends too soon, the position is that of the last character read. A mismatched end
// tag is reported at its '>', when the name is complete. After the document element or a leading
// comment just blanks may follow, so a further '<' is a bad character.
INSTANTIATE_TEST_SUITE_P(
    Errors, ParserErrors,
    ::testing::Values(
        Bad{"XmlDeclaration", "<?xml version=\"1.0\"?><a/>", "[XML Data] Bad char '?' at line:1 linePos:1 absPos:1"},
        Bad{"SingleQuotedValue", "<a x='1'/>", "[XML Data] Bad char ''' at line:1 linePos:5 absPos:5"},
        Bad{"PositionOnLineThree", "<root>\nabcdefghijklmnopqrstuvwxy\n  <b c=x",
            "[XML Data] Bad char 'x' at line:3 linePos:7 absPos:40"},
        Bad{"CrLfCountsOneLineAndAdvancesAbsPos", "<a>\r\n\r\n<?",
            "[XML Data] Bad char '?' at line:3 linePos:1 absPos:8"},
        Bad{"MismatchedEndTag", "<a></b>",
            "[XML Data] Try close tag 'b' but open tag 'a' at line:1 linePos:6 absPos:6"},
        Bad{"EndsInsideElement", "<a>text", "[XML Data] Handler stack not clean! at line:1 linePos:6 absPos:6"},
        Bad{"EndsInsideChildListener", "<a><push>", "[XML Data] Handler stack not clean! at line:1 linePos:8 absPos:8"},
        Bad{"EndsInsideTag", "<a x=\"1", "[XML Data] end of input at line:1 linePos:6 absPos:6"},
        Bad{"EndsInsideEndTag", "<a></a", "[XML Data] end of input at line:1 linePos:5 absPos:5"},
        Bad{"EndsInsideComment", "<a><!-- x --", "[XML Data] end of input at line:1 linePos:11 absPos:11"},
        Bad{"SecondElement", "<a/> <b/>", "[XML Data] Bad char '<' at line:1 linePos:5 absPos:5"},
        Bad{"CommentAfterDocument", "<a/><!-- c -->", "[XML Data] Bad char '<' at line:1 linePos:4 absPos:4"},
        Bad{"ElementAfterLeadingComment", "<!-- c --><a/>", "[XML Data] Bad char '<' at line:1 linePos:10 absPos:10"},
        Bad{"TextOutsideElement", "x", "[XML Data] Bad char 'x' at line:1 linePos:0 absPos:0"},
        Bad{"BangWithoutDashes", "<!x>", "[XML Data] Bad char 'x' at line:1 linePos:2 absPos:2"},
        Bad{"CommentWithOneDash", "<!-x>", "[XML Data] Bad char 'x' at line:1 linePos:3 absPos:3"},
        Bad{"NameStartsWithDigit", "<1a/>", "[XML Data] Bad char '1' at line:1 linePos:1 absPos:1"},
        Bad{"DotEndsName", "<a.b/>", "[XML Data] Bad char '.' at line:1 linePos:2 absPos:2"},
        Bad{"MissingEquals", "<a x\"1\"/>", "[XML Data] Bad char '\"' at line:1 linePos:4 absPos:4"},
        Bad{"UnquotedValue", "<a x=1/>", "[XML Data] Bad char '1' at line:1 linePos:5 absPos:5"},
        Bad{"JunkAfterSlash", "<a / x>", "[XML Data] Bad char 'x' at line:1 linePos:5 absPos:5"},
        Bad{"JunkInEndTag", "<a></a x>", "[XML Data] Bad char 'x' at line:1 linePos:7 absPos:7"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Parser, EndTagWithoutOpenElementIsPlainException)
{
    Trace trace;
    RecordingListener root(trace, "r");
    XML::Parser parser;
    // XMLException is caught first to tell it from the plain Exception expected here, whose text
    // carries no position.
    try {
        parser.parseBuffer("</a>", 4, &root);
        FAIL() << "no exception";
    } catch (const XML::XMLException&) {
        FAIL() << "XMLException";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "XML:: end tag [a] found, but SAX stack is empty");
        EXPECT_STREQ(e.typeName(), "Exception");
    }
}

TEST(Parser, ReturnsPositionOfLastCharacterRead)
{
    Trace trace;
    // The position is zero-based, so it is one less than the number of characters read. With empty
    // input nothing is read and the position stays at -1, which is 0xFFFFFFFF unsigned; adding 1
    // gives the right count of 0 there too.
    struct Case {
        std::string input;
        uint32_t absPos;
    } cases[] = {{"<a/>", 3}, {"<a/> \n", 5}, {"<a>\r\n</a>\r\n", 10}, {"", 0xFFFFFFFFu}};
    for (const Case& c : cases) {
        RecordingListener root(trace, "r");
        XML::Parser parser;
        EXPECT_EQ(parser.parseBuffer(c.input.data(), static_cast<uint32_t>(c.input.size()), &root), c.absPos)
            << c.input;
    }
}

TEST(Parser, AllowTrailingLeavesRestUnread)
{
    Trace trace;
    RecordingListener root(trace, "r");
    XML::Parser parser;
    // With this set the parser stops at the '>' that closes the document element, at position 3,
    // and the rest can be handled from offset 4. Without it the 'j' would be a bad character.
    parser.stack().allowTrailing = true;
    EXPECT_EQ(parser.parseBuffer("<a/>junk", 8, &root), 3u);
}

TEST(Parser, StreamNameAndTagLineReachAttributeErrors)
{
    // A listener whose attribute read fails: the error names the stream and the tag's line.
    struct Strict : XMLTest::RecordingListener {
        using RecordingListener::RecordingListener;
        XML::Listener* onChildTag(const std::string& name, const XML::AttributesStorage& a) override
        {
            // Limited to n because the outer tag has no v, and reading it there would fail with a
            // different message.
            if (name == "n") (void)a.getUInt("v");
            return RecordingListener::onChildTag(name, a);
        }
    };
    Trace trace;
    Strict root(trace, "r");
    std::string doc = "<a>\n\n<n\n v=\"1.5\"/></a>";
    XML::BufferInputStream in(doc.data(), static_cast<uint32_t>(doc.size()), "frame 7");
    XML::Parser parser;
    try {
        parser.parse(in, &root);
        FAIL() << "no exception";
    } catch (const XML::XMLException& e) {
        EXPECT_STREQ(e.what(), "[frame 7] Bad unsigned number format:1.5, for attribute:v at line:3");
    }
}

TEST(Parser, ListenersLeftOnStackAreReleasedWithParser)
{
    Trace trace;
    RecordingListener root(trace, "r", {"push"});
    {
        XML::Parser parser;
        // The input ends inside the tag x, so no event for x is delivered, while push has already
        // started.
        EXPECT_THROW(parser.parseBuffer("<a><push><x", 11, &root), XML::XMLException);
        // These are the root and push. The parser's destructor releases the inner one first, as
        // the trace below shows.
        EXPECT_EQ(parser.stack().listenerCount(), 2u);
    }
    EXPECT_EQ(trace.log, "r.child(a) r.child(push) push.start(push) push.release r.release");
}

TEST(Parser, TagPluginsAreDetachedOnDestruction)
{
    // A return value of true means the plugin takes the tag, and the parser passes that on: "p" is
    // taken, "q" by neither plugin.
    struct Plugin : XML::Parser::TagPlugin {
        int detached = 0;
        bool onStartTag(const std::string& n, const XML::AttributesStorage&, XML::Parser&) override { return n == "p"; }
        bool onEndTag(const std::string& n, XML::Parser&) override { return n == "p"; }
        void detach(XML::Parser&) override { ++detached; }
    } first, second;
    {
        XML::Parser parser;
        // The parser keeps the pointer and calls detach from its destructor, so a plugin must
        // outlive the parser; the parser does not delete it.
        parser.addPlugin(&first);
        parser.addPlugin(&second);
        XML::AttributesStorage attrs;
        EXPECT_TRUE(parser.onStartTag("p", attrs));
        EXPECT_FALSE(parser.onStartTag("q", attrs));
        EXPECT_TRUE(parser.onEndTag("p"));
    }
    EXPECT_EQ(first.detached, 1);
    EXPECT_EQ(second.detached, 1);
}

} // namespace
