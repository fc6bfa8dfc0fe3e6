/*
 * Checks the message field through simulated keys, clicks and text edits: "@" at a word start
 * opens the popup, further characters filter the members, and Enter or a tap turns a name into a
 * mention. A mention is written as id, start and length, counted in UTF-16 units unless UTF-8 is
 * asked for. Other tests check how mentions follow edits or are dropped by them, how the popup
 * scrolls, and how the window's height limits the field's. Loops that call make() delete the field
 * themselves before the next case.
 */
#include "FieldFixture.h"
#include "TKL/MessageEditor/MessageFieldController.h"
#include "TestSupport/TestPaths.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMimeData>
#include <QPointer>
#include <QScrollArea>

using namespace FieldSupport;

namespace {

class MessageFieldTest : public FieldFixture {};

} // namespace

TEST(MessageEditorStyle, MaxLinesFollowTheWindowHeight)
{
    struct Case {
        int height;
        int lines;
    };
    // The cases fit one more line for each 50 pixels from 625 on, held between 2 and 15: 900 is
    // 275 above 625, five full steps, so 3 + 5 = 8. The pairs 624/625 and 1224/1225 sit on both
    // sides of a step.
    for (const Case& c : std::vector<
             Case>{{300, 2}, {600, 2}, {624, 2}, {625, 3}, {900, 8}, {1175, 14}, {1224, 14}, {1225, 15}, {1400, 15}})
        EXPECT_EQ(MessageEditorStyle::maxLinesFor(c.height), c.lines) << c.height;
}

TEST_F(MessageFieldTest, TheStylesDecorationGivesTheHintAndTheFrame)
{
    struct FramedStyle : PlainStyle {
        FieldDecoration fieldDecoration() const override { return {"Say something", QColor(Qt::red), true}; }
    };
    const FramedStyle framed;
    struct Case {
        const MessageEditorStyle* style;
        QString hint;
        QColor hintColor;
        QFrame::Shape frame;
    };
    for (const Case& c : {Case{&style, "Write a message ...", QColor::fromRgba(0xFF8993A4), QFrame::NoFrame},
                          Case{&framed, "Say something", QColor(Qt::red), QFrame::StyledPanel}}) {
        MessageField f(*c.style, {}, host.get());
        EXPECT_EQ(f.placeholderText(), c.hint);
        EXPECT_EQ(f.palette().color(QPalette::PlaceholderText), c.hintColor) << c.hint.toStdString();
        EXPECT_EQ(f.frameShape(), c.frame) << c.hint.toStdString();
    }
}

TEST_F(MessageFieldTest, AtSignStartsAMentionOnlyAtAWordStart)
{
    struct Case {
        const char* before;
        bool starts;
    };
    for (const Case& c : std::vector<Case>{{"", true}, {"hi ", true}, {"line\n", true}, {"mail", false}}) {
        MessageField& f = make(c.before);
        type("@");
        EXPECT_EQ(f._isMentioning(), c.starts) << c.before;
        EXPECT_EQ(shown != nullptr, c.starts) << c.before;
        delete field;
        field = nullptr;
        // The popup is a child of the host and outlives the field. Left in shown, it would make
        // the next case look as if a popup had opened; where none did, it is null and the delete
        // does nothing.
        delete shown;
        shown = nullptr;
    }
}

TEST_F(MessageFieldTest, QueryFiltersCaseInsensitivelyAnywhereInTheName)
{
    make();
    type("@");
    EXPECT_EQ(candidateNames(), (std::vector<QString>{"Bob Smith", "Ann Bobrova", "Carl"}));
    type("BO");
    EXPECT_EQ(field->mentionQuery(), "BO");
    EXPECT_EQ(candidateNames(), (std::vector<QString>{"Bob Smith", "Ann Bobrova"}));
    // The query is now "BObr": it matches inside "Bobrova" but not "Bob Smith", where a space
    // follows "Bob".
    type("br");
    EXPECT_EQ(candidateNames(), std::vector<QString>{"Ann Bobrova"});
}

TEST_F(MessageFieldTest, EnterInsertsTheHighlightedMemberAndPassesNothingOn)
{
    make("Hi ");
    type("@bo");
    const int before = changes;
    key(Qt::Key_Return);
    EXPECT_EQ(field->text(), "Hi Bob Smith ");
    EXPECT_FALSE(field->_isMentioning());
    EXPECT_EQ(shown, nullptr);
    // "Hi " is 3, the name 9 and the added space 1, so the cursor stands at 13, after the space.
    EXPECT_EQ(field->textCursor().position(), 13);
    EXPECT_EQ(field->mentions(), (std::vector<Mention>{{7, 3, 9}}));
    // Replacing "@bo" by the name and a space reaches the owner as one change, not as a removal
    // and an insertion.
    EXPECT_EQ(changes, before + 1);
    EXPECT_TRUE(std::find(ownerKeys.begin(), ownerKeys.end(), Qt::Key_Return) == ownerKeys.end());
    ASSERT_EQ(field->extraSelections().size(), 1);
    // The colour lies in an extra selection, which Qt draws over the text without changing the
    // document's own formats.
    EXPECT_EQ(field->extraSelections()[0].format.foreground().color(), QColor::fromRgba(0xFF3740F2));
    EXPECT_EQ(field->extraSelections()[0].cursor.selectedText(), "Bob Smith");

    // The mentioned member is offered no more, nor another one of the same name.
    members.push_back({10, "Bob Smith", "Bob"});
    type("@");
    EXPECT_EQ(candidateNames(), (std::vector<QString>{"Ann Bobrova", "Carl"}));
}

TEST_F(MessageFieldTest, ArrowsMoveTheHighlightWithinTheListAndEscapeCloses)
{
    make();
    type("@");
    ownerKeys.clear();
    key(Qt::Key_Up);
    // Up on the first row stays there; three times Down from 0 stops at 2, the last of three rows.
    EXPECT_EQ(field->selectedCandidate(), 0);
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    EXPECT_EQ(field->selectedCandidate(), 2);
    key(Qt::Key_Up);
    EXPECT_EQ(field->selectedCandidate(), 1);
    EXPECT_TRUE(ownerKeys.empty());
    key(Qt::Key_Return);
    EXPECT_EQ(field->text(), "Ann Bobrova ");

    type("@");
    ownerKeys.clear();
    key(Qt::Key_Escape);
    EXPECT_FALSE(field->_isMentioning());
    EXPECT_EQ(shown, nullptr);
    EXPECT_EQ(field->text(), "Ann Bobrova @");
    // The press of Escape goes on to the owner; the release was the field's.
    EXPECT_EQ(ownerKeys, std::vector<int>{Qt::Key_Escape});
}

TEST_F(MessageFieldTest, EnterWithoutCandidatesOnlyCloses)
{
    make();
    type("@zz");
    EXPECT_TRUE(field->mentionCandidates().empty());
    // With nothing to choose, Enter ends the mention and leaves the typed text, with no line break
    // added.
    key(Qt::Key_Return);
    EXPECT_FALSE(field->_isMentioning());
    EXPECT_EQ(field->text(), "@zz");
    EXPECT_TRUE(field->mentions().empty());
}

TEST_F(MessageFieldTest, EditsThatEndTheMention)
{
    struct Case {
        const char* name;
        std::function<void()> edit;
        const char* text;
    };
    std::vector<Case> cases = {
        {"21st character", [&] { type("abcdefghijklmnopqrstu"); }, "@abcdefghijklmnopqrstu"},
        {"paste of two characters", [&] { field->insertPlainText("bo"); }, "@bo"},
        {"deleting the at sign", [&] { key(Qt::Key_Backspace); }, ""},
    };
    for (const Case& c : cases) {
        make();
        type("@");
        ASSERT_TRUE(field->_isMentioning());
        c.edit();
        EXPECT_FALSE(field->_isMentioning()) << c.name;
        EXPECT_EQ(shown, nullptr) << c.name;
        EXPECT_EQ(field->text(), c.text) << c.name;
        delete field;
        field = nullptr;
    }
}

TEST_F(MessageFieldTest, AnOverLongQueryLeavesTheLastTextBehind)
{
    // The change that ends the mention is not taken as the last text: replacing its last
    // character by "@" after a space counts as growth and starts a new mention.
    make();
    // 19 letters, a space and "u" make 21 characters after the "@", one more than a query may
    // have. The text remembered stays the 21 characters before the "u"; the replacement below
    // gives 22, and 22 > 21 counts as growth.
    type("@abcdefghijklmnopqrs u");
    ASSERT_FALSE(field->_isMentioning());
    const int before = changes;
    QTextCursor c = field->textCursor();
    c.movePosition(QTextCursor::End);
    c.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor);
    field->setTextCursor(c);
    type("@");
    EXPECT_EQ(field->text(), "@abcdefghijklmnopqrs @");
    EXPECT_TRUE(field->_isMentioning());
    EXPECT_NE(shown, nullptr);
    EXPECT_GT(changes, before);
}

TEST_F(MessageFieldTest, DeletingIntoAMentionDropsIt)
{
    make();
    type("@ca");
    key(Qt::Key_Return);
    ASSERT_EQ(field->mentions().size(), 1u);
    key(Qt::Key_Backspace); // the space
    // The mention covers four units from 0; the space after them lies outside, so deleting it
    // leaves the mention whole.
    EXPECT_EQ(field->mentions().size(), 1u);
    key(Qt::Key_Backspace); // the l of Carl
    EXPECT_EQ(field->text(), "Car");
    EXPECT_TRUE(field->mentions().empty());
    EXPECT_TRUE(field->extraSelections().isEmpty());
    type("l");
    EXPECT_TRUE(field->mentions().empty()); // retyped text is plain
}

TEST_F(MessageFieldTest, MentionsFollowEditsBeforeThemAndIgnoreEarlierPlainNames)
{
    // A plain "Carl" ahead of the mention must not take its place.
    make("Carl and ");
    type("@ca");
    key(Qt::Key_Return);
    EXPECT_EQ(field->text(), "Carl and Carl ");
    // "Carl and " is 9 long, so the mention starts at 9, not at the plain name at 0.
    EXPECT_EQ(field->mentions(), (std::vector<Mention>{{9, 9, 4}}));
    QTextCursor c = field->textCursor();
    c.setPosition(0);
    c.insertText("Hey ");
    // Four characters more before it: 9 + 4 = 13. Removing the plain "Carl" below takes the four
    // off again.
    EXPECT_EQ(field->mentions(), (std::vector<Mention>{{9, 13, 4}}));
    c.setPosition(4);
    c.setPosition(8, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    EXPECT_EQ(field->text(), "Hey  and Carl ");
    EXPECT_EQ(field->mentions(), (std::vector<Mention>{{9, 9, 4}}));
}

TEST_F(MessageFieldTest, StoredMentionsAreCheckedAgainstTheText)
{
    make("Hi Bob and Ann");
    struct Case {
        const char* name;
        std::vector<Mention> in;
        std::vector<Mention> kept;
    };
    // The text is 14 long, so a mention from 11 may have 3 units and not 4. In the overlap the
    // first one ends at 3 + 5 = 8, so the second, 6 to 14, starts at 8 with 6 left; one lying
    // wholly within an earlier one has nothing left and is dropped.
    std::vector<Case> cases = {
        {"inside", {{7, 3, 3}}, {{7, 3, 3}}},
        {"ends at the text's end", {{8, 11, 3}}, {{8, 11, 3}}},
        {"past the end", {{8, 11, 4}}, {}},
        {"negative", {{8, -1, 2}}, {}},
        {"overlap clamped", {{7, 3, 5}, {8, 6, 8}}, {{7, 3, 5}, {8, 8, 6}}},
        {"covered by an earlier one", {{7, 0, 10}, {8, 3, 3}}, {{7, 0, 10}}},
    };
    for (const Case& c : cases) {
        field->setMentions(c.in);
        EXPECT_EQ(field->mentions(), c.kept) << c.name;
    }
}

TEST_F(MessageFieldTest, Utf8OffsetsCountBytesBeforeAndUnder)
{
    make("Hi ");
    type("@bo");
    key(Qt::Key_Return);
    field->textCursor().insertText(QString::fromUtf8("ü 😀 "));
    type("@an");
    key(Qt::Key_Return);
    EXPECT_EQ(field->text(), QString::fromUtf8("Hi Bob Smith ü 😀 Ann Bobrova "));
    // The emoji takes two UTF-16 units, so Ann starts at 13 + 2 for "ü " + 3 for "😀 " = 18.
    EXPECT_EQ(field->mentions(), (std::vector<Mention>{{7, 3, 9}, {8, 18, 11}}));
    // "Hi " 3, "Bob Smith " 10, "ü " 3, "😀 " 5: 21 bytes before Ann.
    EXPECT_EQ(field->mentions(true), (std::vector<Mention>{{7, 3, 9}, {8, 21, 11}}));
    // é and ö take two bytes each, which moves "Bob" from 6 to 8; the length stays 3 since the
    // name is ASCII.
    EXPECT_EQ(MessageFieldController::toUtf8(QString::fromUtf8("Héllö Bob"), {1, 6, 3}), (Mention{1, 8, 3}));
}

TEST_F(MessageFieldTest, SetTextDropsMentionsWithoutTellingTheOwner)
{
    make();
    type("@ca");
    key(Qt::Key_Return);
    const int before = changes;
    field->setText("Carl again");
    EXPECT_TRUE(field->mentions().empty());
    EXPECT_EQ(changes, before);
    // The text holds "Carl" once, so one of the two equal entries gets it at 0 and the other, with
    // no name left, is dropped.
    field->setMentionsInternal({{9, "Carl", std::nullopt}, {9, "Carl", std::nullopt}});
    EXPECT_EQ(field->mentions(), (std::vector<Mention>{{9, 0, 4}}));
    field->clear();
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(field->mentions().empty());
}

TEST_F(MessageFieldTest, PasteInsertsPlainTextOnly)
{
    make();
    auto* rich = new QMimeData; // the clipboard owns it
    rich->setHtml("<b>bold</b>");
    rich->setText("bold");
    QApplication::clipboard()->setMimeData(rich);
    field->paste();
    EXPECT_EQ(field->text(), "bold");
    // toHtml() would show the bold weight if the HTML had been taken.
    EXPECT_FALSE(field->document()->toHtml().contains("font-weight:700"));
}

TEST_F(MessageFieldTest, PopupKeepsTheHighlightInView)
{
    members = {{1, "A1", ""}, {2, "A2", ""}, {3, "A3", ""}, {4, "A4", ""}, {5, "A5", ""}, {6, "A6", ""}};
    make();
    type("@");
    ASSERT_NE(shown, nullptr);
    // Six rows of 64 would need 384, so the list is cut to a 250 high view and has to scroll.
    EXPECT_EQ(shown->height(), 250 + 16);
    // The popup must not take the focus, or typing would no longer reach the field.
    EXPECT_EQ(shown->focusPolicy(), Qt::NoFocus);
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    EXPECT_EQ(shown->scrollTarget(), 0);
    // The rows lie 64 apart. A row is in view while its y is between the scroll position and 186
    // further, 250 less one row: the fourth, at 192, is past that, while the third, at 128, is
    // within 67 to 253.
    key(Qt::Key_Down); // y 192 > 0 + 186
    EXPECT_EQ(shown->scrollTarget(), 67);
    key(Qt::Key_Up); // y 128 in view
    EXPECT_EQ(shown->scrollTarget(), 67);
    key(Qt::Key_Up); // y 64 < 67
    EXPECT_EQ(shown->scrollTarget(), 3);
}

TEST_F(MessageFieldTest, TappingARowInsertsItsMember)
{
    make();
    type("@");
    ASSERT_NE(shown, nullptr);
    QWidget* rows = shown->findChild<QScrollArea*>()->widget();
    // Rows are 64 high, so y 94 hits the second one, index 1 of members.
    QTest::mouseClick(rows, Qt::LeftButton, {}, QPoint(100, 64 + 30));
    EXPECT_EQ(field->text(), "Ann Bobrova ");
}

TEST_F(MessageFieldTest, HeightGrowsUpToTheLineLimit)
{
    make();
    host->resize(600, 600); // 2 lines
    field->refresh();
    const int one = field->height();
    // At 600 high the limit is two lines, so these five are cut to that; at 1225 it is 15 and the
    // same text gets more height.
    field->setText("1\n2\n3\n4\n5");
    const int capped = field->height();
    EXPECT_GT(capped, one);
    host->resize(600, 1225); // 15 lines
    field->refresh();
    EXPECT_GT(field->height(), capped);
}

TEST_F(MessageFieldTest, TheLineLimitFollowsTheWindowsHeight)
{
    make("1\n2\n3\n4\n5\n6\n7\n8\n9\n10");
    ASSERT_EQ(field->maxLines(), 8); // a window 900 high
    const int eight = field->height();
    host->resize(600, 600);
    // No refresh() here: the field has to notice the new window height by itself.
    QCoreApplication::processEvents();
    EXPECT_EQ(field->maxLines(), 2);
    EXPECT_LT(field->height(), eight);
    host->resize(600, 900);
    QCoreApplication::processEvents();
    EXPECT_EQ(field->maxLines(), 8);
    EXPECT_EQ(field->height(), eight);
}

TEST_F(MessageFieldTest, TypingAtTheStartMovesAMentionThere)
{
    make("Bob here");
    field->setMentions({{7, 0, 3}});
    field->moveCursorRightMost();
    QTextCursor c = field->textCursor();
    c.setPosition(0);
    field->setTextCursor(c);
    // Text typed at the very start of a mention goes before it, so the mention moves by 3 and does
    // not grow.
    type("Hi ");
    EXPECT_EQ(field->text(), "Hi Bob here");
    EXPECT_EQ(field->mentions(), (std::vector<Mention>{{7, 3, 3}}));
    c = field->textCursor();
    c.setPosition(6);
    field->setTextCursor(c);
    type("s"); // right after the name: the name stays as it was
    EXPECT_EQ(field->mentions(), (std::vector<Mention>{{7, 3, 3}}));
}

TEST_F(MessageFieldTest, MovingTheHighlightKeepsTheRowsAvatars)
{
    make();
    type("@");
    ASSERT_NE(shown, nullptr);
    QWidget* rows = shown->findChild<QScrollArea*>()->widget();
    // A QPointer turns null when its widget is deleted, so it shows whether an avatar was
    // replaced.
    std::vector<QPointer<QWidget>> avatars;
    for (QWidget* a : rows->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) avatars.emplace_back(a);
    ASSERT_EQ(avatars.size(), 3u);
    key(Qt::Key_Down);
    key(Qt::Key_Up);
    ASSERT_EQ(field->selectedCandidate(), 0);
    for (const auto& a : avatars) EXPECT_TRUE(a) << "an avatar made anew";
    key(Qt::Key_Down);
    QDir().mkpath(QString(TK_BINARY_DIR) + "/grabs");
    EXPECT_TRUE(shown->grab().save(QString(TK_BINARY_DIR) + "/grabs/mentions-popup-highlight.png"));
    EXPECT_EQ(rows->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), 3u);
}
