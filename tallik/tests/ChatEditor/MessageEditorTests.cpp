/*
 * Drives a real message editor through key presses, clicks and chat requests, then checks the
 * widgets shown, the draft and the calls that reached the fake core. A typical test makes an
 * editor for chat a, changes the draft, sends with Return or the send button and compares the
 * recorded text and mentions. Drafts move between the editor and the chat model when the shown
 * chat changes, so several tests switch to b and back. Time passes through the test clock, and
 * grabbed pictures record how the states look.
 */
#include "EditorFixture.h"
#include "Channel/Value.h"
#include "TKD/Zaz/ZazState.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazSendAttachmentInfo.h"
#include "TKD/Zaz/ZazSendMsgTask.h"
#include "TKD/Zaz/ZazTextEntry.h"
#include "TKL/MessageEditor/MentionsPopup.h"
#include "Tallik/Chat/MsgAddMenu.h"
#include "Tallik/Chat/EditorAttachment.h"
#include "Tallik/Chat/MEARegularFile.h"
#include "Tallik/Chat/AttachmentsList.h"
#include "Tallik/Widgets/Controls/ScrollButton.h"
#include "Tallik/Widgets/Lists/HorizontalScrollBox.h"
#include "Tallik/Widgets/Media/FileWidget.h"
#include "Tallik/Chat/MessageEditorStyleImpl.h"
#include "Tallik/Chat/MessageEditorTopBar.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "TestSupport/TestPaths.h"

#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <functional>
#include <set>

using namespace ChatEditor;
using Tallik::Chat::MessageEditor;
using TKD::Zaz::Mention;

namespace {

class MessageEditorTest : public EditorFixture {
protected:
    Tallik::Widgets::HorizontalScrollBox* stripOfEightFiles();
    // One press of the strip's right button, played to its end.
    void scrollRight(Tallik::Widgets::HorizontalScrollBox& row);
};

// A file whose preparation the test finishes.
struct SlowFile : TKD::Zaz::ZazSendAttachmentInfo {
    // Filled by prepare and called by the test to end the wait. It may be called only once a send
    // has reached prepare, so the tests first assert that the chat has a pending send task.
    Prepared pending;
    // Stays false for good, so a send that holds this file has to go through prepare and wait
    // there.
    bool isReady2Send() const override { return false; }
    void prepare(Prepared done) override { pending = std::move(done); }
    void addToSMR(TKD::UiContext& ctx, tkd_zaz_smr* request) override { addFile(ctx, request, "slow", 0, 0, "", 0, 0); }
    QString describe() const override { return "slow"; }
};

// Puts a SlowFile into a send. The test keeps a pointer to the same file object and through it
// reaches the callback that the task left behind.
struct SlowAttachment : Tallik::Chat::EditorAttachment {
    std::shared_ptr<SlowFile> file = std::make_shared<SlowFile>();
    QWidget* buildListItemWidget(TKD::UiContext&, QWidget* parent) override { return new QWidget(parent); }
    void addToSendMessageTask(TKD::Zaz::ZazSendMsgTask& task, TKD::Zaz::ZazChat&, std::function<void(bool)>) override
    {
        // The task shares the file with this attachment, so file->pending is the callback of the
        // very send under way. The bool callback in the signature is left unnamed and is not
        // called.
        task.attachments.push_back(file);
    }
};

} // namespace

TEST_F(MessageEditorTest, EnterSendsAndShiftEnterBreaksTheLine)
{
    make(a);
    EXPECT_FALSE(editor->sendEnabled());
    // With nothing to send the GIF button is shown; the first typed text brings the send button.
    EXPECT_TRUE(visible("MsgEditorGif"));
    type("hello");
    EXPECT_TRUE(editor->sendEnabled());
    EXPECT_TRUE(visible("MsgEditorSend"));
    key(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(field()->text(), "hello\n");
    EXPECT_TRUE(callsOf("tkd_zaz_smr_swapText").empty());
    type("there");
    key(Qt::Key_Return);
    // The fake core records a text argument within quotes, so the expected string has an escaped
    // quote at each end and a real line break inside.
    EXPECT_EQ(callsOf("tkd_zaz_smr_swapText"), std::vector<std::string>{"\"hello\nthere\""});
    EXPECT_EQ(field()->text(), "");
    EXPECT_FALSE(editor->sendEnabled());
    // Asks for at least one typing notice and leaves open how many key presses lead to one.
    EXPECT_GT(TKDFake::Core::instance().count("tkd_zaz_chat_startTyping"), 0u);
}

TEST_F(MessageEditorTest, WhiteSpaceAloneIsNothingToSendAndASentTextGoesTrimmed)
{
    make(a);
    // Spaces, line breaks, a tab, a no-break and an ideographic space.
    for (const QString& blank : {QString("   "), QString(" \n \n"), QString("\t"), QString::fromUtf8("\u00a0\u3000")}) {
        field()->clear();
        // Goes in through the text cursor, so a tab or line break arrives as text and not as a key
        // press that the editor might act on.
        field()->textCursor().insertText(blank);
        EXPECT_FALSE(editor->sendEnabled()) << blank.toStdString();
        EXPECT_FALSE(visible("MsgEditorSend")) << blank.toStdString();
        // The key has to obey the same rule as the button: a Return on blank text must start no
        // send, even though it doesn't pass through the send button.
        key(Qt::Key_Return);
        EXPECT_TRUE(callsOf("tkd_zaz_smr_swapText").empty()) << blank.toStdString();
    }
    field()->clear();
    // Around the text white space goes; the mention's bytes move with the leading part.
    type("  \u00a0Hi @bo");
    // This Return picks Bob from the mention popup and leaves "Bob " in the field. The two spaces
    // and the line break that follow are the trailing white space the send must cut.
    key(Qt::Key_Return);
    type("  ");
    key(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_TRUE(editor->sendEnabled());
    key(Qt::Key_Return);
    // A mention is recorded as uid, start and length in bytes. In the untrimmed text Bob starts at
    // 2 + 2 + 3 = 7; the cut takes the 4 leading bytes away, which leaves 3. Without that shift
    // the mention would point past the start of "Bob" in the sent text.
    EXPECT_EQ(callsOf("tkd_zaz_smr_swapText"), std::vector<std::string>{"\"Hi Bob\""});
    // Two spaces and a no-break space (2 bytes) before "Hi ": Bob at 3.
    EXPECT_EQ(callsOf("tkd_zaz_smr_addMention"), std::vector<std::string>{"7 3 3"});
    EXPECT_EQ(field()->text(), "") << "the sent text and its white space leave the field";
}

TEST_F(MessageEditorTest, EnterInTheMentionPopupInsertsAndSendsNothing)
{
    make(a);
    // "@an" finds "Ann Lee" whatever the case of the letters. While the popup is open Return
    // belongs to it; once the name is in, the next Return sends.
    type("@an");
    ASSERT_TRUE(field()->_isMentioning());
    key(Qt::Key_Return);
    EXPECT_EQ(field()->text(), "Ann Lee ");
    EXPECT_TRUE(callsOf("tkd_zaz_smr_swapText").empty());
    key(Qt::Key_Return);
    // uid 8, start 0, and 7 bytes for "Ann Lee". The space inserted after the name is not part of
    // the mention.
    EXPECT_EQ(callsOf("tkd_zaz_smr_addMention"), std::vector<std::string>{"8 0 7"});
}

TEST_F(MessageEditorTest, MentionsGoOutInUtf8BytesWhileTheDraftKeepsCharacters)
{
    make(a);
    type("Hi @bo");
    key(Qt::Key_Return);
    // The emoji takes two UTF-16 units, so the text goes in as one insertion and not as single key
    // clicks.
    field()->textCursor().insertText(QString::fromUtf8("ü 😀 "));
    type("@an");
    key(Qt::Key_Return);
    EXPECT_EQ(field()->text(), QString::fromUtf8("Hi Bob ü 😀 Ann Lee "));
    // The draft as the chat keeps it: UTF-16 code units.
    editor->setChat(b);
    ASSERT_TRUE(a->editorState());
    // In UTF-16 units "Hi Bob " is 7, "ü " is 2 and "😀 " is 3, so Ann starts at 12. The conversion
    // to bytes belongs to the send: a draft stored in bytes would put the mention in the wrong
    // place when it comes back to the field.
    EXPECT_EQ(a->editorState()->mentions, (std::vector<Mention>{{7, 3, 3}, {8, 12, 7}}));
    editor->setChat(a);
    key(Qt::Key_Return);
    // "Hi Bob " 7 bytes, "ü " 3, "😀 " 5: Ann at 15.
    EXPECT_EQ(callsOf("tkd_zaz_smr_addMention"), (std::vector<std::string>{"7 3 3", "8 15 7"}));
}

TEST_F(MessageEditorTest, EachChatKeepsItsDraft)
{
    make(a);
    type("to @bo");
    // Picks Bob from the popup, so the draft holds a mention as well as text.
    key(Qt::Key_Return);
    editor->setChat(b);
    EXPECT_EQ(field()->text(), "");
    // The draft is stored on the chat when the editor leaves it, not while the user types.
    ASSERT_TRUE(a->editorState());
    EXPECT_EQ(a->editorState()->text, "to Bob ");
    EXPECT_EQ(b->editorState(), nullptr) << "a shown chat keeps no stored draft";
    editor->setChat(a);
    EXPECT_EQ(field()->text(), "to Bob ");
    EXPECT_EQ(field()->mentionList().size(), 1u);
    // The one extra selection goes with the one mention, so the mention comes back with its
    // marking and not just as text.
    EXPECT_EQ(field()->extraSelections().size(), 1);
    // Coming back moves the draft out of the chat model into the editor. A copy left behind could
    // later bring back text that has been changed or sent since.
    EXPECT_EQ(a->editorState(), nullptr);
    // Leaving with nothing typed stores nothing.
    key(Qt::Key_A, Qt::ControlModifier);
    key(Qt::Key_Backspace);
    editor->setChat(b);
    EXPECT_EQ(a->editorState(), nullptr);
}

TEST_F(MessageEditorTest, FirstAttachRestoresStoredMentions)
{
    auto stored = std::make_shared<TKD::Zaz::ZazMsgEditorState>();
    stored->text = "for Carl";
    // uid 9, start 4, length 4: "for " takes four units and "Carl" the next four.
    stored->mentions = {{9, 4, 4}};
    // Stored before the editor exists, so this covers the first chat an editor is given and not a
    // switch between chats.
    b->editorState(stored);
    make(b);
    EXPECT_EQ(field()->text(), "for Carl");
    EXPECT_EQ(editor->_mentions(), (std::vector<Mention>{{9, 4, 4}}));
}

TEST_F(MessageEditorTest, EditShowsItsBarSendsTheChangeAndEscapeEndsIt)
{
    make(a);
    auto m = message("");
    // The entries are joined to "Hi Bob". The second carries uid 7 and begins after the three
    // characters of "Hi ", so it turns into the mention {7, 3, 3}.
    m->textEntries = {{"Hi ", 1, 0}, {"Bob", 3, 7}};
    // The request goes to the chat model, not to the editor; the editor must notice it and load
    // the message by itself.
    a->requestMessageEdit(m);
    EXPECT_EQ(field()->text(), "Hi Bob");
    EXPECT_EQ(editor->_mentions(), (std::vector<Mention>{{7, 3, 3}}));
    auto* bar = shownChild<Tallik::Chat::MessageEditorTopBar>(editor, "MessageEditorTopBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->title(), "Edit message");
    EXPECT_FALSE(visible("MsgEditorAdd"));
    EXPECT_TRUE(visible("MsgEditorCancel"));
    EXPECT_FALSE(visible("MsgEditorGif"));
    EXPECT_FALSE(editor->_isCanAddFile());
    grab("editor-edit");

    // Cancelling hangs on the release of Escape, so a lone release is enough here.
    QTest::keyRelease(field(), Qt::Key_Escape);
    EXPECT_EQ(editor->draft()->editTarget, nullptr);
    EXPECT_EQ(field()->text(), "") << "cancelling an edit clears the field";

    a->requestMessageEdit(m);
    // The edit is opened a second time after the cancel. "!" makes the text "Hi Bob!" and stands
    // behind the mention, whose start and length therefore stay 3 and 3.
    type("!");
    key(Qt::Key_Return);
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_zaz_chat_editMessage"), 1u);
    EXPECT_EQ(callsOf("tkd_zaz_smr_addMention"), std::vector<std::string>{"7 3 3"});
    EXPECT_EQ(editor->draft()->editTarget, nullptr);
}

// The reply bar stays while it shows the same message: typing, which rebuilds the editor when the
// send button comes on, leaves a press on the bar's close button under way.
TEST_F(MessageEditorTest, TheReplyBarKeepsAPressOnItsCloseWhileTheEditorRebuilds)
{
    make(a);
    auto m = message("quoted");
    a->requestMessageReplay(m);
    // Carries out deletions that are already due, so the close button found next is not about to
    // disappear for a reason that has nothing to do with the test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A QPointer turns null when its widget is destroyed, so the later assert can tell a kept
    // button from a replaced one without touching freed memory.
    QPointer<QWidget> close = shownChild<QWidget>(editor, "MessageEditorTopBarClose");
    ASSERT_TRUE(close);
    QTest::mousePress(close, Qt::LeftButton, {}, close->rect().center());
    type("x");
    // Asks for one more rebuild while the mouse button is still down, in addition to the one the
    // typed letter causes.
    editor->onEditorStateUpdated();
    // Widgets dropped by the rebuild are really deleted here. Without this step a discarded button
    // could still exist and the next assert would prove nothing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(close) << "the close button the press went to";
    QTest::mouseRelease(close, Qt::LeftButton, {}, close->rect().center());
    EXPECT_EQ(editor->draft()->replyTarget, nullptr) << "the press ended the reply";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(shownChild<QWidget>(editor, "MessageEditorTopBar"), nullptr);
    grab("editor-reply-closed");
}

TEST_F(MessageEditorTest, ReplyKeepsTheTextAndDropsGifAndFiles)
{
    make(a);
    type("typed");
    // The draft now gets text, a file and a GIF, so the reply has something of each kind to keep
    // or drop.
    editor->attachmentsList().tryAddElement("/tmp/a.txt");
    editor->onGifChosen("g1", "200", "100");
    EXPECT_EQ(editor->field(), nullptr) << "no field while a GIF is chosen";
    a->requestMessageReplay(message("the question", 7));
    EXPECT_EQ(field()->text(), "typed");
    EXPECT_TRUE(editor->draft()->attachments.empty());
    EXPECT_FALSE(editor->draft()->gif.has_value());
    EXPECT_FALSE(visible("MsgEditorGif"));
    grab("editor-reply");
    // Ending a reply leaves the text alone, unlike ending an edit, which clears the field: here
    // the words were the user's own draft from the start.
    QTest::keyRelease(field(), Qt::Key_Escape);
    EXPECT_EQ(editor->draft()->replyTarget, nullptr);
    EXPECT_EQ(field()->text(), "typed");
}

TEST_F(MessageEditorTest, AWaitingSendBlocksSendingAndItsEndClearsOnlyWhatWasSent)
{
    make(a);
    auto slow = std::make_shared<SlowAttachment>();
    editor->attachmentsList().tryAddAttachment(slow);
    type("file");
    // Starts the send, which stops at the unready file, so the task stays pending on the chat and
    // the busy mark shows.
    key(Qt::Key_Return);
    ASSERT_NE(a->pendingSendTask(), nullptr);
    EXPECT_TRUE(visible("MsgEditorBusy"));
    // The field still takes text during the wait. These words are not part of the running send and
    // must outlive it.
    type(" more");
    // Tries both ways to send, by key and by button, while the first task is pending.
    key(Qt::Key_Return);
    QTest::mouseClick(shownChild<QWidget>(editor, "MsgEditorSend"), Qt::LeftButton);
    grab("editor-busy");
    EXPECT_TRUE(TKDFake::Core::instance().logTexts("panic").empty()) << "no second task reaches the chat";
    // Calls the stored callback, which lets the waiting send finish within this line; what follows
    // needs no event loop turn.
    slow->file->pending(slow->file, "");
    EXPECT_EQ(a->pendingSendTask(), nullptr);
    // The field held "file more" and loses just the "file" that was sent. Clearing the whole field
    // would lose the words typed during the wait.
    EXPECT_EQ(field()->text(), " more");
    EXPECT_TRUE(editor->draft()->attachments.empty());
    EXPECT_FALSE(visible("MsgEditorBusy"));
    // One entry proves that the two attempts during the wait sent nothing, neither then nor after
    // the first send ended.
    EXPECT_EQ(callsOf("tkd_zaz_smr_swapText"), std::vector<std::string>{"\"file\""});
}

TEST_F(MessageEditorTest, AForwardIntoTheShownChatKeepsItsDraft)
{
    make(a);
    type("my draft");
    auto fwd = message("forwarded text", 9);
    // The message comes from b and is to be forwarded into a, the chat on show.
    a->setMessageForward(fwd, b);
    EXPECT_EQ(editor->field(), nullptr);
    EXPECT_TRUE(visible("MessageEditorForwardPreview"));
    EXPECT_TRUE(visible("MsgEditorSend"));
    // The field is gone while the preview stands in its place, so the text has to be held outside
    // the field widget.
    EXPECT_EQ(editor->_text(), "my draft");
    EXPECT_EQ(a->editorState(), nullptr);
    // With no field there is nothing to take a Return, so the forward is sent by a click.
    QTest::mouseClick(shownChild<QWidget>(editor, "MsgEditorSend"), Qt::LeftButton);
    EXPECT_EQ(TKDFake::Core::instance().count("tkd_zaz_chat_forwardMessage"), 1u);
    ASSERT_NE(field(), nullptr);
    EXPECT_EQ(field()->text(), "my draft");

    // The second round ends the forward by cancelling it, which must give the draft back just as
    // sending did.
    a->setMessageForward(fwd, b);
    editor->_onCancelEdit();
    EXPECT_EQ(editor->draft()->forwardMessage, nullptr);
    EXPECT_EQ(field()->text(), "my draft");
}

TEST_F(MessageEditorTest, TheFieldHasTheAppsDecoration)
{
    // Checked in two steps: first what the style hands out, then whether a real field has taken it
    // over.
    const TKL::MessageEditor::FieldDecoration d = Tallik::Chat::MessageEditorStyleImpl(ctx()).fieldDecoration();
    EXPECT_EQ(d.hintText, "Write a message ...");
    EXPECT_EQ(d.hintColor, QColor::fromRgba(0xFF8993A4));
    EXPECT_FALSE(d.border);
    make(a);
    EXPECT_EQ(field()->placeholderText(), "Write a message ...");
    EXPECT_EQ(field()->palette().color(QPalette::PlaceholderText), QColor::fromRgba(0xFF8993A4));
    EXPECT_EQ(field()->frameShape(), QFrame::NoFrame);
    grab("editor-field-decoration");
}

TEST_F(MessageEditorTest, TheFieldStandsInItsKeyScope)
{
    make(a);
    // The pointer is kept to the end of the test, so the last checks show that the returning field
    // goes into this same scope and not into a new one.
    auto* scope = editor->findChild<QWidget*>("MessageEditFocusNode");
    ASSERT_NE(scope, nullptr);
    EXPECT_EQ(field()->parentWidget(), scope);
    EXPECT_TRUE(scope->isVisible());
    grab("editor-field-scope");

    // The forward preview takes the field's place, and with it the scope's.
    a->setMessageForward(message("forwarded text", 9), b);
    // Hiding the field alone would leave an empty scope taking up room beside the preview.
    EXPECT_FALSE(scope->isVisible());
    editor->_onCancelEdit();
    ASSERT_NE(field(), nullptr);
    EXPECT_EQ(field()->parentWidget(), scope);
    EXPECT_TRUE(scope->isVisible());
}

TEST_F(MessageEditorTest, AChatThatRefusesMessagesWarnsAndKeepsTheDraft)
{
    // fakes.front() is chat a. The flag is cleared before the editor is made, so the editor never
    // sees the chat as able.
    fakes.front().able = 0;
    make(a);
    type("hello");
    // The refusal shows itself at the send, not while typing: no text call goes out, the words
    // stay in the field and the warning appears on the overlay.
    key(Qt::Key_Return);
    EXPECT_TRUE(callsOf("tkd_zaz_smr_swapText").empty());
    EXPECT_EQ(field()->text(), "hello");
    EXPECT_TRUE(Tallik::Widgets::OverlayLayer::hasItem(ctx()));
}

TEST_F(MessageEditorTest, AChosenGifIsSentAsItsMetadata)
{
    make(a);
    type("kept");
    // Opens the picker, so that the choice below can be seen to close it.
    editor->_onEmojiClicked();
    EXPECT_TRUE(editor->isGifPickerOpen());
    editor->onGifChosen("abc", "200", "113");
    EXPECT_FALSE(editor->isGifPickerOpen());
    const auto logs = TKDFake::Core::instance().logTexts("debug");
    // Width and height arrive as strings and stay strings in the JSON, quotes included. The same
    // text is compared with the log line and with the metadata sent.
    const std::string json = R"({"type":"giphy","giphy":{"id":"abc","width":"200","height":"113"}})";
    EXPECT_NE(std::find(logs.begin(), logs.end(), "Giphy selected: " + json), logs.end());
    EXPECT_EQ(editor->_text(), "kept");
    EXPECT_TRUE(visible("GiphyPreview"));
    grab("editor-gif");
    QTest::mouseClick(shownChild<QWidget>(editor, "MsgEditorSend"), Qt::LeftButton);
    // The text sent is the fixed word "Giphy", not the user's "kept", which remains in the draft.
    // The picture itself travels in the metadata.
    EXPECT_EQ(callsOf("tkd_zaz_smr_swapText"), std::vector<std::string>{"\"Giphy\""});
    ASSERT_EQ(callsOf("tkd_zaz_smr_setAppMeta").size(), 1u);
    EXPECT_EQ(callsOf("tkd_zaz_smr_setAppMeta")[0], "\"" + json + "\"");
}

TEST_F(MessageEditorTest, TheTopPartStaysWhileItShowsTheSameThing)
{
    make(a);
    editor->onGifChosen("abc", "200", "113");
    QWidget* gif = shownChild<QWidget>(editor, "GiphyPreview");
    ASSERT_NE(gif, nullptr);
    // Sends the drop through the platform channel, the path a file dropped on the window takes.
    ctx().channel.onMethod("onDropFile", Channel::Value("/tmp/dropped.txt"));
    ASSERT_EQ(editor->draft()->attachments.size(), 1u);
    // Compares addresses: a preview built anew would look the same but start the GIF from the
    // beginning.
    EXPECT_EQ(shownChild<QWidget>(editor, "GiphyPreview"), gif) << "a file joining the draft keeps the GIF playing";
    grab("editor-gif-and-file");

    // make doesn't delete the former editor, so it goes first; the second half then starts with a
    // single editor, on b.
    delete editor;
    make(b);
    b->requestMessageReplay(message("first", 9));
    QWidget* bar = shownChild<QWidget>(editor, "MessageEditorTopBar");
    ASSERT_NE(bar, nullptr);
    type("x"); // the send button comes: the editor rebuilds
    ASSERT_TRUE(editor->sendEnabled());
    EXPECT_EQ(shownChild<QWidget>(editor, "MessageEditorTopBar"), bar);
    // Replaces the reply by an edit in the same chat. The bar depends on its target, so reusing
    // the reply's bar would show the wrong title and message.
    b->requestMessageEdit(message("mine"));
    QWidget* edit = shownChild<QWidget>(editor, "MessageEditorTopBar");
    EXPECT_NE(edit, bar) << "another target gets its own bar";
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(static_cast<Tallik::Chat::MessageEditorTopBar*>(edit)->title(), "Edit message");
}

TEST_F(MessageEditorTest, PastedPicturesBecomeAttachmentsWhereFilesAreAllowed)
{
    int32_t number = 3;
    // number is captured by reference, so setting it below changes what the next paste finds; 0
    // stands for no picture.
    TKD_FAKE_ON(tkd_getImageFromClipBoard, [&] { return number; });
    make(a);
    key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(editor->draft()->attachments.size(), 1u);
    auto* file = dynamic_cast<Tallik::Chat::MEARegularFile*>(editor->draft()->attachments[0].get());
    ASSERT_NE(file, nullptr);
    // The number the hook returned, 3, becomes part of the file name.
    EXPECT_TRUE(file->attachmentPath.endsWith("/tmp/tallik_clipboard_3.png"));

    // No picture: the text paste goes on.
    number = 0;
    QApplication::clipboard()->setText("words");
    key(Qt::Key_V, Qt::ControlModifier);
    // With no picture to take, the same key press falls through to the field's ordinary text
    // paste.
    EXPECT_EQ(field()->text(), "words");
    EXPECT_EQ(editor->draft()->attachments.size(), 1u);

    // A full strip takes no more.
    number = 4;
    for (int i = 0; i < 9; ++i) editor->attachmentsList().tryAddElement(QString("/tmp/f%1").arg(i));
    // One pasted picture and nine files make ten, so the strip is full. The clipboard offers
    // picture 4, but the paste goes on to the text, and "words" lands in the field a second time.
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(editor->draft()->attachments.size(), 10u);
    EXPECT_EQ(field()->text(), "wordswords");
}

TEST_F(MessageEditorTest, SmsChatsOfferNoGifAndRefuseFilesOnAnEmptyStrip)
{
    // A chat of its own with sms set to 1, as a and b are not SMS chats.
    make(chat({{7, "Bob"}}, 1));
    EXPECT_FALSE(visible("MsgEditorGif"));
    EXPECT_FALSE(editor->_isCanAddFile());
    // Calls the drop handler directly: the rule has to hold there too, not just for the add
    // button.
    editor->_onDropFile("/tmp/x.txt");
    EXPECT_TRUE(editor->draft()->attachments.empty());
}

TEST_F(MessageEditorTest, EditorStatesLookAsDrawn)
{
    make(a);
    grab("editor-empty");
    type("Hello there");
    grab("editor-text");
    field()->clear();
    type("Hi @");
    turn();
    // Searched from the root because the popup is not a child of the editor.
    auto* popup = shownChild<TKL::MessageEditor::MentionsPopup>(root(), "MentionsPopup");
    ASSERT_NE(popup, nullptr);
    // The field must keep the keyboard while the popup is open, or typing on to narrow the names
    // would stop.
    EXPECT_EQ(popup->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(popup->width(), 250);
    grab("editor-mention-popup");
    field()->clear();
    // A file that exists, so the tile in the picture has real contents to describe.
    editor->attachmentsList().tryAddElement(QString(TK_SOURCE_DIR) + "/README.md");
    type("with a file");
    grab("editor-attachment");
}

TEST_F(MessageEditorTest, ArrowUpOnAnEmptyFieldEditsTheLatestOwnMessage)
{
    // Newest first: the peer's, then the user's own (editable or empty), then an older own one.
    struct Case {
        const char* name;
        const char* own; // "" : an own message that can't be edited
        const char* typed;
        const char* field;
    };
    std::vector<Case> cases = {
        {"latest own message", "mine", "", "mine"},
        {"latest own message not editable", "", "", ""},
        {"text in the field", "mine", "abc", "abc"},
    };
    for (const Case& c : cases) {
        // Each case gets fresh messages, and the hooks below are set again to refer to them.
        auto& peer = TKDFake::Core::instance().make<TKDFake::Message>();
        auto& own = TKDFake::Core::instance().make<TKDFake::Message>();
        auto& older = TKDFake::Core::instance().make<TKDFake::Message>();
        peer.info.party = 7;
        peer.info.text = peer.view("from Bob");
        own.info.party = 1;
        own.info.text = own.view(c.own);
        older.info.party = 1;
        // The older message is editable, so in the second case it is a trap: the search must stop
        // at the latest own message, and going on would put "older" in the field.
        older.info.text = older.view("older");
        TKD_FAKE_ON(tkd_zaz_chat_lastMessage, [&](void*) -> void* { return peer.handle(); });
        // Gives the chain peer, own, older, then null as its end.
        TKD_FAKE_ON(tkd_zaz_msg_prev, [&](void* m) -> void* {
            if (m == peer.handle()) return own.handle();
            if (m == own.handle()) return older.handle();
            return nullptr;
        });
        // Makes a the selected chat before the editor is built and the key pressed.
        TKD::Zaz::ZazState::of(ctx()).selectChat(a);
        make(a);
        type(c.typed);
        key(Qt::Key_Up);
        EXPECT_EQ(field()->text(), c.field) << c.name;
        // An edit starts when the own message has text and nothing was typed: true for the first
        // case, false for the second by its empty text and for the third by "abc".
        EXPECT_EQ(editor->draft()->editTarget != nullptr, QString(c.own) == "mine" && !*c.typed) << c.name;
        delete editor;
        // Set to null so that TearDown doesn't delete the same editor again if this was the last
        // case.
        editor = nullptr;
        // Drops a draft that may be left on a, so text from one case can't reach the next field.
        a->editorState(nullptr);
    }
}

TEST_F(MessageEditorTest, TwelveFilesAddTenAndShowTheLimitForTenSeconds)
{
    make(a);
    QStringList chosen;
    for (int i = 0; i < 12; ++i) chosen << QString("/tmp/file%1.txt").arg(i);
    // Replaces the file chooser with one that answers at once with twelve paths, so no dialog
    // opens.
    editor->attachmentsList().filesPicker = [&](std::function<void(QStringList)> done) { done(chosen); };
    editor->_onAddBtnClick();
    ASSERT_NE(Tallik::Chat::MsgAddMenu::shown(ctx()), nullptr);
    EXPECT_TRUE(Tallik::Chat::MsgAddMenu::shown(ctx())->tap("File"));
    EXPECT_EQ(Tallik::Chat::MsgAddMenu::shown(ctx()), nullptr);
    ASSERT_EQ(editor->draft()->attachments.size(), 10u);
    auto* last = dynamic_cast<Tallik::Chat::MEARegularFile*>(editor->draft()->attachments.back().get());
    // The files count from 0, so the tenth is file9: the first ten are kept in their order and
    // file10 and file11 are left out.
    EXPECT_EQ(last->attachmentPath, "/tmp/file9.txt");
    EXPECT_TRUE(editor->attachmentsList().isLimitErrorShown());
    EXPECT_TRUE(visible("AttachmentsLimitError"));
    EXPECT_FALSE(visible("AttachmentsAddMore"));
    EXPECT_FALSE(visible("MsgEditorAdd"));
    grab("editor-attachments-limit");
    // One millisecond short of ten seconds the error must still stand; the next one ends it. The
    // two steps together pin the limit exactly.
    clock().advance(9999);
    EXPECT_TRUE(editor->attachmentsList().isLimitErrorShown());
    clock().advance(1);
    EXPECT_FALSE(editor->attachmentsList().isLimitErrorShown());

    // Removing one brings the "+" back and ends an error at once.
    editor->attachmentsList().tryAddElement("/tmp/eleventh");
    EXPECT_TRUE(editor->attachmentsList().isLimitErrorShown());
    editor->attachmentsList().removeAt(0);
    EXPECT_FALSE(editor->attachmentsList().isLimitErrorShown());
    EXPECT_TRUE(visible("AttachmentsAddMore"));
}

// The strip's tiles stay while they hold the same attachments: the limit error ending after its
// 10 s, or a rebuild of the editor for its own reasons, leaves a press on a remove button under way.
TEST_F(MessageEditorTest, ARemovePressOutlastsTheLimitErrorEndingAndEditorRebuilds)
{
    make(a);
    // Ten files fit; the eleventh is refused and brings up the error line.
    for (int i = 0; i < 11; ++i) editor->attachmentsList().tryAddElement(QString("/tmp/file%1.txt").arg(i));
    QCoreApplication::processEvents();
    ASSERT_TRUE(visible("AttachmentsLimitError"));
    QPointer<QWidget> remove = shownChild<QWidget>(editor, "AttachmentRemove");
    ASSERT_TRUE(remove);
    QTest::mousePress(remove, Qt::LeftButton, {}, remove->rect().center());
    // Ends the limit error while the mouse button is down, and the next line adds a rebuild.
    // Either could replace the tiles and with them the pressed button.
    clock().advance(10000);
    editor->onEditorStateUpdated();
    // Carries out pending deletions, so a replaced button would leave the QPointer null below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(visible("AttachmentsLimitError")) << "the error line went with its timer";
    ASSERT_TRUE(remove) << "the button the press went to";
    QTest::mouseRelease(remove, Qt::LeftButton, {}, remove->rect().center());
    // Ten were in the strip, and the finished click takes out one.
    EXPECT_EQ(editor->draft()->attachments.size(), 9u) << "the press removed its attachment";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(visible("AttachmentsAddMore"));
    grab("editor-attachments-kept");
}

TEST_F(MessageEditorTest, TheLimitErrorStaysOnOneLineEndedWithAnEllipsisInANarrowEditor)
{
    make(a);
    // 220 wide instead of 800, so that the error text can't fit on the line in full.
    editor->setGeometry(0, 400, 220, 200);
    for (int i = 0; i < 11; ++i) editor->attachmentsList().tryAddElement(QString("/tmp/file%1.txt").arg(i));
    QCoreApplication::processEvents();
    auto* label = shownChild<QLabel>(editor, "AttachmentsLimitError");
    ASSERT_NE(label, nullptr);
    // The label's own text ends in the ellipsis character, so the shortening is done on the string
    // and not merely cut off when painted.
    EXPECT_TRUE(label->text().endsWith(QChar(0x2026))) << label->text().toStdString();
    // Measured in the label's own font: an ellipsis alone would not prove that the shortened text
    // fits.
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
    EXPECT_EQ(label->palette().color(QPalette::WindowText).rgba(), Tallik::Widgets::KitColors::red);
}

// The "+" tile: a dashed light grey frame around a light blue plus.
TEST_F(MessageEditorTest, TheAddMoreTileDrawsALightBluePlusInALightGreyDashedFrame)
{
    make(a);
    editor->attachmentsList().tryAddElement("/tmp/file0.txt");
    QCoreApplication::processEvents();
    auto* tile = shownChild<QWidget>(editor, "AttachmentsAddMore");
    ASSERT_NE(tile, nullptr);
    const QImage image = tile->grab().toImage();
    grab("editor-attachments-add-more");
    // Collects the opaque colours within a rectangle. Blended edge pixels may be among them, so
    // the checks ask whether one exact colour is present and not whether it is alone. QRect's
    // right and bottom are the last pixels inside, hence the <= in both loops.
    const auto colours = [&](QRect r) {
        std::set<QRgb> seen;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (const QColor c = image.pixelColor(x, y); c.alpha() == 255) seen.insert(c.rgba());
        return seen;
    };
    const QPoint centre(tile->width() / 2, tile->height() / 2);
    // Looks at the 5 x 5 pixels around the centre, where the two bars of the plus cross.
    EXPECT_TRUE(colours(QRect(centre - QPoint(2, 2), QSize(5, 5))).count(Tallik::Widgets::KitColors::selectionBlue));
    EXPECT_FALSE(colours(QRect(centre - QPoint(2, 2), QSize(5, 5))).count(Tallik::Widgets::KitColors::dimmedAccent));
    // Covers x from 40 to 109 in the top two rows. A dashed line has gaps, so a single pixel could
    // miss it where a stretch this long meets a dash.
    EXPECT_TRUE(colours(QRect(40, 0, 70, 2)).count(Tallik::Widgets::KitColors::lineGrey));
}

// An editor of chat a whose strip holds eight files, wider than the editor.
Tallik::Widgets::HorizontalScrollBox* MessageEditorTest::stripOfEightFiles()
{
    make(a);
    for (int i = 0; i < 8; ++i) editor->attachmentsList().tryAddElement(QString("/tmp/file%1.txt").arg(i));
    // Lets the layout settle, since the scroll buttons depend on the row's final width.
    QCoreApplication::processEvents();
    return shownChild<Tallik::Widgets::HorizontalScrollBox>(editor, "AttachmentsRow");
}

void MessageEditorTest::scrollRight(Tallik::Widgets::HorizontalScrollBox& row)
{
    row.scrollBy(Tallik::Widgets::HorizontalScrollBox::Side::right);
    // Goes 32 ms past the length of the animation, so the last step has run and the position read
    // afterwards is final.
    clock().advance(Tallik::Widgets::HorizontalScrollBox::kAnimationMs + 32);
    QCoreApplication::processEvents();
}

// The strip is the kit's scroll box: a button shows at each end with tiles hidden beyond it and
// a press moves the row.
TEST_F(MessageEditorTest, TheStripScrollsWithButtonsAtTheEndsThatHideTiles)
{
    using Tallik::Widgets::HorizontalScrollBox;
    auto* row = stripOfEightFiles();
    ASSERT_NE(row, nullptr);
    // Nine tiles: eight files and the "+". The row must be narrower than that, or there would be
    // nothing to scroll and the rest of the test would say nothing.
    ASSERT_LT(row->width(), 9 * Tallik::Chat::AttachmentsList::kTileWidth);
    EXPECT_EQ(row->findChildren<QWidget*>("AttachmentTile").size(), 8);
    EXPECT_NE(row->findChild<QWidget*>("AttachmentsAddMore"), nullptr);
    // At the start nothing is hidden on the left, so only the right button shows; after one press
    // there are tiles beyond the left end too.
    EXPECT_FALSE(row->leftButton()->isVisible());
    EXPECT_TRUE(row->rightButton()->isVisible());
    scrollRight(*row);
    EXPECT_GT(row->list()->horizontalScrollBar()->value(), 0);
    EXPECT_TRUE(row->leftButton()->isVisible());
    grab("editor-attachments-scrolled");
}

// The strip is built again on every change of the draft; the row keeps its scroll position.
TEST_F(MessageEditorTest, TheStripKeepsItsScrollPositionWhenTheDraftChanges)
{
    using Tallik::Widgets::HorizontalScrollBox;
    auto* row = stripOfEightFiles();
    ASSERT_NE(row, nullptr);
    scrollRight(*row);
    const int scrolled = row->list()->horizontalScrollBar()->value();
    // A position of 0 would also be what a freshly built row has, so the comparisons below need a
    // real offset.
    ASSERT_GT(scrolled, 0);

    // The changes run in order and build on each other: eight files become nine, then eight again,
    // and the last step fills the strip to ten.
    const struct {
        const char* name;
        std::function<void()> change;
    } changes[] = {
        {"a file added", [&] { editor->attachmentsList().tryAddElement("/tmp/file8.txt"); }},
        {"the last file removed", [&] { editor->attachmentsList().removeAt(8); }},
        {"the limit error's end", [&] {
             // Of the three files two fit, 8 + 2 = 10, and the third raises the limit error, whose
             // time the next line lets run out.
             for (int i = 0; i < 3; ++i) editor->attachmentsList().tryAddElement(QString("/tmp/more%1").arg(i));
             clock().advance(Tallik::Chat::AttachmentsList::kErrorMs);
         }},
    };
    for (const auto& c : changes) {
        c.change();
        QCoreApplication::processEvents();
        // Looked up again after each change, as the row from before may have been replaced.
        auto* now = shownChild<HorizontalScrollBox>(editor, "AttachmentsRow");
        ASSERT_NE(now, nullptr) << c.name;
        // The offset must be the same to the pixel; a row that jumped to its start or end would
        // fail here.
        EXPECT_EQ(now->list()->horizontalScrollBar()->value(), scrolled) << c.name;
        EXPECT_TRUE(now->leftButton()->isVisible()) << c.name;
    }
    grab("editor-attachments-kept-scroll");
}

TEST_F(MessageEditorTest, FilesDroppedOnTheWindowJoinTheStripUnlessEditing)
{
    make(a);
    ctx().channel.onMethod("onDropFile", Channel::Value("/tmp/dropped.txt"));
    EXPECT_EQ(editor->draft()->attachments.size(), 1u);
    // Starting an edit empties the strip, and the drop that follows must not fill it again.
    a->requestMessageEdit(message("mine"));
    EXPECT_TRUE(editor->draft()->attachments.empty());
    ctx().channel.onMethod("onDropFile", Channel::Value("/tmp/second.txt"));
    EXPECT_TRUE(editor->draft()->attachments.empty());
}

TEST_F(MessageEditorTest, TheAddMenuOffersWhatTheChatAllows)
{
    struct Case {
        const char* name;
        int32_t sms;
        std::vector<QString> entries;
    };
    std::vector<Case> cases = {
        {"chat", 0, {"Poll", "Dropbox", "Dropbox Sign", "Meeting request", "Contact", "File"}},
        {"SMS chat", 1, {"Dropbox Sign"}},
    };
    for (const Case& c : cases) {
        // A new chat for each case, with the case's sms flag; the former editor was deleted at the
        // end of the pass before.
        make(chat({{7, "Bob"}}, c.sms));
        editor->_onAddBtnClick();
        turn();
        auto* menu = Tallik::Chat::MsgAddMenu::shown(ctx());
        ASSERT_NE(menu, nullptr) << c.name;
        std::vector<QString> got;
        for (const auto& e : menu->entries()) got.push_back(e.label);
        EXPECT_EQ(got, c.entries) << c.name;
        EXPECT_FALSE(menu->isInvoiceEnabled());
        if (!c.sms) grab("editor-add-menu");
        // The menu lives on the overlay and not in the editor, so deleting the editor is not
        // relied on to close it.
        Tallik::Chat::MsgAddMenu::hide(ctx());
        turn();
        delete editor;
        editor = nullptr;
    }
    // A reply opens the file chooser at once.
    make(a);
    int asked = 0;
    editor->attachmentsList().filesPicker = [&](std::function<void(QStringList)> done) {
        ++asked;
        // Answers with no files, as when the user chooses nothing.
        done({});
    };
    a->requestMessageReplay(message("q", 7));
    editor->_onAddBtnClick();
    // One call to the chooser and no menu: while replying the button leaves out the step of
    // choosing a kind.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Tallik::Chat::MsgAddMenu::shown(ctx()), nullptr);
}

TEST_F(MessageEditorTest, LeavingDuringAWaitingSendStoresOnlyWhatWasNotSent)
{
    make(a);
    auto slow = std::make_shared<SlowAttachment>();
    editor->attachmentsList().tryAddAttachment(slow);
    type("file");
    key(Qt::Key_Return);
    ASSERT_NE(a->pendingSendTask(), nullptr);
    type(" more");
    // Leaves while the send still waits. What is stored must hold neither the sent "file" nor its
    // attachment, or they would be back in the field and could be sent twice.
    editor->setChat(b);
    ASSERT_NE(a->editorState(), nullptr);
    EXPECT_EQ(a->editorState()->text, " more");
    EXPECT_TRUE(a->editorState()->attachments.empty());
    // The send ends while b is on show, so its end must not touch b's field or cut a's stored
    // words a second time.
    slow->file->pending(slow->file, "");
    editor->setChat(a);
    EXPECT_EQ(field()->text(), " more");
    EXPECT_EQ(callsOf("tkd_zaz_smr_swapText"), std::vector<std::string>{"\"file\""});
}

TEST_F(MessageEditorTest, CopyWithoutASelectionInTheFieldCopiesTheHistorys)
{
    make(a);
    int history = 0;
    // Counts the calls to the fallback, which stands for copying from the history.
    editor->setCopyFallback([&] { ++history; });
    type("some text");
    key(Qt::Key_C, Qt::ControlModifier);
    // Text alone is not enough for the field to keep the key: nothing is selected, so the copy
    // goes to the fallback.
    EXPECT_EQ(history, 1);
    key(Qt::Key_A, Qt::ControlModifier);
    key(Qt::Key_C, Qt::ControlModifier);
    // Still one: with a selection the field copies its own text and the fallback stays out of it.
    EXPECT_EQ(history, 1);
    EXPECT_EQ(QApplication::clipboard()->text(), "some text");
}

// A kept file tile reads its file's length again at each rebuild of the editor.
TEST_F(MessageEditorTest, AKeptFileTileReadsTheFilesLengthAgainWhenTheEditorRebuilds)
{
    make(a);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("notes.txt");
    // Truncate makes the file exactly as long as asked. A failed ASSERT_ leaves just this lambda
    // and not the test, and it compiles here because the lambda returns nothing.
    auto write = [&](int bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(bytes, 'x'));
    };
    write(5);
    editor->attachmentsList().tryAddElement(path);
    QCoreApplication::processEvents();
    // Events and a clock step run before the length is asked for, here and again after the second
    // write.
    clock().advance(1);
    // The null name matches whatever name the tile has, so the cast to FileWidget alone picks it
    // out.
    QPointer<Tallik::Widgets::FileWidget> tile = shownChild<Tallik::Widgets::FileWidget>(editor, nullptr);
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->length(), 5);
    // The path stays the same while the length goes from 5 to 2048, so the attachment looks
    // unchanged and its tile is kept; the new length can come only from another look at the file.
    write(2048);
    editor->onEditorStateUpdated();
    QCoreApplication::processEvents();
    clock().advance(1);
    ASSERT_TRUE(tile) << "the tile stays";
    // The shown tile must be the same object, so the new length was read by the kept tile and not
    // by a new one.
    EXPECT_EQ(shownChild<Tallik::Widgets::FileWidget>(editor, nullptr), tile.data());
    EXPECT_EQ(tile->length(), 2048);
    grab("editor-attachments-reread");
}
