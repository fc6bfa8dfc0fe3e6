// The forward dialog: the chosen chat gets the forward, the dialog closes, personas.
#include "ChatListFixture.h"
#include "TKD/Zaz/ZazMessage.h"
#include "TKD/Zaz/ZazMsgEditorState.h"
#include "Tallik/Chat/ChatsListWidget.h"
#include "Tallik/Chat/MessageForwardDialog.h"
#include "Tallik/Widgets/Dialogs/DialogWidget.h"
#include "Tallik/Widgets/Overlay/OverlayRoot.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

namespace ChatListTest {
namespace {

using Tallik::Chat::MessageForwardDialog;

class ForwardDialog : public ChatListFixture {};

// Row 1 is the target because rows follow the order in which the chats were added. The source chat
// is listed too, which is why two rows are expected.
TEST_F(ForwardDialog, ChoosingAChatSelectsItClosesTheDialogAndForwardsTheMessage)
{
    startClient();
    FakeChat& source = addChat({.type = 2, .name = "Source"});
    FakeChat& target = addChat({.type = 1, .peer = 8, .name = "Target"});
    FakeMessage& text = message("look at this", 1700000000);
    auto msg = std::make_shared<TKD::Zaz::ZazMessage>(ctx(), TKDFake::Handle{&text});
    MessageForwardDialog* dialog = MessageForwardDialog::show(ctx(), msg, model(source));
    ASSERT_EQ(topItem(), dialog);
    EXPECT_EQ(dialog->personaSelector(), nullptr); // one persona
    ASSERT_EQ(dialog->list()->model().rowCount(), 2);
    // No draft exists before the tap, so the one found later must come from the forward itself.
    EXPECT_EQ(model(target)->editorState(), nullptr);

    dialog->list()->tapRow(1);
    // The selection, the closed dialog and the draft are checked after one turn, so work the tap
    // leaves to the event loop counts as well.
    turn();
    EXPECT_EQ(TKD::Zaz::ZazState::of(ctx()).selectedChat(), model(target));
    EXPECT_NE(topItem(), dialog);
    const auto& draft = model(target)->editorState();
    ASSERT_NE(draft, nullptr);
    EXPECT_EQ(draft->forwardMessage, msg);
    EXPECT_EQ(draft->forwardSource, model(source));
}

TEST_F(ForwardDialog, SeveralPersonasShowTheSelectorAndListTheChosenPersonasChats)
{
    startClient();
    addSecondPersona();
    addChat({.name = "Mine"});
    addChat({.name = "Other 1"}, 1);
    addChat({.name = "Other 2"}, 1);
    // The optional tells a callback that did not run from one that ran with a null chat.
    std::optional<std::shared_ptr<TKD::Zaz::ZazChat>> chosen;
    MessageForwardDialog* dialog =
        MessageForwardDialog::showChatSelector(ctx(), [&](const std::shared_ptr<TKD::Zaz::ZazChat>& c) { chosen = c; });
    EXPECT_NE(dialog->personaSelector(), nullptr);
    EXPECT_EQ(dialog->list()->model().rowCount(), 1);
    // The dialog opens on the first persona with its one chat. Switching must swap the rows, not
    // add to them: 2 rows, where a mix of both personas would give 3.
    dialog->setPersona(persona(2));
    EXPECT_EQ(dialog->list()->model().rowCount(), 2);
    dialog->list()->tapRow(0);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ((*chosen)->displayName(), "Other 1");
}

// The target serves as the source chat too, so its null draft shows that closing wrote to neither
// end of the forward.
TEST_F(ForwardDialog, ClosingWithoutAChoiceLeavesEveryDraftAlone)
{
    startClient();
    FakeChat& target = addChat({.name = "Target"});
    FakeMessage& text = message("x", 1700000000);
    MessageForwardDialog* dialog =
        MessageForwardDialog::show(ctx(), std::make_shared<TKD::Zaz::ZazMessage>(ctx(), TKDFake::Handle{&text}),
                                   model(target));
    Tallik::Widgets::OverlayLayer::closeDialog(ctx(), dialog);
    turn();
    EXPECT_EQ(model(target)->editorState(), nullptr);
}

TEST_F(ForwardDialog, TheFrameFollowsTheWindowsHeight)
{
    startClient();
    addChat({.name = "Target"});
    MessageForwardDialog* dialog = MessageForwardDialog::showChatSelector(ctx(), nullptr);
    QWidget* root = Tallik::Widgets::OverlayRoot::root(ctx());
    ASSERT_NE(root, nullptr);
    // Asks the frame for its size in a window of the given height without resizing anything, so
    // the same rule gives the expected values for the real resizes below.
    const auto frameSize = [&](int windowHeight) {
        return Tallik::Widgets::childOf<Tallik::Widgets::DialogWidget>(dialog)->sizeIn(QSize(1280, windowHeight));
    };
    // The frame with its 16 px margin around it.
    EXPECT_EQ(frameSize(900).height(), 700 + 32); // 70 % of 900 - 80 is less: the 700 hold
    EXPECT_EQ(frameSize(600).height(), 520 + 32); // no more than 600 - 80
    const QSize opened = dialog->size();
    // Holds only while the fixture's window opens 900 high.
    EXPECT_EQ(opened, frameSize(900));
    root->resize(1280, 600);
    turn();
    EXPECT_EQ(dialog->size(), frameSize(600));
    root->resize(1280, 1400);
    turn();
    // At 1400 the 70 % share passes 700 while the limit of 1400 - 80 = 1320 is not reached, so the
    // dialog must grow. The check against the opened height catches a frame stuck at 700.
    EXPECT_EQ(dialog->size(), frameSize(1400));
    EXPECT_GT(dialog->height(), opened.height());
}

} // namespace
} // namespace ChatListTest
