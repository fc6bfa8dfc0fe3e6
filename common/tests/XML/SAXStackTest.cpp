/*
 * Drives XML::SAXStack by hand or through XML::Parser with short in-memory documents and checks
 * which listener gets which event and when it is released. RecordingListener appends its calls to
 * a Trace, so comparing the one log string also checks the order of calls between listeners. A
 * RecordingListener made with heap = true frees itself in release(); the others are locals that
 * must outlive the stack's use of them.
 */
#include "XML/SAXStack.h"

#include "TestSupport/LogCapture.h"
#include "Log/Levels.h"
#include "RecordingListener.h"
#include "XML/Parser.h"
#include "XML/SkipOneTag.h"
#include "XML/SkipTag.h"
#include "XML/XMLException.h"

#include <gtest/gtest.h>

using XMLTest::RecordingListener;
using XMLTest::Trace;

namespace {

void parse(const std::string& doc, XML::Listener* root, XML::Parser& parser)
{
    parser.parseBuffer(doc.data(), static_cast<uint32_t>(doc.size()), root);
}

TEST(SAXStack, ReplacedByChildPopsParentFirst)
{
    Trace trace;
    // The child made for "push" inherits both flags, so it too deletes itself on release.
    RecordingListener* top = new RecordingListener(trace, "t", {"push"}, true, true);
    {
        XML::SAXStack stack;
        stack.push(top);
        XML::AttributesStorage attrs;
        // The parent is released before the child hears of its own start tag, so one listener
        // remains, not two.
        stack.startTag("push", attrs);
        EXPECT_EQ(stack.listenerCount(), 1u);
        stack.endTag("push");
        EXPECT_EQ(stack.listenerCount(), 0u);
    }
    EXPECT_EQ(trace.log, "t.child(push) t.release push.start(push) push.end(push)[] push.release");
}

TEST(SAXStack, DeliverFirstStartGoesToRoot)
{
    Trace trace;
    RecordingListener root(trace, "r");
    XML::Parser parser;
    // Without this flag the root first meets the document element through onChildTag(), which is
    // why other traces here begin with r.child(a).
    parser.stack().deliverFirstStart = true;
    parse("<a k=\"v\"><b/></a>", &root, parser);
    EXPECT_EQ(trace.log, "r.start(a{k=v}) r.child(b) r.end(b)[] r.end(a)[] r.release");
}

TEST(SAXStack, DestructionReleasesListenersAndKeepsBottomWithoutCheckClean)
{
    // With checkClean the destructor releases from the top down; without it the bottom listener is
    // left alone and only c is released.
    struct Case {
        bool checkClean;
        const char* trace;
    } cases[] = {{true, "c.release r.release"}, {false, "c.release"}};
    for (const Case& c : cases) {
        Trace trace;
        RecordingListener root(trace, "r");
        {
            // The inner scope destroys the stack before the log is compared, since the releases
            // come from its destructor.
            XML::SAXStack stack;
            stack.checkClean = c.checkClean;
            stack.push(&root);
            stack.push(new RecordingListener(trace, "c", {}, true));
        }
        EXPECT_EQ(trace.log, c.trace);
    }
}

TEST(SAXStack, DispatchErrors)
{
    Trace trace;
    XML::SAXStack stack;
    stack.docName = "d";
    XML::AttributesStorage attrs;
    XML::Position pos{2, 3, 4};
    stack.setPosition(pos);
    // The inner catch checks the message, then rethrows so that EXPECT_THROW still sees the
    // exception.
    EXPECT_THROW(
        {
            try {
                stack.startTag("a", attrs);
            } catch (const XML::XMLException& e) {
                EXPECT_STREQ(e.what(), "[d] Handler stack is Empty! at line:2 linePos:3 absPos:4");
                throw;
            }
        },
        XML::XMLException);
    EXPECT_THROW(stack.endTag("b"), XML::XMLException); // open element is a
    EXPECT_THROW(
        {
            try {
                stack.endTag("a");
            } catch (const XML::XMLException& e) {
                EXPECT_STREQ(e.what(), "[d] Handler stack is Empty! at line:2 linePos:3 absPos:4");
                throw;
            }
        },
        XML::XMLException);
}

TEST(SAXStack, SetPositionReachesTopListener)
{
    Trace trace;
    RecordingListener root(trace, "r");
    EXPECT_EQ(root.position.line, XML::Position::None);
    XML::Parser parser;
    parse("<a>\n<b/></a>", &root, parser);
    // The '>' of the last end tag.
    EXPECT_EQ(root.position.line, 2u);
    // The second line starts at offset 4, after "<a>" and the newline, and the last '>' is at
    // offset 11, so linePos is 11 - 4 = 7. Lines count from 1, the other two from 0.
    EXPECT_EQ(root.position.linePos, 7u);
    EXPECT_EQ(root.position.absPos, 11u);
    EXPECT_EQ(parser.stack().position.absPos, 11u);
}

TEST(SAXStack, PreProcessorConsumesEvents)
{
    // Both tags of x must be consumed: the root never counted x in, so x's end tag alone would
    // bring its depth to 0 too early. Text is not filtered, hence the [t] at the end of a.
    struct Pre : XML::SAXStack::PreProcessor {
        bool onStartTag(const std::string& n, const XML::AttributesStorage&) override { return n == "x"; }
        bool onEndTag(const std::string& n) override { return n == "x"; }
    } pre;
    Trace trace;
    RecordingListener root(trace, "r");
    XML::Parser parser;
    parser.stack().preProcessor = &pre;
    parse("<a><x>t</x></a>", &root, parser);
    EXPECT_EQ(trace.log, "r.child(a) r.end(a)[t] r.release");
}

TEST(SkipTag, SkipsSubtreeAndEmbeddedOneIsReused)
{
    // Root hands out an embedded skipper for "s" and a heap one for "h".
    struct Root : RecordingListener {
        XML::SkipTag embedded{false, 1};
        using RecordingListener::RecordingListener;
        // Skipped names return before the base call, so they neither enter the trace nor raise the
        // root's depth.
        XML::Listener* onChildTag(const std::string& n, const XML::AttributesStorage& a) override
        {
            if (n == "s") return &embedded;
            if (n == "h") return new XML::SkipTag();
            return RecordingListener::onChildTag(n, a);
        }
    };
    Trace trace;
    Root root(trace, "r");
    XML::Parser parser;
    parse("<a><s><s><i/></s>x</s><h><h/></h><s/><b>y</b></a>", &root, parser);
    // The x after the inner s is swallowed too; had it reached the root, b would end with [xy].
    EXPECT_EQ(trace.log, "r.child(a) r.child(b) r.end(b)[y] r.end(a)[] r.release");
    // Back at its starting depth, the skipper could serve the second s as well.
    EXPECT_EQ(root.embedded.depth, 1);
}

TEST(SkipOneTag, SkipsChildrenAndEndsOnOwnName)
{
    struct Root : RecordingListener {
        using RecordingListener::RecordingListener;
        XML::Listener* onChildTag(const std::string& n, const XML::AttributesStorage& a) override
        {
            if (n == "one") return new XML::SkipOneTag("one", Log::DBG);
            if (n == "fmt") return new XML::SkipOneTag("fmt", Log::DBG, "skip %s");
            return RecordingListener::onChildTag(n, a);
        }
    };
    Trace trace;
    Root root(trace, "r");
    XML::Parser parser;
    TestSupport::LogCapture captured;
    parse("<a><one>t<one><x/></one><y>z</y></one><fmt><q/></fmt><b/></a>", &root, parser);
    EXPECT_EQ(trace.log, "r.child(a) r.child(b) r.end(b)[] r.end(a)[] r.release");
    // Only direct children are logged: x lies inside the nested one and gives no line. The nested
    // end tag does not finish the skipper either, or y would not be reported as skipped.
    EXPECT_EQ(captured.lines(), "Skip tag 'one' in 'one'\nSkip tag 'y' in 'one'\nskip q\n");
}

} // namespace
