/*
 * Works the group chat page through its member rows, search field, and member and page menus,
 * against a fake native layer that records calls and serves the chat's data. The fake does not act
 * on what it records: a kick, for one, leaves its member list as it was. So a test edits the data
 * and fires the chat's change itself when the page should see something new. Some tests compare
 * widget pointers, because rows and fields must survive a redraw for a press or typing to go on.
 */
#include "ChatPagesFixture.h"
#include "Tallik/Chat/AddMemberPage.h"
#include "Tallik/Chat/ChatProfileEditor.h"
#include "Tallik/Chat/GroupChatInfoAvatar.h"
#include "Tallik/Chat/GroupChatInfoPage.h"
#include "Tallik/Widgets/Overlay/ContextMenu.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Text/KitLineEdit.h"
#include "Tallik/Widgets/Text/SearchInput.h"
#include "Tallik/Widgets/Text/SelectableFadeText.h"
#include "Tallik/Widgets/Dialogs/TallikConfirmDialog.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

using namespace ChatPages;
using Tallik::Chat::GroupChatInfoPage;
using Tallik::Widgets::CMItem;
using Tallik::Widgets::MIState;

namespace {

// Member indexes in the tests follow this chat's order: 0 is the user, who has no person entry and
// shows as "User 1", 1 is Bob, 2 Carol and 3 Robert. Only Carol is in the list of those the
// history may be shared with.
class GroupChatInfo : public ChatPagesFixture {
protected:
    void SetUp() override
    {
        ChatPagesFixture::SetUp();
        addPerson({20, "Bob Stone"});
        addPerson({30, "Carol King"});
        addPerson({40, "Robert Bobson"});
        chat = addChat({.title = "Launch crew", .canShare = {30}}, {kMe, 20, 30, 40});
    }
    std::shared_ptr<GroupChatInfoPage> open()
    {
        auto page = std::make_shared<GroupChatInfoPage>(ctx(), chat);
        // The page goes on top of the home page, so the stack holds two pages while it is open.
        stack().pushPage(page);
        return page;
    }
    static std::vector<std::string> names(const std::vector<TKD::Zaz::ZazChatUser>& users)
    {
        std::vector<std::string> out;
        for (const auto& u : users) out.push_back(u.name.toStdString());
        return out;
    }
    // The suffix lets one list comparison cover both the order of the entries and which of them
    // are disabled.
    static std::vector<std::string> texts(const std::vector<CMItem>& items)
    {
        std::vector<std::string> out;
        for (const auto& i : items)
            out.push_back(i.text.toStdString() + (i.state == MIState::disabled ? " (off)" : ""));
        return out;
    }
    // The result points into the given list. Run its action in the same statement, or keep the
    // menu in a variable first as the share test does.
    static const CMItem& item(const std::vector<CMItem>& items, const char* text)
    {
        for (const auto& i : items)
            if (i.text == text) return i;
        // ADD_FAILURE lets the test go on, so a missing entry still needs an item that lives past
        // this call.
        static CMItem none("");
        ADD_FAILURE() << "no item " << text;
        return none;
    }

    std::shared_ptr<TKD::Zaz::ZazChat> chat;
};

} // namespace

TEST_F(GroupChatInfo, ListsEveryMemberAndTheSearchFindsAnyPartOfANameInAnyCase)
{
    auto page = open();
    EXPECT_EQ(names(page->members()), (std::vector<std::string>{"User 1", "Bob Stone", "Carol King", "Robert Bobson"}));
    EXPECT_EQ(page->memberRows().size(), 4u);
    grabArea("chatpages_group_chat_info");
    struct Case {
        QString search;
        std::vector<std::string> shown;
    };
    // "bob" finds the start of a surname in "Robert Bobson" as well as a first name, and "KING"
    // ignores case. The third search holds an invisible left-to-right mark and a direction
    // override, which must not count. Each case replaces the search before it, and the empty one
    // brings back all four.
    for (const Case& c : {Case{"bob", {"Bob Stone", "Robert Bobson"}}, Case{"KING", {"Carol King"}},
                          Case{QString::fromUtf8("\u200Ebo\u202Eb"), {"Bob Stone", "Robert Bobson"}}, Case{"xyz", {}},
                          Case{"", {"User 1", "Bob Stone", "Carol King", "Robert Bobson"}}}) {
        page->setSearchText(c.search);
        EXPECT_EQ(names(page->shownMembers()), c.shown) << c.search.toStdString();
        EXPECT_EQ(page->memberRows().size(), c.shown.size());
    }
}

TEST_F(GroupChatInfo, RemovingAMemberKicksAndDropsItsRowAtOnce)
{
    auto page = open();
    page->setSearchText("carol");
    ASSERT_EQ(page->shownMembers().size(), 1u);
    // Menu indexes count the shown members, so under this search 0 is Carol and not the user, and
    // the kick carries 30.
    page->openMemberMenu(0);
    EXPECT_EQ(page->menuIndex(), 0);
    item(page->memberMenu(0), "Remove member").action();
    ASSERT_NE(fake().last("tkd_zaz_chat_kickMember"), nullptr);
    EXPECT_EQ(fake().last("tkd_zaz_chat_kickMember")->args[1], "30");
    EXPECT_TRUE(page->shownMembers().empty());
    EXPECT_TRUE(page->memberRows().empty());
    // Clearing the search shows that Carol left the full list too and was not just filtered out.
    page->setSearchText("");
    EXPECT_EQ(names(page->shownMembers()), (std::vector<std::string>{"User 1", "Bob Stone", "Robert Bobson"}));
    // The chat's next member change refills the lists from the chat.
    chat->onMembersChanged();
    // The fake still has Carol in the chat, so the page's own removal lasts only until this
    // refill.
    EXPECT_EQ(page->members().size(), 4u);
}

TEST_F(GroupChatInfo, TheMemberMenuOffersShareHistoryOnlyWhereTheChatAllowsIt)
{
    auto page = open();
    EXPECT_EQ(texts(page->memberMenu(1)), (std::vector<std::string>{"Show contact", "Call", "Message", "Meet",
                                                                    "Remove member", "Share history (off)"}));
    const auto carol = page->memberMenu(2);
    EXPECT_EQ(item(carol, "Share history").state, MIState::enabled);
    item(carol, "Share history").action();
    ASSERT_NE(fake().last("tkd_zaz_chat_shareHistory"), nullptr);
    EXPECT_EQ(fake().last("tkd_zaz_chat_shareHistory")->args[1], "30");
}

TEST_F(GroupChatInfo, MessageStartsThePrivateChatAndThePageStays)
{
    auto bobChat = addChat({.type = 1, .title = "Bob Stone", .peer = 20}, {kMe, 20});
    auto page = open();
    // The handle is queued first because the start call answers with it while the menu action
    // runs.
    nextStarted.push_back(bobChat->handle());
    item(page->memberMenu(1), "Message").action();
    EXPECT_EQ(argsOf("tkd_zaz_chl_startPrivateChat"), (std::vector<std::string>{"20"}));
    EXPECT_EQ(TKD::Zaz::ZazState::of(ctx()).selectedChat(), bobChat);
    EXPECT_EQ(stack().pages().size(), 2u);
}

TEST_F(GroupChatInfo, ShowContactPushesTheContactPageAndCallNeedsASession)
{
    auto page = open();
    item(page->memberMenu(1), "Show contact").action();
    EXPECT_EQ(stack().pages().size(), 3u);
    stack().popPage();
    item(page->memberMenu(1), "Call").action(); // no session: nothing
    item(page->memberMenu(1), "Meet").action();
    // Popping the contact page left home and this page. Call and Meet push nothing onto that.
    EXPECT_EQ(stack().pages().size(), 2u);
}

TEST_F(GroupChatInfo, ThePageMenuFlipsMuteAndOpensTheEditorAndAddMembers)
{
    auto page = open();
    EXPECT_EQ(texts(page->pageMenu()),
              (std::vector<std::string>{"Edit chat profile", "Add member", "Mute chat", "Leave chat"}));
    item(page->pageMenu(), "Mute chat").action();
    ASSERT_NE(fake().last("tkd_zaz_chat_mute"), nullptr);
    EXPECT_EQ(fake().last("tkd_zaz_chat_mute")->args[1], "1");
    // The mute call does not change the fake's data, so the flag is set here. The menu built next
    // reads it and offers "Unmute chat", which sends 0.
    chats[chat->handle()].muted = 1;
    item(page->pageMenu(), "Unmute chat").action();
    EXPECT_EQ(fake().last("tkd_zaz_chat_mute")->args[1], "0");

    item(page->pageMenu(), "Edit chat profile").action();
    ASSERT_TRUE(layer().hasItem(ctx()));
    QWidget* shown = layer().items().back()->widget();
    // The layer's item may hold the dialog itself or a widget around it, so both are accepted.
    EXPECT_TRUE(shown->objectName() == "chatEditProfile" || shown->findChild<QWidget*>("chatEditProfile"));

    item(page->pageMenu(), "Add member").action();
    ASSERT_EQ(stack().pages().size(), 3u);
    auto add = std::dynamic_pointer_cast<Tallik::Chat::AddMemberPage>(stack().currentPage());
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->chat, chat);
}

TEST_F(GroupChatInfo, LeaveChatAsksFirstNoKeepsThePageYesPopsAndLeaves)
{
    auto page = open();
    item(page->pageMenu(), "Leave chat").action();
    ASSERT_TRUE(Tallik::Widgets::TallikConfirmDialog::pending(ctx()).has_value());
    EXPECT_EQ(Tallik::Widgets::TallikConfirmDialog::pending(ctx())->title, "Leave chat");
    EXPECT_EQ(Tallik::Widgets::TallikConfirmDialog::pending(ctx())->text, "Are you sure you want to leave this chat?");
    Tallik::Widgets::TallikConfirmDialog::answer(ctx(), false);
    EXPECT_EQ(stack().pages().size(), 2u);
    // Answering no must neither pop the page nor reach the service. The menu action below asks
    // anew, so the yes answers a new question.
    EXPECT_EQ(fake().count("tkd_zaz_chat_leave"), 0u);

    item(page->pageMenu(), "Leave chat").action();
    Tallik::Widgets::TallikConfirmDialog::answer(ctx(), true);
    EXPECT_EQ(stack().pages().size(), 1u);
    EXPECT_EQ(fake().count("tkd_zaz_chat_leave"), 1u);
}

TEST_F(GroupChatInfo, ATallAreaShowsTheAvatarOverABlurredCopyAWideOneAlone)
{
    using Tallik::Chat::GroupChatInfoAvatar;
    std::unique_ptr<QWidget> tall(GroupChatInfoAvatar::build(ctx(), chat, 200, 320, 16));
    std::unique_ptr<QWidget> wide(GroupChatInfoAvatar::build(ctx(), chat, 300, 200, 16));
    std::unique_ptr<QWidget> square(GroupChatInfoAvatar::build(ctx(), chat, 200, 200, 16));
    // The backdrop needs a height above the width: 320 over 200 has it, while 200 over 300 and 200
    // over 200 do not.
    EXPECT_TRUE(static_cast<GroupChatInfoAvatar*>(tall.get())->withBackdrop());
    EXPECT_FALSE(static_cast<GroupChatInfoAvatar*>(wide.get())->withBackdrop());
    EXPECT_FALSE(static_cast<GroupChatInfoAvatar*>(square.get())->withBackdrop());
    EXPECT_EQ(tall->size(), QSize(200, 320));
    EXPECT_EQ(wide->size(), QSize(300, 300)); // square, side = width
    auto shot = [](QWidget& w) {
        QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // DrawChildren without DrawWindowBackground leaves places no one paints transparent, so
        // the alpha checks below tell painted from empty.
        w.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image.convertToFormat(QImage::Format_ARGB32);
    };
    const QImage t = shot(*tall);
    const QImage s = shot(*square);
    grab(*tall, "chatpages_chat_avatar_tall");
    // The square sits centred: a point of its first member tile matches the square tile's (the
    // middle is the seam between tiles, where the copy shows through); above it is the blurred
    // copy, not empty.
    EXPECT_EQ(t.pixelColor(50, 110).rgb(), s.pixelColor(50, 50).rgb());
    // A 200 square centred in 320 starts at y 60. So y 50 of the square is y 110 of the tall
    // picture, as compared above, and y 20 lies in the strip over it.
    EXPECT_GT(qAlpha(t.pixel(100, 20)), 0);
    // Rounded corners: the very corner stays clear.
    EXPECT_EQ(qAlpha(s.pixel(0, 0)), 0);
}

TEST_F(GroupChatInfo, TheAvatarShowsTheChatsMemberTilesNotTheDefaultGroupPicture)
{
    using Tallik::Chat::GroupChatInfoAvatar;
    // Two members: their tiles side by side in the top row, the lower half empty.
    auto pair = addChat({.title = "Pair"}, {20, 30});
    std::unique_ptr<QWidget> square(GroupChatInfoAvatar::build(ctx(), pair, 200, 200, 16));
    QImage image(square->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    square->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    image = image.convertToFormat(QImage::Format_ARGB32);
    grab(*square, "chatpages_chat_avatar_members");
    // The points are the centres of the four 100 by 100 quarters.
    EXPECT_GT(qAlpha(image.pixel(50, 50)), 0);
    EXPECT_GT(qAlpha(image.pixel(150, 50)), 0);
    EXPECT_EQ(qAlpha(image.pixel(50, 150)), 0);
    EXPECT_EQ(qAlpha(image.pixel(150, 150)), 0);
    // Each member's tile its own picture: not one picture over the whole square.
    EXPECT_NE(image.pixel(50, 50), image.pixel(150, 50));
}

TEST_F(GroupChatInfo, RemoveMemberIsOfferedAndSentAlikeForAdminsAndMembers)
{
    // The page draws no admin rule: the service decides whether a kick holds.
    for (int admin : {1, 0}) {
        SCOPED_TRACE(admin);
        TKD_FAKE_ON(tkd_zaz_chat_isMeAdminInChat, [admin](void*) { return admin; });
        // The page of the round before is closed first, so this round's page starts again with all
        // four members and ends with three.
        stack().popToHome();
        auto page = open();
        const auto menu = page->memberMenu(1);
        EXPECT_EQ(texts(menu), (std::vector<std::string>{"Show contact", "Call", "Message", "Meet", "Remove member",
                                                         "Share history (off)"}));
        // Calls add up over both rounds, so the count is compared with the one before the kick.
        const size_t before = fake().count("tkd_zaz_chat_kickMember");
        item(menu, "Remove member").action();
        EXPECT_EQ(fake().count("tkd_zaz_chat_kickMember"), before + 1);
        EXPECT_EQ(fake().last("tkd_zaz_chat_kickMember")->args[1], "20");
        EXPECT_EQ(page->members().size(), 3u);
    }
}

TEST_F(GroupChatInfo, AChatChangeRedrawsThePageAndKeepsTheSearch)
{
    auto page = open();
    page->setSearchText("king");
    chats[chat->handle()].title = "Renamed crew";
    // Changing the fake's data tells the page nothing; it redraws on this notice.
    chat->onChanged();
    const auto searches = area().findChildren<QWidget*>("memberSearch"); // the old page goes next turn
    ASSERT_FALSE(searches.empty());
    QWidget* search = searches.back();
    EXPECT_EQ(static_cast<Tallik::Widgets::SearchInput*>(search)->field()->text(), "king");
    EXPECT_EQ(names(page->shownMembers()), (std::vector<std::string>{"Carol King"}));
    EXPECT_EQ(page->memberRows().size(), 1u);
}

TEST_F(GroupChatInfo, AChatChangeWhileTheSearchIsTypedKeepsTheFieldItsFocusAndCursor)
{
    auto page = open();
    // A widget has focus only in the active window, so the check of hasFocus below depends on
    // this.
    QApplication::setActiveWindow(root());
    auto* search = Tallik::Widgets::childOf<Tallik::Widgets::SearchInput>(area(), "memberSearch");
    ASSERT_NE(search, nullptr);
    // A QPointer turns null when the field is deleted, which is what the later check looks for.
    QPointer<Tallik::Widgets::KitLineEdit> field = search->field();
    field->setFocus();
    ASSERT_TRUE(field->hasFocus());
    QTest::keyClicks(field, "rt");
    // The cursor is put at the front so that a lost position would show: "be" typed later must
    // give "bert", while a cursor sent to the end would give "rtbe".
    field->setCursorPosition(0);
    ASSERT_EQ(names(page->shownMembers()), (std::vector<std::string>{"Robert Bobson"}));

    // A member types (the typing notice changes the chat), then the chat is renamed; the next
    // turn deletes what went.
    chat->onChanged();
    chats[chat->handle()].title = "Renamed crew";
    chat->onChanged();
    settle();
    // deleteLater deletions wait for the event loop, so they are forced here. Without this a field
    // about to go would still pass the checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(field) << "the field being typed in stays";
    EXPECT_TRUE(field->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), field.data());
    EXPECT_EQ(field->text(), "rt");
    EXPECT_EQ(field->cursorPosition(), 0);
    QTest::keyClicks(QApplication::focusWidget(), "be");
    EXPECT_EQ(field->text(), "bert");
    EXPECT_EQ(names(page->shownMembers()), (std::vector<std::string>{"Robert Bobson"}));
    EXPECT_EQ(page->memberRows().size(), 1u);
    std::vector<std::string> titles;
    // A title that is in the tree but hidden is skipped; just one visible title may remain, with
    // the new name.
    for (auto* title : Tallik::Widgets::childrenOf<Tallik::Widgets::FadeText>(area(), "cardTitle"))
        if (title->isVisibleTo(&area())) titles.push_back(title->text().toStdString());
    EXPECT_EQ(titles, (std::vector<std::string>{"Renamed crew"}));
    grabArea("chatpages_group_chat_info_renamed_while_searching");
}

TEST_F(GroupChatInfo, AChatChangeKeepsTheTitleSelectionAPressOnARowAndTheRowsTheSearchStillShows)
{
    auto nextChat = addChat({.type = 1, .title = "Bob Stone", .peer = 20}, {kMe, 20});
    auto page = open();
    settle();
    QPointer<Tallik::Widgets::SelectableFadeText> title =
        Tallik::Widgets::childOf<Tallik::Widgets::SelectableFadeText>(&area(), "cardTitle");
    ASSERT_TRUE(title);
    title->selectAll();
    const std::vector<QWidget*> before = page->memberRows();
    ASSERT_EQ(before.size(), 4u);
    QPointer<QWidget> bobsChatIcon = before[1]->findChild<QWidget*>("memberMessage");
    ASSERT_TRUE(bobsChatIcon);
    // The press is held over both changes. A click needs its release on the same widget, so it is
    // lost if the icon is replaced.
    QTest::mousePress(bobsChatIcon, Qt::LeftButton, {}, bobsChatIcon->rect().center());

    // Members type (each notice changes the chat) while the press is held.
    chat->onChanged();
    chat->onChanged();
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(title) << "the title stays";
    EXPECT_EQ(title->selectedText(), "Launch crew");
    EXPECT_EQ(page->memberRows(), before);
    ASSERT_TRUE(bobsChatIcon) << "the pressed icon stays";
    nextStarted.push_back(nextChat->handle());
    QTest::mouseRelease(bobsChatIcon, Qt::LeftButton, {}, bobsChatIcon->rect().center());
    EXPECT_EQ(argsOf("tkd_zaz_chl_startPrivateChat"), (std::vector<std::string>{"20"}));

    // The search shows two of the four: their rows are the ones shown before.
    page->setSearchText("bob");
    EXPECT_EQ(page->memberRows(), (std::vector<QWidget*>{before[1], before[3]}));
    page->setSearchText("");
    const std::vector<QWidget*> all = page->memberRows();
    ASSERT_EQ(all.size(), 4u);
    // Only the two rows that stayed shown through the search must be the same widgets; rows 0 and
    // 2 were out of it and may be new ones.
    EXPECT_EQ(all[1], before[1]);
    EXPECT_EQ(all[3], before[3]);
    grabArea("chatpages_group_chat_info_after_search");
}
