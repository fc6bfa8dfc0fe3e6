/*
 * Checks the chat profile dialog through its own fields: what it starts with, which names it
 * refuses, and what it sends. A test opens the dialog on the fixture's chat, types through a
 * helper where it needs other text, saves by calling the handler directly, and then reads the
 * error text and the edit call that the fake native layer recorded. A refusal must leave no such
 * call.
 */
#include "ChatPagesFixture.h"
#include "Tallik/Chat/ChatProfileEditor.h"
#include "Tallik/Widgets/Text/KitLineEdit.h"

#include <QLabel>
#include <QPlainTextEdit>

using namespace ChatPages;
using Tallik::Chat::ChatEditProfileWidget;

namespace {

class ProfileEditor : public ChatPagesFixture {
protected:
    void SetUp() override
    {
        ChatPagesFixture::SetUp();
        chat = addChat({.title = "Launch crew", .description = "Weekly"}, {kMe, 20});
    }
    ChatEditProfileWidget* show() { return ChatEditProfileWidget::show(ctx(), chat); }
    static void typeName(ChatEditProfileWidget& w, const QString& text)
    {
        // QLineEdit's setText does not emit textEdited, so the signal is raised by hand to stand
        // for a user's typing.
        w.nameField()->setText(text);
        Q_EMIT w.nameField()->textEdited(text);
    }
    // The decoded texts of the last profile edit sent to the chat.
    std::vector<std::string> saved() const
    {
        // args[0] is left out of the result. With no recorded call the result is empty, so a
        // comparison fails instead of reading through null.
        const auto* call = fake().last("tkd_zaz_chat_editChatProfile");
        if (!call) return {};
        return {call->args[1], call->args[2]};
    }

    std::shared_ptr<TKD::Zaz::ZazChat> chat;
};

} // namespace

TEST_F(ProfileEditor, StartsFromTheChatsTitleAndDescription)
{
    auto* w = show();
    EXPECT_EQ(w->nameField()->text(), "Launch crew");
    EXPECT_EQ(w->descriptionField()->toPlainText(), "Weekly");
    EXPECT_TRUE(w->error().isEmpty());
    EXPECT_TRUE(layer().hasItem(ctx()));
    turn();
    settle();
    grab(*root(), "chatpages_profile_editor");
}

TEST_F(ProfileEditor, RefusedNamesKeepTheDialogWithTheirMessage)
{
    struct Case {
        QString typed;
        QString error;
        QString fieldAfter;
    };
    // One such emoji is one character but two UTF-16 units, so 70 of them make 140 units. Typing
    // keeps them all, while saving refuses them with the 128 message.
    QString emoji70;
    for (int i = 0; i < 70; ++i) emoji70 += QString::fromUtf8("\xF0\x9F\x98\x80");
    const Case cases[] = {
        {"   ", "Chat name can't be empty", ""},
        {"", "Chat name can't be empty", ""},
        {emoji70, "Chat name can't be longer than 128 characters", emoji70},
    };
    for (const Case& c : cases) {
        auto* w = show();
        typeName(*w, c.typed);
        w->_saveChatInfo();
        EXPECT_EQ(w->error(), c.error) << c.typed.size();
        EXPECT_EQ(w->nameField()->text(), c.fieldAfter);
        EXPECT_TRUE(w->nameField()->styleSheet().contains("#ff5f5f")) << w->nameField()->styleSheet().toStdString();
        EXPECT_TRUE(Tallik::Widgets::OverlayLayer::isShown(ctx(), w));
        EXPECT_EQ(fake().count("tkd_zaz_chat_editChatProfile"), 0u);
        if (c.typed == "   ") {
            turn();
            settle();
            grab(*root(), "chatpages_profile_editor_empty_name");
        }
    }
}

TEST_F(ProfileEditor, TypingAgainClearsTheMessageAndTheRedUnderline)
{
    auto* w = show();
    typeName(*w, " ");
    w->_saveChatInfo();
    ASSERT_FALSE(w->error().isEmpty());
    typeName(*w, "N");
    EXPECT_TRUE(w->error().isEmpty());
    EXPECT_FALSE(w->nameField()->styleSheet().contains("#ff5f5f"));
    EXPECT_EQ(w->findChild<QLabel*>("chatNameError")->text(), "");
}

TEST_F(ProfileEditor, SavesTheTrimmedTextsTellsTheListenersAndCloses)
{
    struct Listener : TKD::Zaz::ZazChatListenerMixin {
        int changed = 0;
        void onChatChanged(TKD::Zaz::ZazChat&) override { ++changed; }
    } listener;
    chat->addListener(&listener);
    auto* w = show();
    // Closing may delete the dialog, so the last check accepts either a null guard or a dialog no
    // longer shown.
    QPointer<ChatEditProfileWidget> guard(w);
    typeName(*w, "  Launch crew 2  ");
    w->descriptionField()->setPlainText("\n  Every Monday  \n");
    w->_saveChatInfo();
    // The recorded texts carry their quotes. Outer spaces and newlines are gone, and the inner
    // space before the 2 stays.
    EXPECT_EQ(saved(), (std::vector<std::string>{"\"Launch crew 2\"", "\"Every Monday\""}));
    EXPECT_EQ(listener.changed, 1);
    EXPECT_FALSE(guard && Tallik::Widgets::OverlayLayer::isShown(ctx(), guard));
    // The listener is a local and the chat is a fixture member that outlives it, so it has to be
    // taken off before the test returns.
    chat->delListener(&listener);
}

TEST_F(ProfileEditor, TheNameFieldTakesAtMost128UserPerceivedCharacters)
{
    auto* w = show();
    const QString flag = QString::fromUtf8("\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA"); // one character, four units
    QString typed;
    // 130 flags are 520 units. The field keeps 128 whole flags, 512 units, so the cut falls
    // between characters and not inside one.
    for (int i = 0; i < 130; ++i) typed += flag;
    typeName(*w, typed);
    EXPECT_EQ(ChatEditProfileWidget::characterCount(w->nameField()->text()), 128);
    EXPECT_EQ(w->nameField()->text().size(), 128 * 4);
    EXPECT_EQ(ChatEditProfileWidget::limitCharacters(QString(5, 'a'), 128), QString(5, 'a'));
}

TEST_F(ProfileEditor, AStoredTitleLongerThanTheLimitStartsWholeAndIsRefusedOnSaving)
{
    const QString longTitle(140, 'a');
    chat = addChat({.title = longTitle.toStdString()}, {kMe, 20});
    auto* w = show();
    EXPECT_EQ(w->nameField()->text(), longTitle);
    // Nothing was typed, so saving has to check the stored title by itself.
    w->_saveChatInfo();
    EXPECT_EQ(w->error(), "Chat name can't be longer than 128 characters");
    EXPECT_EQ(fake().count("tkd_zaz_chat_editChatProfile"), 0u);
}
