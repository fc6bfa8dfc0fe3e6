/*
 * Follows the new chat page from choosing contacts to the chat that results. The contact filter
 * decides the rows, picks go to a selector, and existing chats are listed from the picks and the
 * typed text. Next starts a private chat for one picked person or a group for several, and when
 * that gives a chat it is selected and the page closes. The native side is a fake: a test queues
 * the handle that the next start returns, and a person or chat added midway stands for news from
 * the service.
 */
#include "ChatPagesFixture.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsFilter.h"
#include "TKD/Zaz/ZazContactsSelectorModel.h"
#include "Tallik/Chat/CompactContactPicker.h"
#include "Tallik/Chat/ChatListItemWidget.h"
#include "Tallik/Chat/NewChatNextButton.h"
#include "Tallik/Chat/NewChatPage.h"
#include "Tallik/Widgets/Overlay/ContextMenu.h"
#include "Tallik/Widgets/Text/KitLineEdit.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

using namespace ChatPages;
using Tallik::Chat::NewChatPage;

namespace {

// Opens the page over the home page and works it by row name. The stack then holds two pages, and
// one again once the page has closed.
class NewChat : public ChatPagesFixture {
protected:
    // base is the chat the page is opened from; a private one has its peer picked already.
    std::shared_ptr<NewChatPage> open(std::shared_ptr<TKD::Zaz::ZazChat> base = nullptr)
    {
        auto page = std::make_shared<NewChatPage>(ctx(), std::move(base));
        stack().setSecondPage(page);
        return page;
    }
    // Taps the filter's row of the person with that name.
    void pick(NewChatPage& page, const std::string& name)
    {
        // A tap can replace rows, so the loop stops at the one it taps.
        for (QWidget* row : page.contactRows())
            if (rowName(row).toStdString() == name) return tapRow(row);
        ADD_FAILURE() << "no row " << name;
    }
    void type(const QString& text)
    {
        auto* picker =
            static_cast<Tallik::Chat::CompactContactPicker*>(area().findChild<QWidget*>("compactContactPicker"));
        ASSERT_NE(picker, nullptr);
        picker->field()->setText(text);
        Q_EMIT picker->field()->textEdited(text);
    }
    static std::vector<std::string> titles(const NewChatPage& page)
    {
        std::vector<std::string> out;
        for (const auto& info : page.existingChats()) out.push_back(info.chat->title().toStdString());
        return out;
    }
    void addPeople()
    {
        addPerson({20, "Bob"});
        addPerson({30, "Carol"});
        // Dave has contact id 7 and user id 0: he is in the address book but is not a user of the
        // service. The filter's starting mode leaves him out.
        addPerson({0, "Dave", 7});
    }
};

} // namespace

TEST_F(NewChat, FromAPrivateChatThePeerIsPickedAndNextFindsTheSameChat)
{
    addPeople();
    auto privateChat = addChat({.type = 1, .title = "Bob", .peer = 20}, {kMe, 20});
    auto page = open(privateChat);
    ASSERT_EQ(page->selector()->selectedUIDs(), (std::vector<uint64_t>{20}));
    ASSERT_NE(page->nextButton(), nullptr);
    EXPECT_TRUE(page->nextButton()->enabled());
    grabArea("chatpages_new_chat_with_peer");

    // Next asks for a private chat with 20, and the queued handle makes the answer the chat the
    // page came from.
    nextStarted.push_back(privateChat->handle());
    page->onNext();
    EXPECT_EQ(argsOf("tkd_zaz_chl_startPrivateChat"), (std::vector<std::string>{"20"}));
    EXPECT_EQ(TKD::Zaz::ZazState::of(ctx()).selectedChat(), privateChat);
    EXPECT_EQ(stack().pages().size(), 1u);
}

TEST_F(NewChat, AnAnswerOfTheSuggestionsThatChangesNoRowKeepsTheRowsAndAChangedOneRebuildsThem)
{
    addPeople();
    auto page = open();
    type("bo");
    // "bo" matches Bob alone; the pointer to his row is held to tell a kept row from a rebuilt
    // one.
    const auto rows = page->contactRows();
    ASSERT_EQ(rows.size(), 1u);
    const auto modes = area().findChildren<QWidget*>("contactsModeSelector");
    // The answer finds no one else: the rows stay, so a click under way on one lands.
    page->selector()->filter->onListUpdated();
    EXPECT_EQ(page->contactRows(), rows);
    EXPECT_EQ(area().findChildren<QWidget*>("contactsModeSelector"), modes);
    // It brings another user: that user's row is added under the one that stays.
    addPerson({50, "Bonnie"});
    page->selector()->filter->onListUpdated();
    const auto after = page->contactRows();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0], rows[0]);
    EXPECT_EQ(rowName(after[1]), "Bonnie");
    // A further answer with the same people must again leave both rows in place.
    page->selector()->filter->onListUpdated();
    EXPECT_EQ(page->contactRows(), after);
    pick(*page, "Bonnie");
    EXPECT_EQ(page->selector()->selectedUIDs(), (std::vector<uint64_t>{50}));
}

TEST_F(NewChat, TwoOrMorePickedStartAGroupChatOfTheServiceUsersOnly)
{
    addPeople();
    auto page = open();
    page->selector()->filter->setFilter(1, QString()); // every contact, the address-book one too
    EXPECT_FALSE(page->nextButton()->enabled());
    pick(*page, "Bob");
    pick(*page, "Dave");
    pick(*page, "Carol");
    ASSERT_EQ(page->selector()->selection().size(), 3u);
    EXPECT_TRUE(page->nextButton()->enabled());

    auto* made = newChatHandle();
    nextStarted.push_back(made);
    page->onNext();
    // Dave was picked too, but with user id 0 he cannot be in a service chat, so two of the three
    // picks are added.
    EXPECT_EQ(argsOf("tkd_zaz_chatci_addUID"), (std::vector<std::string>{"20", "30"}));
    EXPECT_EQ(fake().count("tkd_zaz_chatci_setBroadcastChannelType"), 0u);
    ASSERT_NE(TKD::Zaz::ZazState::of(ctx()).selectedChat(), nullptr);
    EXPECT_EQ(TKD::Zaz::ZazState::of(ctx()).selectedChat()->handle(), made);
    EXPECT_EQ(stack().pages().size(), 1u);
}

TEST_F(NewChat, OnePickedContactWithoutAUserOnlyLogs)
{
    addPeople();
    auto page = open();
    page->selector()->filter->setFilter(1, QString());
    pick(*page, "Dave");
    page->onNext();
    // With one pick the page takes the private chat path, where user id 0 stops it before the
    // native call. The log names how many were picked and the first one's ids, and the page stays
    // open.
    EXPECT_EQ(fake().count("tkd_zaz_chl_startPrivateChat"), 0u);
    ASSERT_FALSE(panics().empty());
    EXPECT_EQ(panics().back(),
              "NewChatPage._startPrivateChat contact not selected, or chat UID is 0 (selected 1 items, first 7 : 0)");
    EXPECT_EQ(stack().pages().size(), 2u);
}

TEST_F(NewChat, PickingAContactEmptiesTheTypedTextAndUnpickingDisablesNext)
{
    addPeople();
    auto page = open();
    type("car");
    ASSERT_EQ(page->contactRows().size(), 1u);
    pick(*page, "Carol");
    auto* picker = static_cast<Tallik::Chat::CompactContactPicker*>(area().findChild<QWidget*>("compactContactPicker"));
    EXPECT_EQ(picker->field()->text(), "");
    EXPECT_EQ(page->selector()->filter->text(), "");
    EXPECT_EQ(picker->chipCount(), 1);
    // The emptied text no longer filters, so Bob and Carol are both listed; Dave is still left out
    // by the mode.
    EXPECT_EQ(page->contactRows().size(), 2u); // the service users again
    // A second tap on the same person's row takes the pick back.
    pick(*page, "Carol");
    EXPECT_TRUE(page->selector()->isEmpty());
    EXPECT_FALSE(page->nextButton()->enabled());
}

TEST_F(NewChat, ExistingChatsShowThreeThenUpToTwentyBehindTheLink)
{
    struct Case {
        int chats;
        size_t collapsed;
        const char* link;
        size_t expanded;
    };
    // Two chats fit without a link. Of four, three show until the link is used. Of 25, three show,
    // and the open list stops at 20.
    for (const Case& c : {Case{2, 2, nullptr, 2}, Case{4, 3, "Show more", 4}, Case{25, 3, "Show more", 20}}) {
        SCOPED_TRACE(c.chats);
        // The fake's chats and people outlive a round, so they are cleared, or the counts of this
        // round would include them.
        chats.clear();
        people.clear();
        stack().popToHome();
        addPerson({20, "Bob"});
        // Bob is in each chat because picking him keeps only chats he belongs to. The third
        // member, 40 plus i, makes the member sets differ.
        for (int i = 0; i < c.chats; ++i) addChat({.title = "Team " + std::to_string(i)}, {kMe, 20, 40 + uint64_t(i)});
        auto page = open();
        pick(*page, "Bob");
        EXPECT_EQ(page->chatRows().size(), c.collapsed);
        QWidget* link = page->moreLessButton();
        if (!c.link) {
            EXPECT_EQ(link, nullptr);
            continue;
        }
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(qobject_cast<QLabel*>(link)->text(), c.link);
        if (c.chats == 4) grabArea("chatpages_new_chat_existing_collapsed");
        page->toggleShowMore();
        EXPECT_EQ(page->chatRows().size(), c.expanded);
        // The link is looked up again, since showing more may have rebuilt it.
        QWidget* less = page->moreLessButton();
        ASSERT_NE(less, nullptr);
        EXPECT_EQ(qobject_cast<QLabel*>(less)->text(), "Show less");
    }
}

TEST_F(NewChat, TypingWithNobodyPickedListsGroupChatsByTitle)
{
    addPeople();
    addChat({.title = "Design Team"}, {kMe, 20});
    addChat({.type = 1, .title = "team private", .peer = 30}, {kMe, 30});
    addChat({.title = "Sales"}, {kMe, 30});
    addChat({.title = "TEAM lunch"}, {kMe, 20, 30});
    auto page = open();
    EXPECT_TRUE(page->existingChats().empty());
    type("tEaM");
    // The match ignores case. "team private" fits the text but is a private chat, and "Sales" does
    // not fit.
    EXPECT_EQ(titles(*page), (std::vector<std::string>{"Design Team", "TEAM lunch"}));
    EXPECT_EQ(page->chatRows().size(), 2u);
}

TEST_F(NewChat, TypingWithSomeonePickedKeepsChatsWithAMatchingContact)
{
    addPerson({20, "Bob"});
    addPerson({30, "Carol"});
    addPerson({50, "Eve"});
    addChat({.title = "Bob and Carol"}, {kMe, 20, 30});
    addChat({.title = "Bob and Eve"}, {kMe, 20, 50});
    addChat({.title = "Carol alone"}, {kMe, 30});
    auto page = open();
    pick(*page, "Bob");
    EXPECT_EQ(titles(*page), (std::vector<std::string>{"Bob and Carol", "Bob and Eve"}));
    type("car");
    // "Carol alone" fits the text but stays out because Bob, who is picked, is not in it.
    EXPECT_EQ(titles(*page), (std::vector<std::string>{"Bob and Carol"}));
}

TEST_F(NewChat, FewerMembersFirstThenTheNewerLastMessage)
{
    addPerson({20, "Bob"});
    addChat({.title = "big new", .lastSeconds = 900}, {kMe, 20, 30, 40});
    addChat({.title = "small old", .lastSeconds = 100}, {kMe, 20, 30});
    addChat({.title = "small silent"}, {kMe, 20, 40});
    addChat({.title = "small new", .lastSeconds = 500}, {kMe, 20, 50});
    auto page = open();
    pick(*page, "Bob");
    // Three chats have three members and come before the one with four, though that has the newest
    // message. Among the three the order is 500, 100, then the chat with no message time.
    EXPECT_EQ(titles(*page), (std::vector<std::string>{"small new", "small old", "small silent", "big new"}));
}

TEST_F(NewChat, OpeningAsksTheChatsListForRecentChatsUpTo150)
{
    for (int i = 0; i < 40; ++i) addChat({.title = "c" + std::to_string(i)}, {kMe});
    // Earlier calls, if there were some, are counted first so that the check sees only this
    // opening.
    const size_t before = argsOf("tkd_zaz_chl_loadRecentChats").size();
    open();
    auto loads = argsOf("tkd_zaz_chl_loadRecentChats");
    ASSERT_EQ(loads.size(), before + 1);
    // The list holds 40 chats, so 150 - 40 = 110 are asked for.
    EXPECT_EQ(loads.back(), "110");

    stack().popToHome();
    for (int i = 40; i < 150; ++i) addChat({.title = "c" + std::to_string(i)}, {kMe});
    open();
    // The 110 added chats bring the list to 150, so nothing is left to ask for and the count of
    // calls stays.
    EXPECT_EQ(argsOf("tkd_zaz_chl_loadRecentChats").size(), before + 1);
}

TEST_F(NewChat, AChangeOfTheChatsListReloadsTheIndex)
{
    addPerson({20, "Bob"});
    auto page = open();
    pick(*page, "Bob");
    EXPECT_TRUE(page->existingChats().empty());
    addChat({.title = "Later"}, {kMe, 20});
    // Nothing was called on the page: adding the chat notifies it through the chats list, with
    // Bob's pick still in force.
    EXPECT_EQ(titles(*page), (std::vector<std::string>{"Later"}));
    EXPECT_EQ(page->chatRows().size(), 1u);
}

// A chat the page does not offer (a private one) changes the chats list: the contact and chat rows
// stay, so a press on a row that is under way lands; a chat it offers draws the chats again.
TEST_F(NewChat, AChangeOfTheChatsListThatShowsNothingNewKeepsTheRows)
{
    addPeople();
    auto page = open();
    pick(*page, "Bob");
    addChat({.title = "Team"}, {kMe, 20});
    const auto rows = page->contactRows();
    const auto chats = page->chatRows();
    ASSERT_EQ(chats.size(), 1u);
    QWidget* carol = nullptr;
    for (QWidget* row : rows)
        if (rowName(row) == "Carol") carol = row;
    ASSERT_NE(carol, nullptr);
    QPointer<QWidget> box = rowCheck(carol);
    // The press is held over the list change. The release picks Carol only if her check box is
    // still the same widget.
    QTest::mousePress(box, Qt::LeftButton, {}, box->rect().center());
    addChat({.type = 1, .title = "Eve", .peer = 40}, {kMe, 40});
    EXPECT_EQ(page->contactRows(), rows);
    EXPECT_EQ(page->chatRows(), chats);
    ASSERT_FALSE(box.isNull());
    QTest::mouseRelease(box, Qt::LeftButton, {}, box->rect().center());
    EXPECT_EQ(page->selector()->selectedUIDs(), (std::vector<uint64_t>{20, 30}));
    addChat({.title = "Three of us"}, {kMe, 20, 30});
    // With Bob and Carol both picked, "Team" drops out because Carol is not in it.
    EXPECT_EQ(titles(*page), (std::vector<std::string>{"Three of us"}));
    ASSERT_EQ(page->chatRows().size(), 1u);
    grabArea("chatpages_new_chat_chats_list_change");
}

// A pick redraws only what shows otherwise: the picked row (its check), not the other rows, the
// mode selector or an existing chat that stays, so a hover or press on them goes on.
TEST_F(NewChat, APickKeepsTheOtherRowsTheModeSelectorAndTheChatsThatStay)
{
    addPeople();
    addChat({.title = "Team"}, {kMe, 20, 30});
    auto page = open();
    const auto modes = area().findChildren<QWidget*>("contactsModeSelector");
    ASSERT_EQ(modes.size(), 1u);
    const auto before = page->contactRows();
    ASSERT_EQ(before.size(), 2u); // the service users Bob and Carol
    pick(*page, "Bob");
    // Bob's row changes its look and is built anew, so the rows are read again and compared by
    // pointer with those from before the pick.
    const auto rows = page->contactRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_NE(rows[0], before[0]) << "Bob's row shows its check";
    EXPECT_TRUE(rowPicked(rows[0]));
    EXPECT_FALSE(rowPicked(rows[1]));
    EXPECT_EQ(rows[1], before[1]) << "Carol's row stays";
    EXPECT_EQ(area().findChildren<QWidget*>("contactsModeSelector"), modes);
    const auto chats = page->chatRows();
    ASSERT_EQ(chats.size(), 1u);
    QPointer<QWidget> heading = area().findChild<QWidget*>("existingChatsHeading");
    ASSERT_FALSE(heading.isNull());

    QPointer<QWidget> box = rowCheck(rows[1]);
    QTest::mousePress(box, Qt::LeftButton, {}, box->rect().center());
    QTest::mouseRelease(box, Qt::LeftButton, {}, box->rect().center());
    EXPECT_EQ(page->selector()->selectedUIDs(), (std::vector<uint64_t>{20, 30}));
    EXPECT_EQ(page->chatRows(), chats) << "Team holds both: its row stays";
    EXPECT_EQ(area().findChild<QWidget*>("existingChatsHeading"), heading.data());
    EXPECT_EQ(page->contactRows()[0], rows[0]) << "Bob's row stays while Carol is picked";
    EXPECT_TRUE(rowPicked(page->contactRows()[0]));
    EXPECT_TRUE(rowPicked(page->contactRows()[1]));
    grabArea("chatpages_new_chat_two_picked");
}

TEST_F(NewChat, ClickingAnExistingChatSelectsItAndThePageStays)
{
    addPerson({20, "Bob"});
    auto chat = addChat({.title = "Ours"}, {kMe, 20});
    auto page = open();
    pick(*page, "Bob");
    ASSERT_EQ(page->chatRows().size(), 1u);
    // The existing chat is the chats list's own row (name, last message, time).
    auto* row = dynamic_cast<Tallik::Chat::ChatListItemWidget*>(page->chatRows()[0]);
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    EXPECT_EQ(TKD::Zaz::ZazState::of(ctx()).selectedChat(), chat);
    // Unlike Next, opening an existing chat leaves the page on the stack.
    EXPECT_EQ(stack().pages().size(), 2u);
}

TEST_F(NewChat, DisposingDestroysTheFilterAndStopsListening)
{
    addPerson({20, "Bob"});
    auto page = open();
    // The filter is held here so that it can be checked on its own. Its native handle must exist
    // at this point, or the destroy count below would prove little.
    auto filter = page->selector()->filter;
    ASSERT_NE(filter->handle(), nullptr);
    stack().popToHome();
    EXPECT_TRUE(page->isDisposed());
    EXPECT_EQ(fake().count("tkd_zaz_cnf_destroy"), 1u);
    addChat({.title = "After"}, {kMe, 20}); // no listener left to call
    EXPECT_TRUE(page->existingChats().empty());
}

TEST_F(NewChat, ChoosingAModeKeepsTheTypedText)
{
    addPeople();
    auto page = open();
    type("da");
    EXPECT_TRUE(page->contactRows().empty()); // service users only
    settle();
    auto selectors = area().findChildren<QWidget*>("contactsModeSelector");
    ASSERT_FALSE(selectors.empty());
    QWidget* selector = selectors.back();
    EXPECT_EQ(selector->findChild<QLabel*>("modeLabel")->text(), "Tallik users ");
    clickOn(selector);
    turn();
    auto* menu = dynamic_cast<Tallik::Widgets::ContextMenu*>(root()->findChild<QWidget*>("contextMenu"));
    ASSERT_NE(menu, nullptr);
    clickOn(menu->textCell(0)); // "All"
    // Choosing the mode must not reset the text: the fake has the new mode and still "da", and
    // Dave, whom the old mode left out, is now found.
    EXPECT_EQ(filterMode, 1u);
    EXPECT_EQ(filterText, "da");
    ASSERT_EQ(page->contactRows().size(), 1u);
    EXPECT_EQ(rowName(page->contactRows()[0]), "Dave");
}

TEST_F(NewChat, ThePickerTakesTheFocusAtOnceAndAgainAfterEachPick)
{
    addPeople();
    auto page = open();
    settle();
    auto* picker = static_cast<Tallik::Chat::CompactContactPicker*>(area().findChild<QWidget*>("compactContactPicker"));
    ASSERT_NE(picker, nullptr);
    // The window's focus child (the offscreen window is never the active one).
    EXPECT_EQ(root()->focusWidget(), picker->field());
    // The focus is moved from the field to the picker itself, so that the pick has something to
    // restore.
    picker->setFocus();
    ASSERT_EQ(root()->focusWidget(), picker);
    pick(*page, "Bob");
    EXPECT_EQ(root()->focusWidget(), picker->field());
}

TEST_F(NewChat, AStartThatGivesNoChatKeepsTheSelectionAndThePage)
{
    addPeople();
    auto shown = addChat({.title = "Shown"}, {kMe, 20});
    // A chat is selected beforehand so that a failed start that cleared or changed the selection
    // would show.
    TKD::Zaz::ZazState::of(ctx()).selectChat(shown);
    auto page = open();
    pick(*page, "Bob");
    page->onNext(); // the native list answers no chat
    EXPECT_EQ(fake().count("tkd_zaz_chl_startPrivateChat"), 1u);
    EXPECT_EQ(TKD::Zaz::ZazState::of(ctx()).selectedChat(), shown);
    EXPECT_EQ(stack().pages().size(), 2u);
}

TEST_F(NewChat, ASearchThatFindsNobodySaysNoResults)
{
    addPeople();
    auto page = open();
    auto shown = [this]() -> QLabel* {
        // The tree can hold a label that is not on show, so only a visible one counts.
        for (auto* l : area().findChildren<QLabel*>("noResults"))
            if (l->isVisibleTo(&area())) return l;
        return nullptr;
    };
    type("Zed");
    settle();
    QLabel* none = shown();
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->text(), "No results");
    EXPECT_TRUE(page->contactRows().empty());
    grabArea("chatpages_new_chat_no_results");
    type("Bob");
    settle();
    EXPECT_EQ(shown(), nullptr);
    EXPECT_EQ(page->contactRows().size(), 1u);
}

TEST_F(NewChat, ANumberTypedTheLocalWayIsSearchedInTheUsersCountry)
{
    // The user's own number is a US one.
    static const std::string own = "12025550123";
    // Only the addresses serve, as handles that are not null; the fakes here read nothing through
    // them.
    static int user = 0, info = 0;
    TKD_FAKE_ON(tkd_zaz_per_user, [](void*) -> void* { return &user; });
    TKD_FAKE_ON(tkd_zaz_user_makeContactInfo, [](void*) -> void* { return &info; });
    TKD_FAKE_ON(tkd_zaz_cni_info, [](void*) {
        tkd_zaz_ContactInfo i{};
        i.numbersCount = 1;
        return i;
    });
    TKD_FAKE_ON(tkd_zaz_cni_number, [](void*, uint32_t) {
        tkd_zaz_PhoneNumberInfo n{};
        n.e164 = tkd_EString{own.data(), static_cast<int32_t>(own.size()), 0};
        return n;
    });
    open();
    // Ten digits with no country code take the 1 of the user's own number and become +12015550188.
    type("2015550188");
    EXPECT_EQ(filterText, "+12015550188");
    type("(201) 555");
    EXPECT_EQ(filterText, "(201) 555") << "a part of a number stays as typed";
    type("Bob");
    EXPECT_EQ(filterText, "Bob");
}
