/*
 * Plays user input into a laid-out history and checks what ends up selected and what reaches the
 * clipboard. The Selection tests start from three messages that are already open, while
 * LongSelection adds forty of its own and opens the history itself. Results are read in two forms:
 * content() ends a selected text with a line break, and the clipboard text lacks the final one.
 * The static operations of the region find it through ctx(), not through the view.
 */
#include "SelectionFixture.h"

#include "Tallik/Chat/History/ChatTextRegistry.h"
#include "Tallik/Chat/History/CopySelectionHistoryAction.h"
#include "Tallik/Chat/Messages/MessageActions.h"
#include "Tallik/Widgets/Overlay/AppOverlay.h"
#include "Tallik/Widgets/Overlay/OverlayRoot.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace ChatSelectionTest {

namespace {

// Offsets used below: "Build" is 0 to 5, "passed" 6 to 12, "overnight" 13 to 22, the text's end.
const QString kFirst = "Build passed overnight";
const QString kQuoteText = "Then we merge";
const QString kQuoted = "Build passed\novernight";
// "Merged" is 0 to 6 and the text ends at 14.
const QString kThird = "Merged at nine";
// The headers' lines: a line break, the date and time in brackets, the sender.
const QString kQuoteHeader = "\n[November 14, 2023, 8:21 AM] Mia Park:\n";
// The leading line break comes on top of the one that ends the text before, which leaves an empty
// line between two copied messages.
const QString kThirdHeader = "\n[November 15, 2023, 8:20 AM] Peer Name:\n";

} // namespace

class Selection : public SelectionFixture {
protected:
    void SetUp() override
    {
        SelectionFixture::SetUp();
        addThree();
        open();
        // A fatal failure in SetUp() keeps the test body from running, so the tests may use these
        // two paragraphs without checking them.
        ASSERT_NE(paragraph(kFirst), nullptr);
        ASSERT_NE(paragraph(kThird), nullptr);
    }
    // The message's key in the copy operations, which take a time and not an index.
    uint64_t ts(int i) const { return chain.messages[size_t(i)]->ts; }
};

// One drag from an offset in one text to an offset in another, in either direction, and the
// clipboard text that Ctrl+C must give afterwards.
struct DragCase {
    const char* name;
    QString fromText;
    int from;
    QString toText;
    int to;
    QString copied;
};

// The message where the selection begins comes without a header, later ones carry theirs. The
// quoted block lies above the quote's own text, so a drag from the first message to offset 4 of
// "Then we merge" takes the whole block, written as "> " lines, and then "Then".
TEST_F(Selection, DraggingAcrossMessagesCopiesEachTextsPieceTopToBottom)
{
    const DragCase cases[] = {
        {"inside one text", kFirst, 0, kFirst, 5, "Build"},
        {"backwards inside one text", kFirst, 12, kFirst, 6, "passed"},
        {"into the quote", kFirst, 6, kQuoteText, 4,
         "passed overnight\n" + kQuoteHeader + "> Ann:\n> Build passed\n> overnight\nThen"},
        {"over the quote and the day divider", kFirst, 13, kThird, 6,
         "overnight\n" + kQuoteHeader + "> Ann:\n> Build passed\n> overnight\nThen we merge\n" + kThirdHeader +
             "Merged"},
        {"upwards over all three", kThird, 14, kFirst, 0,
         "Build passed overnight\n" + kQuoteHeader + "> Ann:\n> Build passed\n> overnight\nThen we merge\n" +
             kThirdHeader + "Merged at nine"},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for each case, so a copy that writes nothing cannot pass on the text of the case
        // before.
        QGuiApplication::clipboard()->setText("before");
        // The press that starts this drag clears the selection of the previous case.
        drag(at(c.fromText, c.from), at(c.toText, c.to));
        key(Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(clipboard().toStdString(), c.copied.toStdString());
    }
}

TEST_F(Selection, APressClearsTheSelectionAndEveryRememberedSelection)
{
    drag(at(kFirst, 0), at(kThird, 6));
    auto& memory = ChatTextRegistry::of(ctx()).memory();
    // An entry for a key that no paragraph here is asked for: offsets 0 to 3 of a text of length
    // 10. getInfo() below passes the same length, so a mismatch of lengths cannot be the reason it
    // finds nothing.
    memory.saveInfo({999, SelectionKey::kMainText}, {0}, {3}, 10);
    mouse(QEvent::MouseButtonPress, at(kThird, 2));
    // Checked while the button is still down: the press itself clears, not the release.
    EXPECT_EQ(content(), "<none>");
    EXPECT_FALSE(memory.getInfo({999, SelectionKey::kMainText}, 10));
    EXPECT_FALSE(memory.getInfo(paragraph(kFirst)->textKey, kFirst.size()));
    mouse(QEvent::MouseButtonRelease, at(kThird, 2));
}

TEST_F(Selection, ASecondaryButtonPressKeepsTheSelection)
{
    drag(at(kFirst, 0), at(kFirst, 5));
    mouse(QEvent::MouseButtonPress, at(kThird, 2), Qt::RightButton);
    mouse(QEvent::MouseButtonRelease, at(kThird, 2), Qt::RightButton);
    EXPECT_EQ(content(), "Build\n");
}

TEST_F(Selection, ADoubleClickSelectsTheWordAndAClickClears)
{
    mouse(QEvent::MouseButtonPress, at(kFirst, 8));
    mouse(QEvent::MouseButtonRelease, at(kFirst, 8));
    // Qt reports a double click as press, release, double click, release, with no second press.
    // Offset 8 lies inside "passed", so that word is taken.
    mouse(QEvent::MouseButtonDblClick, at(kFirst, 8));
    mouse(QEvent::MouseButtonRelease, at(kFirst, 8));
    EXPECT_EQ(content(), "passed\n");
    mouse(QEvent::MouseButtonPress, at(kFirst, 8));
    mouse(QEvent::MouseButtonRelease, at(kFirst, 8));
    EXPECT_EQ(content(), "<none>");
}

// If height alone decided the order, the first drag would count as upward, because it ends a pixel
// above its start, and the wrong part of the line would be selected.
TEST_F(Selection, ADragEndingPastALineAPixelHigherKeepsTheTextsOrder)
{
    // The pointer leaves the line's end on the right, a pixel above where the drag began.
    drag(at(kFirst, 6), at(kFirst, 22) + QPointF(3, -1));
    EXPECT_EQ(content(), "passed overnight\n");
    // The mirrored case: past the line's start on the left and a pixel lower, which must still
    // select backwards from 12 to 0.
    drag(at(kFirst, 12), at(kFirst, 0) + QPointF(-3, 1));
    EXPECT_EQ(content(), "Build passed\n");
}

TEST_F(Selection, ADragWhoseReleaseWentElsewhereIsCancelledAndClears)
{
    mouse(QEvent::MouseButtonPress, at(kFirst, 0));
    mouse(QEvent::MouseMove, at(kFirst, 3));
    mouse(QEvent::MouseMove, at(kFirst, 5));
    settle();
    ASSERT_EQ(content(), "Build\n");
    // The next move comes without the button: its release never reached the history.
    QWidget* vp = view->viewport();
    // Built by hand because mouse() reports the button as held on a move.
    QMouseEvent moved(QEvent::MouseMove, at(kFirst, 8), vp->mapToGlobal(at(kFirst, 8)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(vp, &moved);
    EXPECT_EQ(content(), "<none>");
    // Nothing is dragged on afterwards.
    QApplication::sendEvent(vp, &moved);
    EXPECT_EQ(content(), "<none>");
}

TEST_F(Selection, ATouchHeldStillSelectsTheWordAndMovingOnExtendsTheSelection)
{
    touch(QEvent::MouseButtonPress, at(kFirst, 8));
    // One millisecond short of the long press nothing may be selected; the next one completes it.
    clock().advance(ChatSelectableRegion::kLongPressMs - 1);
    EXPECT_EQ(content(), "<none>");
    clock().advance(1);
    EXPECT_EQ(content(), "passed\n");
    // Moved on, the end edge follows the contact at once.
    touch(QEvent::MouseMove, at(kFirst, 22));
    EXPECT_EQ(content(), "passed overnight\n");
    touch(QEvent::MouseButtonRelease, at(kFirst, 22));
    settle();
    EXPECT_EQ(content(), "passed overnight\n");
    key(Qt::Key_C, Qt::ControlModifier);
    // The trailing line break of content() is missing from the clipboard.
    EXPECT_EQ(clipboard(), "passed overnight");
}

TEST_F(Selection, ATouchIsNoMouseDragATapClearsAndATravellingContactKeepsTheSelection)
{
    drag(at(kFirst, 0), at(kFirst, 5));
    ASSERT_EQ(content(), "Build\n");
    // Down and dragged over other text: neither clears nor selects.
    touch(QEvent::MouseButtonPress, at(kThird, 0));
    EXPECT_EQ(content(), "Build\n");
    // Moving 10 pixels makes the contact a travelling one, so it is no longer a candidate for a
    // tap or a long press.
    touch(QEvent::MouseMove, at(kThird, 0) + QPointF(0, 10));
    touch(QEvent::MouseMove, at(kThird, 6));
    // Twice the long-press time passes with the contact down, which shows that the pending hold
    // was given up.
    clock().advance(ChatSelectableRegion::kLongPressMs * 2);
    touch(QEvent::MouseButtonRelease, at(kThird, 6));
    settle();
    EXPECT_EQ(content(), "Build\n");
    // A tap clears.
    touch(QEvent::MouseButtonPress, at(kThird, 2));
    touch(QEvent::MouseButtonRelease, at(kThird, 2));
    EXPECT_EQ(content(), "<none>");
}

TEST_F(Selection, SelectAllTakesEveryBuiltTextAndForgetsTheOthers)
{
    auto& memory = ChatTextRegistry::of(ctx()).memory();
    memory.saveInfo({999, SelectionKey::kMainText}, {0}, {3}, 10);
    view->setFocus();
    key(Qt::Key_A, Qt::ControlModifier);
    const QString all = content();
    // Unlike a drag that starts inside the first text, selecting everything gives the first
    // message its header too.
    EXPECT_EQ(all.toStdString(),
              ("\n[November 14, 2023, 8:20 AM] Peer Name:\nBuild passed overnight\n" + kQuoteHeader +
               "> Ann:\n> Build passed\n> overnight\nThen we merge\n" + kThirdHeader + "Merged at nine\n")
                  .toStdString());
    // The remembered selection has no part in the new one and must not come back later.
    EXPECT_FALSE(memory.getInfo({999, SelectionKey::kMainText}, 10));
}

// The keys are sent one after the other to a fresh selection of "passed"; content is what
// content() must return after the last one.
struct KeyCase {
    const char* name;
    std::vector<std::pair<int, Qt::KeyboardModifiers>> keys;
    QString content;
};

TEST_F(Selection, ShiftedKeysExtendAWordSelection)
{
    const auto shift = Qt::ShiftModifier;
    const auto ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    // The first extension decides which edge moves. Shift+Left takes the start from 6 to 5, and
    // Shift+Right then brings that same edge back to 6, giving "passed" again; moving the end
    // instead would give " passed ".
    const KeyCase cases[] = {
        {"a character forward moves the end", {{Qt::Key_Right, shift}}, "passed \n"},
        {"a character backward moves the start", {{Qt::Key_Left, shift}}, " passed\n"},
        {"the moving edge stays until a clear", {{Qt::Key_Left, shift}, {Qt::Key_Right, shift}}, "passed\n"},
        {"a word forward", {{Qt::Key_Right, ctrlShift}}, "passed overnight\n"},
        {"to the line's end", {{Qt::Key_End, shift}}, "passed overnight\n"},
        {"past the text's end into the next one",
         {{Qt::Key_End, shift}, {Qt::Key_Right, shift}, {Qt::Key_Right, shift}},
         "passed overnight\n"},
        {"to the end of the history",
         {{Qt::Key_End, ctrlShift}},
         "passed overnight\n" + kQuoteHeader + "> Ann:\n> Build passed\n> overnight\nThen we merge\n" + kThirdHeader +
             "Merged at nine\n"},
        {"a line down lands in the next text", {{Qt::Key_Down, shift}}, "passed overnight\n"},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The press clears the old selection, and with it the choice of the moving edge, before
        // the double click selects the word anew.
        mouse(QEvent::MouseButtonPress, at(kFirst, 8));
        mouse(QEvent::MouseButtonRelease, at(kFirst, 8));
        mouse(QEvent::MouseButtonDblClick, at(kFirst, 8));
        mouse(QEvent::MouseButtonRelease, at(kFirst, 8));
        ASSERT_EQ(content(), "passed\n");
        for (const auto& [k, mods] : c.keys) key(k, mods);
        EXPECT_EQ(content().toStdString(), c.content.toStdString());
    }
}

// With no selection there is no edge to move, and the keys must not create one.
TEST_F(Selection, KeyExtensionsWithoutASelectionDoNothing)
{
    view->setFocus();
    key(Qt::Key_Right, Qt::ShiftModifier);
    key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(content(), "<none>");
}

TEST_F(Selection, MessageCopyWithoutASelectionCopiesTheWholeMessageThroughItsProviders)
{
    // Message index and expected text. A copied message comes without the date and sender header,
    // but the quote keeps its quoted block.
    const std::pair<int, QString> cases[] = {
        {0, "Build passed overnight"},
        {1, "> Ann:\n> Build passed\n> overnight\nThen we merge"},
        {2, "Merged at nine"},
    };
    for (const auto& [i, text] : cases) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(ChatSelectableRegion::isCanCopy(ctx(), ts(i)));
        ctx().single<Tallik::Chat::Messages::MessageActions>().copy(ts(i));
        EXPECT_EQ(clipboard().toStdString(), text.toStdString());
        // Nothing of it stays selected or remembered.
        EXPECT_EQ(content(), "<none>");
    }
}

TEST_F(Selection, MessageCopyTakesTheSelectionWhereverItLies)
{
    drag(at(kThird, 0), at(kThird, 6));
    // The selection decides here: even a time that belongs to no message can be copied, and
    // copying the first message yields "Merged" from the third.
    EXPECT_TRUE(ChatSelectableRegion::isCanCopy(ctx(), 12345));
    ChatSelectableRegion::copy(ctx(), ts(0));
    EXPECT_EQ(clipboard(), "Merged");
}

TEST_F(Selection, CopyWithNothingToCopyLeavesTheClipboardAloneButTheMenuCopyWritesAnEmptyText)
{
    EXPECT_FALSE(ChatSelectableRegion::isCanCopy(ctx(), 12345));
    view->setFocus();
    key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard(), "before");
    ChatSelectableRegion::copySelectedContenet(ctx());
    EXPECT_EQ(clipboard(), "before");
    // Unlike the two copies above, this one writes even when it finds neither a selection nor the
    // message, so the marker text is replaced by an empty one.
    ChatSelectableRegion::copy(ctx(), 12345);
    EXPECT_EQ(clipboard(), "");
}

TEST_F(Selection, FocusMovingIntoTheEditorClearsButIntoAnOverlayPopupKeeps)
{
    // The overlay must be registered before popupField can be placed in it; being inside it is
    // what sets that field apart from the editor, a plain child of host.
    Tallik::Widgets::OverlayRoot::set(ctx(), host.get());
    auto* editor = new QLineEdit(host.get());
    editor->setGeometry(0, H - 30, W, 30);
    editor->show();
    QWidget* overlay = ctx().single<Tallik::Widgets::OverlayRoot>().overlay();
    ASSERT_NE(overlay, nullptr);
    auto* popupField = new QLineEdit(overlay);
    popupField->show();

    drag(at(kFirst, 0), at(kFirst, 5));
    ASSERT_TRUE(view->hasFocus());
    popupField->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(content(), "Build\n");
    // Focus coming back from the popup must not clear either.
    view->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(content(), "Build\n");
    editor->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(content(), "<none>");
    // The root is withdrawn while host still exists, since TearDown() destroys it next.
    Tallik::Widgets::OverlayRoot::set(ctx(), nullptr);
}

TEST_F(Selection, ADoubleClickLeavesTheKeysWithTheHistory)
{
    auto* editor = new QLineEdit(host.get());
    editor->setGeometry(0, H - 30, W, 30);
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
    mouse(QEvent::MouseButtonPress, at(kFirst, 8));
    mouse(QEvent::MouseButtonRelease, at(kFirst, 8));
    editor->setFocus(Qt::OtherFocusReason); // the tap hands the keys back
    mouse(QEvent::MouseButtonDblClick, at(kFirst, 8));
    mouse(QEvent::MouseButtonRelease, at(kFirst, 8));
    // The double click has to take the focus back to the view. Otherwise the editor would already
    // hold it, and the focus change below would have no effect to clear the selection.
    ASSERT_EQ(content(), "passed\n");
    EXPECT_TRUE(view->hasFocus());
    editor->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(content(), "<none>");
}

TEST_F(Selection, TheHistorysCopyActionServesTheEditorOnlyWithoutAFieldSelection)
{
    const CopySelectionHistoryAction action(ctx());
    int fieldCopies = 0;
    const auto fieldCopy = [&] { ++fieldCopies; };
    // The argument says whether the field has a selection of its own; either that or a selection
    // in the history enables the action.
    EXPECT_FALSE(action.isEnabled(false));
    EXPECT_TRUE(action.isEnabled(true));
    drag(at(kFirst, 0), at(kFirst, 5));
    EXPECT_TRUE(action.isEnabled(false));
    // The field's selection wins: its own copy runs and the history leaves the clipboard
    // untouched.
    action.invoke(true, fieldCopy);
    EXPECT_EQ(fieldCopies, 1);
    EXPECT_EQ(clipboard(), "before");
    action.invoke(false, fieldCopy);
    EXPECT_EQ(fieldCopies, 1);
    EXPECT_EQ(clipboard(), "Build");
    QGuiApplication::clipboard()->setText("before");
    // fallback() returns a callable, hence the second pair of parentheses; it copies the history's
    // selection without a field.
    action.fallback()();
    EXPECT_EQ(clipboard(), "Build");
}

TEST_F(Selection, TheSelectionIsGrabbed)
{
    // The first and third texts are highlighted in part and the quote between them in full.
    drag(at(kFirst, 6), at(kThird, 6));
    host->update();
    grab(*host, "chat_selection_three_messages");
}

// Without the SetUp() of Selection, so a test can fill the chain before it calls open().
class LongSelection : public SelectionFixture {};

TEST_F(LongSelection, ADragHeldAboveTheListKeepsScrollingAndGrowingUntilReleased)
{
    // The messages are 30 seconds apart, 39 * 30 = 1170 seconds in all, so they fall on one day.
    for (int i = 0; i < 40; ++i)
        chain.messages.push_back(msg(ZazMsgType::regular, kDay1 + i * 30, 2, QString("Line number %1").arg(i)));
    open();
    const QPointF from = at("Line number 39", 4);
    mouse(QEvent::MouseButtonPress, from);
    mouse(QEvent::MouseMove, from + QPointF(0, -10));
    // A negative y lies above the viewport, which is what starts the scrolling.
    const QPointF above(100, -40);
    mouse(QEvent::MouseMove, above);
    const double start = view->position()->pixels();
    const qsizetype before = content().size();
    for (int i = 0; i < 20; ++i) {
        // Stepped frame by frame and not with settle(), which would run on for as long as the
        // scrolling keeps a timer active.
        clock().advance(ChatSelectableRegion::kFrameMs);
        if (view->layoutPending()) view->layoutNow();
    }
    const double scrolled = view->position()->pixels();
    // The position grows towards older messages, so scrolling up raises it.
    EXPECT_GT(scrolled, start + 100);
    EXPECT_GT(content().size(), before);
    mouse(QEvent::MouseButtonRelease, above);
    settle();
    const double released = view->position()->pixels();
    // More frames after the release must not move the list: the scrolling ended with the button.
    for (int i = 0; i < 5; ++i) clock().advance(ChatSelectableRegion::kFrameMs);
    EXPECT_EQ(view->position()->pixels(), released);
    // The drag began after the 4 characters of "Line" in the last message, and that edge stays put
    // while the other one travels up.
    EXPECT_TRUE(content().endsWith("Line\n")) << content().toStdString();
}

} // namespace ChatSelectionTest
