/*
 * Drives a paragraph's selectable with the events a drag, a double click or a key press would
 * cause, and checks the range, the copied content, the published geometry and the answer telling
 * where the selection goes on. Points are taken from caret positions in the laid out text and
 * shifted by the host's origin, since events carry global coordinates. The later tests follow a
 * selection into the memory held by the context's registry, where it is found by text key and
 * length, and back into a paragraph built anew.
 */
#include "Tallik/Chat/History/ChatSelectableFragment.h"
#include "Tallik/Chat/History/ChatSelectableRegion.h"
#include "Tallik/Chat/History/ChatTextRegistry.h"

#include "ChatTextFixture.h"

#include <gtest/gtest.h>

using namespace Tallik::Chat::History;
using Type = ChatTextSelectionEvent::Type;
using Result = ChatTextSelectionResult;

namespace {

// Paragraphs made with the same key and the same text length share one entry in the memory, so a
// second one in a test starts with the first one's selection.
constexpr ChatTextKey kKey{7LL << 32, ChatTextKey::kMainText};

class ChatTextSelectionTest : public ChatTextTests::ChatTextFixture {
protected:
    SelectionMemory& memory() { return ChatTextRegistry::of(ctx()).memory(); }
    // Needs a paragraph with a registrar, as the selectable is null without one. The answer is
    // nullopt when nothing is selected.
    static std::optional<QString> content(const ChatRenderParagraph& p) { return p.selectable()->getSelectedContent(); }
    // A drag from one character to another, as the region sends it.
    static void drag(ChatRenderParagraph& p, QPointF from, QPointF to)
    {
        // The start edge goes first and stays where it is; the end edge then moves against it and
        // may land before it, which gives a reversed selection.
        p.selectable()->dispatchSelectionEvent(ChatTextSelectionEvent::edge(false, from));
        p.selectable()->dispatchSelectionEvent(ChatTextSelectionEvent::edge(true, to));
    }
};

// "brave" covers 6 to 11 of 21 units. With the start held at 6, a point below the text moves the
// end to 21 and one above moves it to 0, so the content becomes 6 to 21 and then 0 to 6. The line
// break appears only in the first, which reaches the text's end.
TEST_F(ChatTextSelectionTest, ADragSelectsFromThePressToThePointerAndAnswersWhereTheSelectionGoesOn)
{
    auto p = make("hello brave new world", 400, kKey);
    ChatSelectableFragment& s = *p->selectable();
    const QPointF atB = global(p->getOffsetForCaret({6}) + QPointF(0.5, 4));
    EXPECT_EQ(s.dispatchSelectionEvent(ChatTextSelectionEvent::edge(false, atB)), Result::end);
    EXPECT_EQ(s.dispatchSelectionEvent(ChatTextSelectionEvent::edge(true, global(p->getOffsetForCaret({11}) +
                                                                                 QPointF(0.5, 4)))),
              Result::end);
    EXPECT_EQ(content(*p), "brave");
    EXPECT_EQ(s.geometry().status, ChatTextSelectionStatus::uncollapsed);
    EXPECT_EQ(s.geometry().selectionRects.size(), 1u);

    // The rectangle is local to the paragraph, so points derived from it pass through global
    // before they are sent.
    const QRectF rect = s.boundingRect();
    EXPECT_EQ(s.dispatchSelectionEvent(ChatTextSelectionEvent::edge(true, global(rect.bottomLeft() + QPointF(10, 30)))),
              Result::next)
        << "below: the selection goes on in later texts";
    EXPECT_EQ(content(*p), "brave new world\n");
    EXPECT_EQ(s.dispatchSelectionEvent(ChatTextSelectionEvent::edge(true, global(rect.topLeft() - QPointF(0, 30)))),
              Result::previous);
    EXPECT_EQ(content(*p), "hello ") << "the end moved before the start";
}

TEST_F(ChatTextSelectionTest, ADoubleClickSelectsTheWordAndAnotherInsideTheSelectionKeepsIt)
{
    auto p = make("hello brave new world", 400, kKey);
    ChatSelectableFragment& s = *p->selectable();
    EXPECT_EQ(s.dispatchSelectionEvent(ChatTextSelectionEvent::word(globalAt(*p, 8))), Result::end);
    EXPECT_EQ(content(*p), "brave");
    // The new range, 0 to 14, holds the whole of "brave". The second double click at offset 8
    // would shrink it to 6 to 11 if the word were selected again, so an unchanged pair shows that
    // the selection was kept.
    drag(*p, globalCaret(*p, 0), globalCaret(*p, 14));
    const auto before = std::make_pair(s.selectionStart(), s.selectionEnd());
    EXPECT_EQ(s.dispatchSelectionEvent(ChatTextSelectionEvent::word(globalAt(*p, 8))), Result::end);
    EXPECT_EQ(std::make_pair(s.selectionStart(), s.selectionEnd()), before) << "inside the selection: unchanged";
}

TEST_F(ChatTextSelectionTest, ASelectWordTakesTheWordAtThePositionsTextPositionWhereverThePointLies)
{
    // The position maps to a text position first: a point above the text's first line takes the
    // word under it on that line (the region sends the event to the text it lies over).
    auto p = make("hello brave new world", 400, kKey);
    ChatSelectableFragment& s = *p->selectable();
    const QRectF rect = s.boundingRect();
    // The x comes from the caret before offset 8, inside "brave", and the y lies 2 px above the
    // text's rectangle.
    const QPointF aboveBrave = global(QPointF(p->getOffsetForCaret({8}).x(), rect.top() - 2));
    EXPECT_EQ(s.dispatchSelectionEvent(ChatTextSelectionEvent::word(aboveBrave)), Result::end);
    EXPECT_EQ(content(*p), "brave");
    // Past the last word's end on its line: the word lies in the range, so the selection
    // collapses at the position there.
    s.dispatchSelectionEvent(ChatTextSelectionEvent::of(Type::clear));
    const QPointF pastEnd = global(p->getOffsetForCaret({21}) + QPointF(40, 4));
    EXPECT_EQ(s.dispatchSelectionEvent(ChatTextSelectionEvent::word(pastEnd)), Result::end);
    EXPECT_EQ(content(*p), "");
    EXPECT_EQ(s.selectionStart(), s.selectionEnd());
}

TEST_F(ChatTextSelectionTest, ExtendingForwardAtTheEndAnswersNextAndLeavesTheEdge)
{
    auto p = make("abc", 300, kKey);
    ChatSelectableFragment& s = *p->selectable();
    s.dispatchSelectionEvent(ChatTextSelectionEvent::of(Type::selectAll));
    // Taken before the event, as the answer alone would not show that the edge stayed at 3.
    const auto end = s.selectionEnd();
    EXPECT_EQ(s.dispatchSelectionEvent(ChatTextSelectionEvent::granular(ChatTextGranularity::character, true, true)),
              Result::next);
    EXPECT_EQ(s.selectionEnd(), end);
}

// Offsets count UTF-16 code units, from is where the collapsed selection starts, and to is where
// its end must land.
struct GranularCase {
    const char* name;
    ChatTextGranularity granularity;
    bool forward;
    int from;
    int to;
    Result result;
};

// By name: the default printer reads the padding bytes too.
void PrintTo(const GranularCase& c, std::ostream* os)
{
    *os << c.name;
}

// The parameter comes in through WithParamInterface because the fixture is already a gtest Test;
// TestWithParam would add a second Test base.
class GranularExtension : public ChatTextSelectionTest, public ::testing::WithParamInterface<GranularCase> {};

TEST_P(GranularExtension, MovesTheEndByGraphemeWordLineOrDocument)
{
    const GranularCase& c = GetParam();
    // "e" with a combining acute accent, a face outside the basic plane (two code units), then words.
    const QString text = QString::fromUtf8("ae\u0301b \U0001F600x hi there\nnext line");
    auto p = make(text, 400, kKey);
    ChatSelectableFragment& s = *p->selectable();
    // Collapses the selection at the starting offset without sending an event, so the granular
    // event below is the first one this selectable handles.
    s.setPositionsQuietly(SelectionPosition{c.from}, SelectionPosition{c.from});
    EXPECT_EQ(s.dispatchSelectionEvent(ChatTextSelectionEvent::granular(c.granularity, c.forward, true)), c.result)
        << c.name;
    EXPECT_EQ(s.selectionEnd()->offset, c.to) << c.name;
}

// Offsets in the text: "a" 0, "e" 1 with its accent 2, "b" 3, the face 5 and 6, "x" 7, "hi" 9 to
// 11, "there" 12 to 17, the line break 17, "next" from 18, the end 27. One character step from 1
// therefore lands on 3, and one from 5 on 7. The document moves answer next or previous although
// the edge did move, while the smaller steps that stay inside the text answer end.
INSTANTIATE_TEST_SUITE_P(
    Cases, GranularExtension,
    ::testing::Values(GranularCase{"over a combining accent", ChatTextGranularity::character, true, 1, 3, Result::end},
                      GranularCase{"back over it", ChatTextGranularity::character, false, 3, 1, Result::end},
                      GranularCase{"over a surrogate pair", ChatTextGranularity::character, true, 5, 7, Result::end},
                      GranularCase{"to the word's end", ChatTextGranularity::word, true, 9, 11, Result::end},
                      GranularCase{"to the word's start", ChatTextGranularity::word, false, 15, 12, Result::end},
                      GranularCase{"to the line's end", ChatTextGranularity::line, true, 10, 17, Result::end},
                      GranularCase{"to the line's start", ChatTextGranularity::line, false, 22, 18, Result::end},
                      GranularCase{"to the document's end", ChatTextGranularity::document, true, 4, 27, Result::next},
                      GranularCase{"to its start", ChatTextGranularity::document, false, 4, 0, Result::previous}));

// The lines start at 0, 11 and 23 and the text ends at 28. The end goes from offset 2 to the
// second line, then to the third, and the third move finds no line below, so it takes the text's
// end and answers next.
TEST_F(ChatTextSelectionTest, LineMovesFollowTheHorizontalPositionAndLeaveAtTheEnds)
{
    auto p = make("first line\nsecond line\nthird", 400, kKey);
    ChatSelectableFragment& s = *p->selectable();
    s.setPositionsQuietly(SelectionPosition{0}, SelectionPosition{2});
    // The same global x is sent with all three moves, so the column is kept whatever offset the
    // previous move landed on.
    const double x = global(p->getOffsetForCaret({2})).x();
    EXPECT_EQ(s.dispatchSelectionEvent(ChatTextSelectionEvent::directional(ChatTextDirection::nextLine, x, true)),
              Result::end);
    // A range and not one offset, because the letters above and below differ in width: the same x
    // need not fall on the third letter of "second".
    EXPECT_GE(s.selectionEnd()->offset, 11) << "on the next line";
    EXPECT_LE(s.selectionEnd()->offset, 14);
    s.dispatchSelectionEvent(ChatTextSelectionEvent::directional(ChatTextDirection::nextLine, x, true));
    EXPECT_EQ(s.dispatchSelectionEvent(ChatTextSelectionEvent::directional(ChatTextDirection::nextLine, x, true)),
              Result::next)
        << "down from the last line: the end of the text";
    EXPECT_EQ(s.selectionEnd()->offset, 28);
}

TEST_F(ChatTextSelectionTest, AReversedSelectionPutsTheStartHandleOnTheRight)
{
    auto p = make("hello world", 300, kKey);
    ChatSelectableFragment& s = *p->selectable();
    // Pressing at 8 and releasing at 2 keeps the start at 8, to the right of the end. The content
    // still reads forward, 2 to 8, "llo wo".
    drag(*p, globalCaret(*p, 8), globalCaret(*p, 2));
    ASSERT_TRUE(s.geometry().startSelectionPoint && s.geometry().endSelectionPoint);
    EXPECT_EQ(s.geometry().startSelectionPoint->handle, ChatTextSelectionPoint::Handle::right);
    EXPECT_EQ(s.geometry().endSelectionPoint->handle, ChatTextSelectionPoint::Handle::left);
    EXPECT_GT(s.geometry().startSelectionPoint->localPosition.x(), s.geometry().endSelectionPoint->localPosition.x());
    EXPECT_EQ(content(*p), "llo wo");
}

TEST_F(ChatTextSelectionTest, GeometryListenersHearOnlyChanges)
{
    auto p = make("hello world", 300, kKey);
    ChatSelectableFragment& s = *p->selectable();
    int heard = 0;
    const int id = s.addListener([&] { ++heard; });
    s.dispatchSelectionEvent(ChatTextSelectionEvent::of(Type::selectAll));
    // The second selectAll leaves the range at 0 to 11, so the geometry stays equal and the
    // listener is not called again.
    s.dispatchSelectionEvent(ChatTextSelectionEvent::of(Type::selectAll));
    EXPECT_EQ(heard, 1);
    s.removeListener(id);
    // Clearing does change the geometry, so a count still at 1 shows that the listener is gone.
    s.dispatchSelectionEvent(ChatTextSelectionEvent::of(Type::clear));
    EXPECT_EQ(heard, 1);
}

TEST_F(ChatTextSelectionTest, ASelectionSurvivesItsTextBeingDestroyedAndBuiltAgain)
{
    auto p = make("hello brave new world", 400, kKey);
    drag(*p, globalCaret(*p, 6), globalCaret(*p, 11));
    ASSERT_EQ(content(*p), "brave");
    // The paragraph is destroyed before the next one is made: from here on the selection exists
    // only in the memory, under the key and the length 21.
    p.reset();
    ASSERT_TRUE(memory().getInfo(kKey, 21));

    auto again = make("hello brave new world", 400, kKey);
    EXPECT_EQ(content(*again), "brave") << "the same key and length take it back at once";
    EXPECT_EQ(again->selectable()->geometry().status, ChatTextSelectionStatus::none)
        << "the published geometry waits for the next change";
    const QImage img = render(*again);
    const QRectF box = again->getBoxesForSelection(6, 11)[0];
    // The image starts out white, so another colour one pixel inside the selection's box means
    // that something was painted there, although the geometry still says none.
    EXPECT_NE(img.pixel(int(box.left()) + 1, int(box.top()) + 1), qRgb(255, 255, 255)) << "highlighted at once";
    again.reset();

    // The added "!" makes the length 22, which does not match the entry stored for 21, and the
    // text starts without a selection.
    auto edited = make("hello brave new world!", 400, kKey);
    EXPECT_EQ(content(*edited), std::nullopt) << "another length: an edited message";
}

TEST_F(ChatTextSelectionTest, AZeroKeyIsNotRememberedAtDisposalButEachChangeIsStoredUnderIt)
{
    auto p = make("outside messages", 300, {});
    p->selectable()->dispatchSelectionEvent(ChatTextSelectionEvent::of(Type::selectAll));
    EXPECT_TRUE(memory().getInfo({}, 16)) << "stored on change whatever the key";
    // Drops the entry written by selectAll. Without this step it would still be there after the
    // reset, and the size could not tell whether disposal wrote anything.
    memory().clearSrotedInfo();
    p.reset();
    EXPECT_EQ(memory().size(), 0u) << "not written at disposal";
}

TEST_F(ChatTextSelectionTest, AClearedSelectionLeavesTheMemoryAndACollapsedOneIsKeptButNotAtDisposal)
{
    auto p = make("hello world", 300, kKey);
    ChatSelectableFragment& s = *p->selectable();
    s.dispatchSelectionEvent(ChatTextSelectionEvent::of(Type::selectAll));
    ASSERT_TRUE(memory().getInfo(kKey, 11));
    s.dispatchSelectionEvent(ChatTextSelectionEvent::of(Type::clear));
    EXPECT_FALSE(memory().getInfo(kKey, 11));
    EXPECT_EQ(s.geometry().status, ChatTextSelectionStatus::none);

    // Both edges get the same point and resolve to the same offset, so the selection exists but
    // spans nothing.
    drag(*p, globalAt(*p, 3), globalAt(*p, 3));
    EXPECT_EQ(s.geometry().status, ChatTextSelectionStatus::collapsed);
    EXPECT_TRUE(memory().getInfo(kKey, 11)) << "a collapsed selection is stored like any other";
}

// The memory is the region's: what its static operations keep is what the texts take back and
// write.
TEST_F(ChatTextSelectionTest, TheRegionsMemoryOperationsAreTheOnesTheTextsUse)
{
    // Saved before any paragraph exists, so the one made below can have its selection, 6 to 11,
    // from nowhere but the memory. The upstream affinity ties the end to the character before it.
    ChatSelectableRegion::saveInfo(ctx(), kKey, SelectionPosition{6}, SelectionPosition{11, TextAffinity::upstream},
                                   21);
    EXPECT_FALSE(ChatSelectableRegion::getInfo(ctx(), kKey, 22)) << "only a text of the same length";
    auto p = make("hello brave new world", 400, kKey);
    EXPECT_EQ(content(*p), "brave");
    p->selectable()->dispatchSelectionEvent(ChatTextSelectionEvent::of(Type::selectAll));
    const auto all = ChatSelectableRegion::getInfo(ctx(), kKey, 21);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->start.offset, 0);
    EXPECT_EQ(all->end.offset, 21);
    // This empties the memory only. The paragraph keeps its own selection, which is why destroying
    // it below writes the entry back. Clearing for good therefore has to come after the texts are
    // gone, as the last call here does.
    ChatSelectableRegion::clearInfo(ctx(), kKey);
    EXPECT_FALSE(ChatSelectableRegion::getInfo(ctx(), kKey, 21));
    p.reset();
    ASSERT_TRUE(ChatSelectableRegion::getInfo(ctx(), kKey, 21)) << "written again at disposal";
    ChatSelectableRegion::clearSrotedInfo(ctx());
    EXPECT_EQ(memory().size(), 0u);
}

TEST_F(ChatTextSelectionTest, ANewRegistrarReplacesTheSelectable)
{
    auto p = make("hello", 300, kKey);
    // Declared after the paragraph and so destroyed before it; by then setRegistrar(nullptr) has
    // detached the paragraph from it.
    ChatTextTests::TestRegistrar other;
    // The old registrar must lose its selectable and the new one get exactly one, the one the
    // paragraph now answers with; an entry left behind would point to a selectable the paragraph
    // no longer uses.
    p->setRegistrar(&other);
    EXPECT_TRUE(registrar.selectables.empty());
    ASSERT_EQ(other.selectables.size(), 1u);
    EXPECT_EQ(other.selectables[0], p->selectable());
    p->setRegistrar(nullptr);
    EXPECT_TRUE(other.selectables.empty());
    EXPECT_EQ(p->selectable(), nullptr);
    EXPECT_EQ(p->interaction(), nullptr) << "no registrar: no text cursor";
}

} // namespace
