/*
 * Drives the page that adds members to a chat, from picking contacts to the native calls that
 * result. Each test scripts people and mostly a chat through the fixture, pushes the page on the
 * stack, taps picker rows and then calls onNext directly. A group chat gets one addMember call per
 * picked user, while a private chat leads to a new group chat that includes its peer. The depth of
 * the stack tells the outcome: 2 pages mean the page is still open, 1 means it has closed.
 */
#include "ChatPagesFixture.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsFilter.h"
#include "TKD/Zaz/ZazContactsSelectorModel.h"
#include "Tallik/Chat/AddMemberPage.h"
#include "Tallik/Contacts/ContactsPickerWidget.h"
#include "Tallik/Chat/NewChatNextButton.h"
#include "Tallik/Widgets/Controls/CheckBox.h"
#include "Tallik/Widgets/Text/LinesLabel.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

using namespace ChatPages;
using Tallik::Chat::AddMemberPage;

namespace {

class AddMember : public ChatPagesFixture {
protected:
    // The returned pointer shares ownership with the stack, so a test can still ask the page for
    // its state after the stack has dropped it.
    std::shared_ptr<AddMemberPage> open(std::shared_ptr<TKD::Zaz::ZazChat> chat)
    {
        auto page = std::make_shared<AddMemberPage>(ctx(), std::move(chat));
        stack().pushPage(page);
        return page;
    }
    // Taps the row whose name matches exactly, so "Person 2" does not hit "Person 20". A tap
    // toggles, and a second pick of the same name takes the contact out again. The ASSERT lines
    // leave this helper but not the calling test, which goes on after a failure.
    void pick(AddMemberPage& page, const std::string& name)
    {
        auto* picker = page.picker();
        ASSERT_NE(picker, nullptr);
        const auto& filter = picker->filter();
        ASSERT_NE(filter, nullptr);
        for (uint32_t i = 0; i < filter->size(); ++i) {
            auto contact = filter->localObjAt(i);
            if (!contact) continue;
            // The name is read after the short info is loaded for this filter; keep that order.
            contact->loadShortInfo(filter.get());
            if (contact->displayName().toStdString() == name) return picker->tapRow(i);
        }
        ADD_FAILURE() << "no row " << name;
    }
};

} // namespace

TEST_F(AddMember, AGroupChatGetsEachPickedUserWithTheShareHistoryStateAndThePageCloses)
{
    addPerson({20, "Bob"});
    // Uid 0 makes Dave an address-book contact without a service user. He can be picked, but no
    // addMember call may follow for him.
    addPerson({0, "Dave", 7});
    addPerson({30, "Carol"});
    auto group = addChat({.title = "Team"}, {kMe, 40});
    auto page = open(group);
    ASSERT_NE(page->shareHistoryRow(), nullptr);
    EXPECT_EQ(filterMode, 1u); // every contact
    EXPECT_FALSE(page->nextButton()->enabled());
    page->setShareHistory(true);
    pick(*page, "Bob");
    pick(*page, "Dave");
    pick(*page, "Carol");
    EXPECT_TRUE(page->nextButton()->enabled());
    grabArea("chatpages_add_members_group");

    page->onNext();
    std::vector<std::string> added;
    // argsOf returns one argument per call. Here the uid and the history flag are needed together,
    // so "20/1" reads as user 20 with history shared.
    for (const auto& c : fake().calls())
        if (c.name == "tkd_zaz_chat_addMember") added.push_back(c.args[1] + "/" + c.args[2]);
    EXPECT_EQ(added, (std::vector<std::string>{"20/1", "30/1"}));
    EXPECT_EQ(stack().pages().size(), 1u);
    EXPECT_TRUE(page->isDisposed());
    // The filter must be released when the page is disposed, although this test still holds the
    // page.
    EXPECT_EQ(fake().count("tkd_zaz_cnf_destroy"), 1u);
}

TEST_F(AddMember, WithoutTheBoxMembersComeWithoutHistory)
{
    addPerson({20, "Bob"});
    auto group = addChat({.title = "Team"}, {kMe});
    auto page = open(group);
    pick(*page, "Bob");
    page->onNext();
    ASSERT_NE(fake().last("tkd_zaz_chat_addMember"), nullptr);
    EXPECT_EQ(fake().last("tkd_zaz_chat_addMember")->args[2], "0");
}

// Dave has no uid and drops out, so Carol's 30 comes first and the peer's 20 is appended last.
TEST_F(AddMember, APrivateChatGrowsIntoANewGroupChatWithItsPeer)
{
    addPerson({30, "Carol"});
    addPerson({0, "Dave", 7});
    auto privateChat = addChat({.type = 1, .title = "Bob", .peer = 20}, {kMe, 20});
    auto page = open(privateChat);
    EXPECT_EQ(page->shareHistoryRow(), nullptr);
    pick(*page, "Dave");
    pick(*page, "Carol");
    auto* made = newChatHandle();
    // The handle must be queued before onNext, since the scripted start call answers null when
    // nothing is waiting.
    nextStarted.push_back(made);
    page->onNext();
    EXPECT_EQ(argsOf("tkd_zaz_chatci_addUID"), (std::vector<std::string>{"30", "20"}));
    EXPECT_EQ(fake().count("tkd_zaz_chatci_setBasePrivateChat"), 1u);
    EXPECT_EQ(fake().count("tkd_zaz_chat_addMember"), 0u);
    ASSERT_NE(TKD::Zaz::ZazState::of(ctx()).selectedChat(), nullptr);
    EXPECT_EQ(TKD::Zaz::ZazState::of(ctx()).selectedChat()->handle(), made);
    EXPECT_EQ(stack().pages().size(), 1u);
}

// The peer alone does not make a group: with no uid among the picks, the page logs, starts nothing
// and stays open.
TEST_F(AddMember, APrivateChatWithOnlyContactsWithoutUsersOnlyLogs)
{
    addPerson({0, "Dave", 7});
    auto privateChat = addChat({.type = 1, .peer = 20}, {kMe, 20});
    auto page = open(privateChat);
    pick(*page, "Dave");
    page->onNext();
    ASSERT_FALSE(panics().empty());
    EXPECT_EQ(panics().back(), "Zero uids selected for add chat members");
    EXPECT_EQ(fake().count("tkd_zaz_chl_startGroupChat"), 0u);
    EXPECT_EQ(stack().pages().size(), 2u);
}

// Unlike the private chat without uids, a chat with a null native object does not hold the page
// open.
TEST_F(AddMember, AChatWithoutANativeObjectGetsNothingAndThePageStillCloses)
{
    addPerson({20, "Bob"});
    auto page = open(std::make_shared<TKD::Zaz::ZazChat>(ctx(), nullptr));
    pick(*page, "Bob");
    page->onNext();
    EXPECT_EQ(fake().count("tkd_zaz_chat_addMember"), 0u);
    EXPECT_EQ(stack().pages().size(), 1u);
}

TEST_F(AddMember, TheTwentyFirstPickShowsTheLimitWarningAndPicksNothing)
{
    // The names run from "Person 0" to "Person 20": the first 20 fill the limit and the last one
    // is refused.
    for (uint64_t i = 0; i < 21; ++i) addPerson({100 + i, "Person " + std::to_string(i)});
    auto page = open(addChat({.title = "Team"}, {kMe}));
    for (int i = 0; i < 20; ++i) pick(*page, "Person " + std::to_string(i));
    EXPECT_EQ(page->selector()->selection().size(), 20u);
    EXPECT_FALSE(layer().hasItem(ctx()));
    pick(*page, "Person 20");
    EXPECT_EQ(page->selector()->selection().size(), 20u);
    ASSERT_TRUE(layer().hasItem(ctx()));
    QWidget* dialog = layer().items().back()->widget();
    ASSERT_NE(dialog, nullptr);
    auto* title = Tallik::Widgets::childOf<Tallik::Widgets::LinesLabel>(dialog, "warningTitle");
    auto* message = Tallik::Widgets::childOf<Tallik::Widgets::LinesLabel>(dialog, "warningMessage");
    ASSERT_TRUE(title && message);
    // The label may break its text over several lines, so they are joined before the comparison
    // and the test does not depend on the wrapping.
    EXPECT_EQ(title->shownLines().join(' '), "Limit exceeded");
    EXPECT_EQ(message->shownLines().join(' '), "You can select at last 20 contacts at once");
    // Unpicking is never limited.
    pick(*page, "Person 3");
    EXPECT_EQ(page->selector()->selection().size(), 19u);
}

TEST_F(AddMember, TheShareHistoryBoxStaysAndKeepsTheFocusAcrossToggles)
{
    auto group = addChat({.title = "Team"}, {kMe, 40});
    auto page = open(group);
    // The QPointers turn null if a toggle rebuilds the row or the box, which would lose the focus.
    // Comparing them with the page's current widgets also catches a replacement.
    QPointer<QWidget> row = page->shareHistoryRow();
    QPointer<Tallik::Widgets::CheckBox> box = page->shareHistoryBox();
    ASSERT_NE(box, nullptr);
    // A widget has the keyboard focus only in an active window, so the window must be active
    // before hasFocus can be checked.
    root()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(root()));
    box->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(box->hasFocus());
    // Space, a click on the box and a click on the label each toggle the one box in place.
    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_TRUE(page->shareHistory());
    ASSERT_TRUE(box);
    EXPECT_EQ(page->shareHistoryBox(), box.data());
    EXPECT_EQ(page->shareHistoryRow(), row.data());
    EXPECT_TRUE(box->value());
    EXPECT_TRUE(box->hasFocus());
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_FALSE(page->shareHistory());
    ASSERT_TRUE(box);
    EXPECT_FALSE(box->value());
    auto* label = row->findChild<QWidget*>("shareHistoryLabel");
    ASSERT_NE(label, nullptr);
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_TRUE(page->shareHistory());
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->value());
    EXPECT_TRUE(box->hasFocus());
    grabArea("chatpages_add_members_share_history_on");
    // Nobody is picked here: for a group chat, onNext closes the page even with an empty
    // selection.
    page->onNext();
    EXPECT_TRUE(page->isDisposed());
}
