// The Groups tab's "Suggestions" over the persona's contacts: a roster group's contact stands
// there unless the user already owns the group or is in it.
#include "Contacts/ContactsFixture.h"
#include "TKD/Zaz/ZazState.h"
#include "Tallik/Utils/NavigatorPage.h"
#include "Tallik/Groups/GroupCreatePage.h"
#include "Tallik/Groups/GroupInvitePage.h"
#include "Tallik/Groups/GroupManagePage.h"
#include "Tallik/Groups/GroupManageView.h"
#include "Tallik/Groups/GroupMembersView.h"
#include "TKD/Zaz/ZazContactsFilter.h"
#include "Tallik/Groups/GroupView.h"
#include "Tallik/Groups/GroupMembersPage.h"
#include "Tallik/Groups/GroupProfilePage.h"
#include "Tallik/Groups/GroupViewPage.h"
#include "Tallik/Groups/GroupsList.h"
#include "Tallik/Privacy/GroupPreviewPage.h"
#include "Tallik/ProfileCards/UserGeneratedContentController.h"
#include "Tallik/ProfileCards/UserGeneratedContentStore.h"
#include "Tallik/ProfileCards/UserGeneratedContentViewScreen.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <algorithm>

using Tallik::Groups::GroupsList;

namespace {

class GroupSuggestions : public Contacts::ContactsFixture {
protected:
    void SetUp() override
    {
        ContactsFixture::SetUp();
        // The book records of three groups, their user ids those of the groups (as the service
        // lists them): Crew owned by the user, Team the user is in, Open House neither.
        rows = {{.name = "Crew", .uid = 70, .group = 70},
                {.name = "Team", .uid = 71, .group = 71},
                {.name = "Open House", .uid = 72, .group = 72}};
        TKD_FAKE_ON(tkd_zaz_per_user, [this](void*) -> void* { return &m_user; });
        TKD_FAKE_ON(tkd_zaz_per_usersList, [this](void*) -> void* { return &m_users; });
        TKD_FAKE_ON(tkd_zaz_ul_setLink, [this](void*, const tkd_zaz_UsersListLink* l) { usersLink = *l; });
        TKD_FAKE_ON(tkd_zaz_user_groupsCount, [](void*) -> uint32_t { return 2; });
        TKD_FAKE_ON(tkd_zaz_user_groupId, [](void*, uint32_t i) -> uint64_t { return 70 + i; });
        TKD_FAKE_ON(tkd_zaz_ul_groupInfo,
                    [this](void*, uint64_t id) -> void* { return id >= 70 ? handleOf(rows.at(id - 70)) : nullptr; });
        TKD_FAKE_ON(tkd_zaz_ul_groupOwner,
                    [](void*, uint64_t id) -> uint64_t { return id == 70 ? ChatPages::kMe : 9; });
        // The persona is made again over these answers.
        auto& state = TKD::Zaz::ZazState::of(ctx());
        state.init(state.client()->handle());
    }
    static std::vector<uint64_t> ids(const std::vector<TKD::Zaz::ZazGroupInfo>& groups)
    {
        std::vector<uint64_t> out;
        for (const auto& g : groups) out.push_back(g.groupId);
        return out;
    }
    // Team (71), which the user is in.
    static TKD::Zaz::ZazGroupInfo team()
    {
        TKD::Zaz::ZazGroupInfo group;
        group.groupId = 71;
        group.info.userId = 1071;
        group.info.firstName = "Team";
        return group;
    }
    // The page of Team, whose member the user is.
    std::shared_ptr<Tallik::Groups::GroupViewPage> teamPageOfAMember()
    {
        TKD_FAKE_ON(tkd_zaz_user_isInGroup, [](void*, uint64_t id) -> int32_t { return id == 71; });
        return std::make_shared<Tallik::Groups::GroupViewPage>(ctx(), team());
    }
    // The group filters the views create hold inFilter members, the book rows over and over.
    void fakeGroupFilter(const uint32_t& inFilter)
    {
        TKD_FAKE_ON(tkd_zaz_cnl_createGroupFilter, [this](void*, uint64_t) -> void* { return &m_groupFilter; });
        TKD_FAKE_ON(tkd_zaz_cnf_size, [&inFilter, this](void* h) {
            return h == &m_groupFilter ? inFilter : static_cast<uint32_t>(shown().size());
        });
        TKD_FAKE_ON(tkd_zaz_cnf_contact, [this](void* h, uint32_t index) -> void* {
            if (h == &m_groupFilter) return handleOf(rows[index % rows.size()]);
            auto list = shown();
            return index < list.size() ? handleOf(*list[index]) : nullptr;
        });
    }
    // The members page of team() pushed and drawn, its group filter holding inFilter members.
    Tallik::Groups::GroupMembersView* openMembers(const uint32_t& inFilter)
    {
        fakeGroupFilter(inFilter);
        stack().pushPage(std::make_shared<Tallik::Groups::GroupMembersPage>(ctx(), team()));
        settle();
        clock().advance(1);
        settle();
        return dynamic_cast<Tallik::Groups::GroupMembersView*>(area().page()->findChild<QWidget*>("groupMembersView"));
    }
    // The member rows on show: those that a drawing dropped are gone first.
    static QList<QWidget*> memberRows(QWidget* view)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return view->findChildren<QWidget*>("groupMemberRow");
    }
    int m_user = 0, m_users = 0;
    tkd_zaz_UsersListLink usersLink{};
    int m_groupFilter = 0;
};

} // namespace

TEST_F(GroupSuggestions, AGroupTheUserOwnsOrIsInIsListedOnceAndOnlyOthersAreSuggested)
{
    GroupsList list(ctx(), {});
    onWhite(list);
    list.resize(340, 640);
    list.show();
    list._findGroups(QString());
    settle();
    EXPECT_EQ(ids(list.sections().owned), (std::vector<uint64_t>{70}));
    EXPECT_EQ(ids(list.sections().member), (std::vector<uint64_t>{71}));
    EXPECT_EQ(ids(list.sections().suggestions), (std::vector<uint64_t>{72})) << "Crew and Team are listed already";
    QCoreApplication::processEvents();
    std::vector<QString> names;
    for (auto* l : list.findChildren<QLabel*>("groupTileName")) names.push_back(l->text());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<QString>{"Crew", "Open House", "Team"}));
}

TEST_F(GroupSuggestions, TheSuggestionsFilterTakesTheDefaultSourceInModeThree)
{
    GroupsList list(ctx(), {});
    const TKDFake::Call* made = fake().last("tkd_zaz_cnl_createFilter");
    ASSERT_NE(made, nullptr);
    // The default source keeps the directory's suggestions, which the regulars' source leaves out.
    EXPECT_EQ(made->args.at(1), "0");
    const TKDFake::Call* init = fake().last("tkd_zaz_cnf_init");
    ASSERT_NE(init, nullptr);
    EXPECT_EQ(init->args.at(1), "3");
}

TEST_F(GroupSuggestions, TheMembersViewRedrawsItsSectionsWhenAnyUserChangesSoItsInviteRowsNameTheirUsers)
{
    ASSERT_TRUE(usersLink.onUserChanged) << "the persona's users list is linked";
    TKD::Zaz::ZazGroupInfo group;
    group.groupId = 71;
    group.info.userId = 1071;
    group.info.firstName = "Team";
    stack().pushPage(std::make_shared<Tallik::Groups::GroupMembersPage>(ctx(), group));
    settle();
    clock().advance(1); // the first drawing's own follow-ups
    QPointer<Tallik::Groups::GroupMembersView> view =
        dynamic_cast<Tallik::Groups::GroupMembersView*>(area().page()->findChild<QWidget*>("groupMembersView"));
    ASSERT_TRUE(view);
    int pageRedraws = 0;
    auto listener = stack().createListener([&] { ++pageRedraws; });
    const int before = view->redraws();
    int someone = 0; // a user other than the persona's own, whose name has just arrived
    auto* user = reinterpret_cast<tkd_zaz_user*>(&someone);
    usersLink.onUserChanged(usersLink.refId, user);
    clock().advance(1);
    ASSERT_TRUE(view) << "the view stays";
    const int once = view->redraws() - before;
    EXPECT_EQ(once, 1) << "a change of any user redraws the sections";
    usersLink.onUserChanged(usersLink.refId, user);
    usersLink.onUserChanged(usersLink.refId, user);
    EXPECT_EQ(view->redraws() - before, once) << "not while the changes come";
    clock().advance(1);
    EXPECT_EQ(view->redraws() - before, once + 1) << "one redraw for the changes of one turn";
    EXPECT_EQ(pageRedraws, 0) << "the page itself is not drawn anew";
    stack().delListener(listener);
}

// A change of a user that changes nothing the members page shows leaves its rows as they are, so a
// click under way on a member lands; a change of the members draws the sections anew.
TEST_F(GroupSuggestions, TheMembersViewKeepsItsRowsWhenAUserChangeChangesNothingItShows)
{
    ASSERT_TRUE(usersLink.onUserChanged);
    uint32_t inFilter = 2;
    QPointer<Tallik::Groups::GroupMembersView> view = openMembers(inFilter);
    ASSERT_TRUE(view);
    const QList<QWidget*> members = memberRows(view);
    ASSERT_EQ(members.size(), 2);
    QPointer<QWidget> first = members.front();
    const size_t pages = stack().pages().size();
    QTest::mousePress(first, Qt::LeftButton, {}, first->rect().center());
    int someone = 0;
    usersLink.onUserChanged(usersLink.refId, reinterpret_cast<tkd_zaz_user*>(&someone));
    clock().advance(1);
    settle();
    ASSERT_TRUE(view);
    EXPECT_EQ(memberRows(view), members);
    ASSERT_TRUE(first) << "the row under the press stays";
    QTest::mouseRelease(first, Qt::LeftButton, {}, first->rect().center());
    settle();
    EXPECT_EQ(stack().pages().size(), pages + 1) << "the click opened the member";
    stack().popPage();
    settle();
    ASSERT_TRUE(view = dynamic_cast<Tallik::Groups::GroupMembersView*>(
                    area().page()->findChild<QWidget*>("groupMembersView")));
    inFilter = 3;
    usersLink.onUserChanged(usersLink.refId, reinterpret_cast<tkd_zaz_user*>(&someone));
    clock().advance(1);
    settle();
    EXPECT_EQ(memberRows(view).size(), 3);
    grabArea("groups_members_rows_kept");
}

// A change that does change the sections (another member joins) keeps the rows that show the same:
// a press under way on one of them still opens its member.
TEST_F(GroupSuggestions, TheMembersViewKeepsItsUnchangedRowsWhenTheMembersChange)
{
    ASSERT_TRUE(usersLink.onUserChanged);
    uint32_t inFilter = 2;
    QPointer<Tallik::Groups::GroupMembersView> view = openMembers(inFilter);
    ASSERT_TRUE(view);
    const QList<QWidget*> members = memberRows(view);
    ASSERT_EQ(members.size(), 2);
    QPointer<QWidget> first = members.front(), second = members.back();
    const size_t pages = stack().pages().size();
    const int before = view->redraws();
    QTest::mousePress(first, Qt::LeftButton, {}, first->rect().center());
    inFilter = 3;
    int someone = 0;
    usersLink.onUserChanged(usersLink.refId, reinterpret_cast<tkd_zaz_user*>(&someone));
    clock().advance(1);
    settle();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->redraws() - before, 1);
    const QList<QWidget*> now = memberRows(view);
    ASSERT_EQ(now.size(), 3) << "the new member has its row";
    ASSERT_TRUE(first) << "the row under the press stays";
    ASSERT_TRUE(second);
    EXPECT_EQ(now.at(0), first.data());
    EXPECT_EQ(now.at(1), second.data());
    EXPECT_TRUE(first->isVisibleTo(view));
    QTest::mouseRelease(first, Qt::LeftButton, {}, first->rect().center());
    settle();
    EXPECT_EQ(stack().pages().size(), pages + 1) << "the click opened the member";
}

// Typing in the members search narrows the sections under a field that stays, with its focus
// and its text, whatever the search finds.
TEST_F(GroupSuggestions, TheMembersSearchFieldKeepsItsFocusWhileTheUserTypes)
{
    int groupFilter = 0;
    TKD_FAKE_ON(tkd_zaz_cnl_createGroupFilter, [&](void*, uint64_t) -> void* { return &groupFilter; });
    stack().pushPage(std::make_shared<Tallik::Groups::GroupMembersPage>(ctx(), team()));
    settle();
    clock().advance(1);
    QPointer<Tallik::Groups::GroupMembersView> view =
        dynamic_cast<Tallik::Groups::GroupMembersView*>(area().page()->findChild<QWidget*>("groupMembersView"));
    ASSERT_TRUE(view);
    QPointer<QLineEdit> field = view->findChild<QLineEdit*>();
    ASSERT_TRUE(field);
    root()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(root()));
    field->setFocus(Qt::MouseFocusReason);
    int pageRedraws = 0;
    auto listener = stack().createListener([&] { ++pageRedraws; });
    const int before = view->redraws();
    QTest::keyClicks(field, "An");
    clock().advance(1);
    settle();
    ASSERT_TRUE(view);
    ASSERT_TRUE(field) << "the field stays";
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(field->text(), "An");
    EXPECT_EQ(view->search(), "An");
    EXPECT_EQ(view->redraws() - before, 1) << "the sections follow the text once a turn";
    const TKDFake::Call* set = fake().last("tkd_zaz_cnf_setFilter");
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->args.at(2), "\"An\"");
    QTest::keyClick(field, 'e');
    clock().advance(1);
    ASSERT_TRUE(field);
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(field->text(), "Ane");
    EXPECT_EQ(pageRedraws, 0) << "the page itself is not drawn anew";
    grabArea("group_members_search");
    stack().delListener(listener);
}

TEST_F(GroupSuggestions, AMembersGroupPageOpensItsCardsScreensInANavigatorOnItsOwnStack)
{
    useTestApi();
    auto page = teamPageOfAMember();
    ASSERT_NE(page->cards(), nullptr) << "a member's page pulls the group's cards";
    stack().pushPage(page);
    http().sent.back()->answer(200, twelveLinksCard("team.test"));
    settle();
    QWidget* more = nullptr;
    for (auto* w : area().page()->findChildren<QWidget*>("ugcExpand"))
        if (w->isVisibleTo(area().page())) more = w;
    ASSERT_TRUE(more) << "the links card offers more";
    QTest::mouseClick(more, Qt::LeftButton, {}, more->rect().center());
    settle();
    auto* navigatorPage = dynamic_cast<Tallik::Utils::NavigatorPage*>(stack().currentPage().get());
    ASSERT_TRUE(navigatorPage) << "a navigator page is pushed on the group page's stack";
    auto nested = navigatorPage->navigatorState().lock();
    ASSERT_TRUE(nested);
    EXPECT_TRUE(dynamic_cast<Tallik::ProfileCards::UserGeneratedContentViewScreen*>(nested->currentPage().get()))
        << "the card's screen opens in it";
}

// Content cards that arrive after the group page was drawn take their place in it: the page stays,
// and a press on "Group chat" held while they arrive still opens the chat.
TEST_F(GroupSuggestions, CardsThatArriveTakeTheirPlaceInTheGroupPageAndAPressOnItOutlastsThem)
{
    useTestApi();
    TKD_FAKE_ON(tkd_zaz_user_isInGroup, [](void*, uint64_t id) -> int32_t { return id == 71; });
    auto group = team();
    group.chatId = "0000000000000471";
    stack().pushPage(std::make_shared<Tallik::Groups::GroupViewPage>(ctx(), group));
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QPointer<QWidget> card = area().page()->findChild<QWidget*>("groupViewCard");
    QPointer<QWidget> chat = area().page()->findChild<QWidget*>("groupAction.Group chat");
    ASSERT_TRUE(card && chat);
    EXPECT_FALSE(area().page()->findChild<QWidget*>("ugcLayout")) << "no cards yet";
    QPointer<QWidget> place = area().page()->findChild<QWidget*>("groupViewCards");
    EXPECT_FALSE(place && place->isVisibleTo(area().page())) << "an empty place takes no room";
    const QPoint middle = chat->rect().center();
    QTest::mousePress(chat, Qt::LeftButton, {}, middle);
    http().sent.back()->answer(200, twelveLinksCard("team.test"));
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(card) << "the page as drawn";
    ASSERT_TRUE(chat) << "the held button";
    EXPECT_TRUE(area().page()->findChild<QWidget*>("ugcLayout")) << "the cards arrived";
    EXPECT_TRUE(place && place->isVisibleTo(area().page()));
    grab(area(), "group-page-cards-in-place");
    QTest::mouseRelease(chat, Qt::LeftButton, {}, middle);
    settle();
    EXPECT_NE(fake().last("tkd_zaz_chl_chatWithId"), nullptr) << "the held button looked the group's chat up";
}

// Cards that change while they are on show stay in the layout drawn: the layout follows its
// controller itself, so a card's state in it is not lost to the page.
TEST_F(GroupSuggestions, ChangedCardsOfAGroupPageKeepTheirLayout)
{
    useTestApi();
    Tallik::ProfileCards::UserGeneratedContentStore::of(ctx()).now = [this] { return clock().now(); };
    auto page = teamPageOfAMember();
    stack().pushPage(page);
    http().sent.back()->answer(200, twelveLinksCard("team.test"));
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QPointer<QWidget> card = area().page()->findChild<QWidget*>("groupViewCard");
    QPointer<QWidget> layout = area().page()->findChild<QWidget*>("ugcLayout");
    ASSERT_TRUE(card && layout);
    const auto before = page->cards()->contents();
    QPointer<QWidget> oldCard = shownCardExpand();
    ASSERT_TRUE(oldCard);
    clock().advance(Tallik::ProfileCards::UserGeneratedContentStore::kAliveMs); // past the cached cards
    const size_t sent = http().sent.size();
    page->cards()->pullContents();
    settle();
    ASSERT_EQ(http().sent.size(), sent + 1) << "the cards asked again";
    http().sent.back()->answer(200, twelveLinksCard("other.test"));
    settle();
    ASSERT_NE(page->cards()->contents(), before) << "other cards";
    page->update();
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(card) << "the page as drawn";
    ASSERT_TRUE(layout) << "the layout drawn";
    EXPECT_EQ(area().page()->findChild<QWidget*>("ugcLayout"), layout.data());
    EXPECT_TRUE(layout->isVisibleTo(area().page()));
    EXPECT_FALSE(oldCard) << "the layout shows the new card in place of the old";
    EXPECT_NE(shownCardExpand(), nullptr);
    grab(area(), "group-page-cards-changed-in-place");
}

// A change of the persona's user that leaves membership and ownership as they were leaves the
// group page as drawn, so a press on it still taps; one that ends the membership redraws it.
TEST_F(GroupSuggestions, AChangeOfThePersonasUserKeepsTheGroupPageUnlessItsRolesChange)
{
    ASSERT_TRUE(usersLink.onUserChanged);
    TKD_FAKE_ON(tkd_zaz_user_isInGroup, [](void*, uint64_t id) -> int32_t { return id == 71; });
    auto group = team();
    group.chatId = "0000000000000471";
    auto page = std::make_shared<Tallik::Groups::GroupViewPage>(ctx(), group);
    stack().pushPage(page);
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QPointer<QWidget> card = area().page()->findChild<QWidget*>("groupViewCard");
    QPointer<QWidget> chat = area().page()->findChild<QWidget*>("groupAction.Group chat");
    ASSERT_TRUE(card && chat) << "a member's page with its chat button";
    const QPoint middle = chat->rect().center();
    QTest::mousePress(chat, Qt::LeftButton, {}, middle);
    usersLink.onUserChanged(usersLink.refId, reinterpret_cast<tkd_zaz_user*>(&m_user));
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(card) << "the page as drawn";
    ASSERT_TRUE(chat);
    grab(area(), "group-page-kept-through-user-change");
    QTest::mouseRelease(chat, Qt::LeftButton, {}, middle);
    settle();
    const TKDFake::Call* lookup = fake().last("tkd_zaz_chl_chatWithId");
    ASSERT_NE(lookup, nullptr) << "the held button looked the group's chat up";
    TKD_FAKE_ON(tkd_zaz_user_isInGroup, [](void*, uint64_t) -> int32_t { return 0; });
    usersLink.onUserChanged(usersLink.refId, reinterpret_cast<tkd_zaz_user*>(&m_user));
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(card) << "drawn again";
    EXPECT_FALSE(page->isMember());
    EXPECT_EQ(area().page()->findChild<QWidget*>("groupViewMembers"), nullptr) << "no members link for others";
}

// In the access-control preview a fresh record of the group from the roster is shaped for each
// category as the first was: the public still sees no description, picture or social media, the
// contacts see the new ones.
TEST_F(GroupSuggestions, AFreshRecordInTheGroupPreviewKeepsHiddenWhatACategoryMayNotSee)
{
    ASSERT_TRUE(usersLink.onGroupInfoChanged);
    rows[1].bio = "Our team";
    rows[1].socials = {{"twitter", "team"}};
    TKL::AccessControl::AccessControlSummary summary;
    summary.bioAndIm = "contacts";
    auto preview = std::make_shared<Tallik::Privacy::GroupPreviewPage>(ctx(), summary, 71, "auto");
    stack().pushPage(preview);
    settle();
    const auto record = [&](int category) {
        auto* page = dynamic_cast<Tallik::Groups::GroupViewPage*>(preview->pages().at(size_t(category)).get());
        return page && page->group() ? page->group()->info : TKD::Zaz::ZazContactInfo{};
    };
    ASSERT_EQ(record(0).bio, "Our team");
    ASSERT_TRUE(record(2).bio.isEmpty());
    rows[1].bio = "Our new team";
    usersLink.onGroupInfoChanged(usersLink.refId, 71);
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(record(0).bio, "Our new team") << "the contacts follow the roster";
    EXPECT_FALSE(record(0).socialIds.empty());
    for (int category : {1, 2}) {
        EXPECT_TRUE(record(category).bio.isEmpty()) << category;
        EXPECT_TRUE(record(category).socialIds.empty()) << category;
        EXPECT_TRUE(record(category).avatarUrl.isEmpty()) << category;
    }
    const int shown = Tallik::Privacy::ACLPreviewPage::shownIndex();
    bool bioShown = false;
    for (auto* l : area().page()->findChildren<QLabel*>("groupViewBio"))
        if (l->isVisibleTo(area().page()) && l->text() == "Our new team") bioShown = true;
    EXPECT_EQ(bioShown, shown == 0) << "the shown category " << shown;
    grab(area(), "group-preview-fresh-record");
}

// The group page is drawn anew for a fresh record of its group only when what it shows changed: a
// press on the join button outlasts an unchanged record, and its tap asks to join; a new name
// draws it anew.
TEST_F(GroupSuggestions, AnUnchangedRecordKeepsTheGroupPageAndAPressOnIt)
{
    ASSERT_TRUE(usersLink.onGroupInfoChanged);
    TKD_FAKE_ON(tkd_zaz_user_isInGroup, [](void*, uint64_t) -> int32_t { return 0; });
    auto record = Tallik::Groups::GroupPage::freshRecord(ctx(), team());
    ASSERT_TRUE(record);
    auto page = std::make_shared<Tallik::Groups::GroupViewPage>(ctx(), record);
    stack().pushPage(page);
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QPointer<QWidget> card = area().page()->findChild<QWidget*>("groupViewCard");
    QPointer<QWidget> join = area().page()->findChild<QWidget*>("groupAction.Join group");
    ASSERT_TRUE(card && join) << "a non-member's page with its join button";
    const QPoint middle = join->rect().center();
    QTest::mousePress(join, Qt::LeftButton, {}, middle);
    usersLink.onGroupInfoChanged(usersLink.refId, 71);
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(card && join) << "the page was drawn anew for what it shows already";
    const int asked = Tallik::Widgets::TallikProgressDialog::shows(ctx());
    QTest::mouseRelease(join, Qt::LeftButton, {}, middle);
    settle();
    EXPECT_EQ(Tallik::Widgets::TallikProgressDialog::shows(ctx()), asked + 1) << "the held button asked to join";
    grab(area(), "group-page-kept-through-record");

    rows[1].name = "Team Blue";
    usersLink.onGroupInfoChanged(usersLink.refId, 71);
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(card) << "a new name draws the page anew";
    auto* name = area().page()->findChild<QLabel*>("groupViewName");
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), "Team Blue");
}

// A card's expanded list stays expanded when the group page is updated with the same cards: the
// page keeps its cards as drawn, and a press held on them across the update still taps.
TEST_F(GroupSuggestions, AnExpandedProfileCardStaysExpandedWhenTheGroupPageRebuilds)
{
    useTestApi();
    auto page = teamPageOfAMember();
    stack().pushPage(page);
    expectAnExpandedCardOutlives("team.test", [&page] { page->update(); }, nullptr, Cards::kept);
    if (HasFatalFailure()) return;
    grab(area(), "group-page-profile-card-expanded");
}

// A card's expanded list stays expanded when the group's profile editor is built again (here for
// the group's profile arriving): the page keeps its cards' layout state across its rebuilds.
TEST_F(GroupSuggestions, AnExpandedProfileCardStaysExpandedWhenTheGroupProfilePageRebuilds)
{
    useTestApi();
    TKD::Zaz::ZazGroupInfo group;
    group.groupId = 71;
    group.info.userId = 1071;
    group.info.firstName = "Team";
    auto page = Tallik::Groups::GroupProfilePage::open(ctx(), group);
    stack().pushPage(page);
    settle();
    auto sentTo = [this](bool toCards) -> RestSupport::FakeTransport::Sent* {
        for (auto& s : http().sent)
            if (s->request.url.contains("1071") &&
                s->request.url.contains("external_configurations/user_generated_content") == toCards)
                return s.get();
        return nullptr;
    };
    auto* cards = sentTo(true);
    auto* profile = sentTo(false);
    ASSERT_TRUE(cards) << "the editor pulls the group's cards";
    ASSERT_TRUE(profile && profile != cards) << "the page loads the group's profile";
    // The group's profile arriving rebuilds the page.
    expectAnExpandedCardOutlives(
        "team.test",
        [profile] {
            profile->answer(200, R"({"retcode":0,"subscription":{"id":"1071","avatar":{},)"
                                 R"("customizations":{"deny_search_by_name":"off"}}})");
        },
        cards);
    if (HasFatalFailure()) return;
    for (auto* scroll : area().page()->findChildren<QScrollArea*>())
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    grab(area(), "group-profile-card-expanded");
}

// The management and members views show the users list's record of their group once it has the
// group's contact info; a record without it leaves the page's own.
TEST_F(GroupSuggestions, TheManageAndMembersViewsTakeTheFreshRecordOfTheirGroup)
{
    for (const uint64_t id : {71, 69}) {
        TKD::Zaz::ZazGroupInfo stale;
        stale.groupId = id;
        stale.info.userId = 1000 + id;
        stale.info.firstName = "Old name";
        auto manage = std::make_shared<Tallik::Groups::GroupManagePage>(ctx(), stale);
        std::unique_ptr<QWidget> view(manage->createWidget(stack(), nullptr));
        auto* name = view->findChild<QLabel*>("groupManageName");
        ASSERT_TRUE(name);
        EXPECT_EQ(name->text(), id == 71 ? "Team" : "Old name") << id;
        manage->onPageDispose();
        auto members = std::make_shared<Tallik::Groups::GroupMembersPage>(ctx(), stale);
        std::unique_ptr<QWidget> list(members->createWidget(stack(), nullptr));
        ASSERT_TRUE(members->group());
        EXPECT_EQ(members->group()->info.displayName(), id == 71 ? "Team" : "Old name") << id;
    }
}

// A fresh record of the group from the users list while the members or the manage page shows: the
// members page keeps its search field with its focus and text, the manage page its numbers panel
// and the name's selection, and the manage page's name follows the record; a change of the
// persona's user keeps the manage page too.
TEST_F(GroupSuggestions, AFreshRecordOfTheGroupKeepsTheMembersAndManagePages)
{
    uint32_t inFilter = 3;
    fakeGroupFilter(inFilter);
    ASSERT_TRUE(usersLink.onGroupInfoChanged && usersLink.onUserChanged);
    stack().pushPage(std::make_shared<Tallik::Groups::GroupMembersPage>(ctx(), team()));
    settle();
    clock().advance(1);
    QPointer<Tallik::Groups::GroupMembersView> members =
        dynamic_cast<Tallik::Groups::GroupMembersView*>(area().page()->findChild<QWidget*>("groupMembersView"));
    ASSERT_TRUE(members);
    QPointer<QLineEdit> field = members->findChild<QLineEdit*>();
    ASSERT_TRUE(field);
    root()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(root()));
    field->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(field, "Te");
    clock().advance(1);
    settle();
    usersLink.onGroupInfoChanged(usersLink.refId, 71);
    clock().advance(1);
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(members && field) << "a fresh record made the members page anew";
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(field->text(), "Te");
    EXPECT_EQ(members->search(), "Te");

    stack().popPage();
    settle();
    stack().pushPage(std::make_shared<Tallik::Groups::GroupManagePage>(ctx(), team()));
    settle();
    clock().advance(1);
    settle();
    QPointer<Tallik::Groups::GroupManageView> manage;
    for (QWidget* w : area().findChildren<QWidget*>())
        if (auto* v = dynamic_cast<Tallik::Groups::GroupManageView*>(w)) manage = v;
    ASSERT_TRUE(manage);
    QPointer<QWidget> numbers = manage->findChild<QWidget*>("manageNumbers");
    QPointer<QLabel> name = manage->findChild<QLabel*>("groupManageName");
    ASSERT_TRUE(numbers && name);
    EXPECT_EQ(name->text(), "Team");
    name->setSelection(0, 2);
    usersLink.onUserChanged(usersLink.refId, reinterpret_cast<tkd_zaz_user*>(&m_user));
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(manage && numbers && name) << "a change of the persona's user made the manage page anew";
    rows[1].name = "Team Blue";
    usersLink.onGroupInfoChanged(usersLink.refId, 71);
    clock().advance(1);
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(manage && numbers && name) << "a fresh record made the manage page anew";
    EXPECT_EQ(name->text(), "Team Blue");
    EXPECT_EQ(manage->group()->info.displayName(), "Team Blue");
    EXPECT_EQ(manage->findChild<QLabel*>("groupManageMembers")->text(), "3 members");
    grabArea("group_manage_fresh_record");
}

// A member's group page counts the members filter's contacts; with the filter still empty it shows
// neither the members link nor its row, whatever the roster counts.
TEST_F(GroupSuggestions, AGroupPagesMembersLinkCountsTheMembersFilter)
{
    TKD_FAKE_ON(tkd_zaz_user_isInGroup, [](void*, uint64_t id) -> int32_t { return id == 71; });
    TKD_FAKE_ON(tkd_zaz_ul_groupMembersCount, [](void*, uint64_t) -> uint32_t { return 3; });
    int groupFilter = 0;
    uint32_t inFilter = 0;
    TKD_FAKE_ON(tkd_zaz_cnl_createGroupFilter, [&](void*, uint64_t) -> void* { return &groupFilter; });
    TKD_FAKE_ON(tkd_zaz_cnf_size,
                [&, this](void* h) { return h == &groupFilter ? inFilter : static_cast<uint32_t>(shown().size()); });
    TKD::Zaz::ZazGroupInfo group;
    group.groupId = 71;
    group.info.userId = 1071;
    group.info.firstName = "Team";
    struct Case {
        uint32_t contacts;
        const char* link; // nullptr: none
    } cases[] = {{0, nullptr}, {1, "1 member"}, {2, "2 members"}};
    for (const Case& c : cases) {
        inFilter = c.contacts;
        Tallik::Groups::GroupView view(
            ctx(), [](std::shared_ptr<Tallik::Utils::ViewPage>) {}, group);
        auto* link = view.findChild<QWidget*>("groupViewMembers");
        EXPECT_EQ(link != nullptr, c.link != nullptr) << c.contacts;
        EXPECT_EQ(view.findChild<QWidget*>("groupViewMemberTiles") != nullptr, c.link != nullptr) << c.contacts;
        if (link && c.link) {
            auto* label = link->findChild<QLabel*>();
            ASSERT_TRUE(label);
            EXPECT_EQ(label->text(), c.link);
        }
    }
}

// The management view holds the group's members filter while it lives: any change the filter
// reports redraws the view itself (its count follows) and leaves the page as drawn; the filter
// goes with the view.
TEST_F(GroupSuggestions, TheManageViewRedrawsItselfOnEachChangeOfItsMembersFilter)
{
    int groupFilter = 0;
    uint32_t inFilter = 1;
    TKD_FAKE_ON(tkd_zaz_cnl_createGroupFilter, [&](void*, uint64_t) -> void* { return &groupFilter; });
    TKD_FAKE_ON(tkd_zaz_cnf_size,
                [&, this](void* h) { return h == &groupFilter ? inFilter : static_cast<uint32_t>(shown().size()); });
    const TKD::Zaz::ZazGroupInfo group = team();
    auto page = std::make_shared<Tallik::Groups::GroupManagePage>(ctx(), group);
    stack().pushPage(page);
    settle();
    clock().advance(1);
    Tallik::Groups::GroupManageView* view = nullptr;
    for (QWidget* w : area().findChildren<QWidget*>())
        if (auto* v = dynamic_cast<Tallik::Groups::GroupManageView*>(w)) view = v;
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->members(), nullptr);
    const auto count = [&] {
        auto* label = view->findChild<QLabel*>("groupManageMembers");
        return label ? label->text() : QString();
    };
    EXPECT_EQ(count(), "1 member");
    int redraws = 0;
    auto listener = stack().createListener([&] { ++redraws; });
    const size_t destroyed = fake().count("tkd_zaz_cnf_destroy");
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"a member changed", [&] { view->members()->onContactChanged(nullptr); }},
        {"a member added", [&] { view->members()->onContactAdded(nullptr); }},
        {"the list updated", [&] { view->members()->onListUpdated(); }},
    };
    for (const auto& [what, change] : changes) {
        ++inFilter;
        change();
        clock().advance(1);
        QCoreApplication::processEvents();
        EXPECT_EQ(count(), QString::number(inFilter) + " members") << what;
    }
    EXPECT_EQ(redraws, 0) << "the page stays as drawn";
    EXPECT_EQ(fake().count("tkd_zaz_cnf_destroy"), destroyed) << "the view keeps its filter";
    stack().delListener(listener);
    stack().popPage();
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_GT(fake().count("tkd_zaz_cnf_destroy"), destroyed);
}

// The members view narrows its members filter (mode 1) to the search text it is given, keeps the
// filter while it lives and destroys it when it goes.
TEST_F(GroupSuggestions, TheMembersViewHoldsItsFilterNarrowedToTheSearchText)
{
    int groupFilter = 0;
    TKD_FAKE_ON(tkd_zaz_cnl_createGroupFilter, [&](void*, uint64_t) -> void* { return &groupFilter; });
    const TKD::Zaz::ZazGroupInfo group = team();
    const size_t destroyed = fake().count("tkd_zaz_cnf_destroy");
    QString told;
    {
        Tallik::Groups::GroupMembersView view(
            ctx(), [](std::shared_ptr<Tallik::Utils::ViewPage>) {}, group, "Ann",
            [&](const QString& text) { told = text; });
        ASSERT_TRUE(view.group());
        const TKDFake::Call* set = fake().last("tkd_zaz_cnf_setFilter");
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->args.at(1), "1");
        EXPECT_EQ(set->args.at(2), "\"Ann\"");
        EXPECT_EQ(fake().count("tkd_zaz_cnf_destroy"), destroyed);
        auto* field = view.findChild<QLineEdit*>();
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->text(), "Ann");
        QTest::keyClicks(field, "e");
        EXPECT_EQ(told, "Anne");
    }
    EXPECT_EQ(fake().count("tkd_zaz_cnf_destroy"), destroyed + 1);
}

// A change of the members brings the management view up to date in place: the numbers panel, the
// chips' scroll position and a selection in the group's name stay as they were.
TEST_F(GroupSuggestions, TheManageViewKeepsItsNumbersPanelChipsScrollAndSelectionWhenTheMembersChange)
{
    uint32_t inFilter = 24;
    fakeGroupFilter(inFilter);
    stack().pushPage(std::make_shared<Tallik::Groups::GroupManagePage>(ctx(), team()));
    settle();
    clock().advance(1);
    settle();
    Tallik::Groups::GroupManageView* view = nullptr;
    for (QWidget* w : area().findChildren<QWidget*>())
        if (auto* v = dynamic_cast<Tallik::Groups::GroupManageView*>(w)) view = v;
    ASSERT_NE(view, nullptr);
    QPointer<QWidget> numbers = view->findChild<QWidget*>("manageNumbers");
    QPointer<QScrollArea> chips = view->findChild<QScrollArea*>("groupManageChips");
    QPointer<QLabel> name = view->findChild<QLabel*>("groupManageName");
    ASSERT_TRUE(numbers && chips && name);
    ASSERT_GT(chips->verticalScrollBar()->maximum(), 0) << "the chips scroll";
    chips->verticalScrollBar()->setValue(chips->verticalScrollBar()->maximum());
    const int offset = chips->verticalScrollBar()->value();
    name->setSelection(0, 2);
    const int redraws = view->redraws();
    ++inFilter;
    view->members()->onListUpdated();
    clock().advance(1);
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(view->redraws(), redraws + 1);
    ASSERT_TRUE(numbers) << "the numbers panel stays";
    ASSERT_TRUE(chips && name);
    EXPECT_EQ(view->findChild<QLabel*>("groupManageMembers")->text(), "25 members");
    EXPECT_EQ(chips->findChildren<QWidget*>("groupManageChip").size(), 25);
    EXPECT_EQ(chips->verticalScrollBar()->value(), offset);
    EXPECT_EQ(name->selectedText(), "Te");
    grabArea("group_manage_members_changed");
}

// A member's page keeps its row of member tiles where the user scrolled it when the page redraws.
TEST_F(GroupSuggestions, TheMembersRowKeepsItsSidewaysOffsetWhenTheGroupPageRedraws)
{
    for (int i = 0; i < 8; ++i) rows.push_back({.name = "Member " + std::to_string(i), .uid = uint64_t(100 + i)});
    int groupFilter = 0; // lists the fixture's contacts
    TKD_FAKE_ON(tkd_zaz_cnl_createGroupFilter, [&](void*, uint64_t) -> void* { return &groupFilter; });
    auto page = teamPageOfAMember();
    stack().pushPage(page);
    settle();
    const auto row = [this]() -> QScrollBar* {
        auto* tiles = area().page()->findChild<QScrollArea*>("groupViewMemberTiles");
        return tiles ? tiles->horizontalScrollBar() : nullptr;
    };
    ASSERT_TRUE(row());
    ASSERT_GT(row()->maximum(), 100) << "eleven tiles are wider than the column";
    row()->setValue(100);
    // The user's requests reloaded unchanged, or an update that changes nothing shown, leave the
    // page as drawn; a new name draws it anew.
    const struct {
        std::function<void()> redraw;
        bool anew;
    } redraws[] = {
        {[&] { page->onMyPendingRequestsLoaded(); }, false},
        {[&] { page->update(); }, false},
        {[&] {
             rows[1].name = "Team Blue";
             usersLink.onGroupInfoChanged(usersLink.refId, 71);
         },
         true},
    };
    for (const auto& r : redraws) {
        QPointer<QScrollArea> before = area().page()->findChild<QScrollArea*>("groupViewMemberTiles");
        r.redraw();
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        settle();
        EXPECT_EQ(before.isNull(), r.anew) << (r.anew ? "the page was drawn anew" : "the page as drawn");
        ASSERT_TRUE(row());
        EXPECT_EQ(row()->value(), 100);
    }
    grab(area(), "group-page-members-row-scrolled");
    // A page opened afresh starts its row at the start.
    stack().popPage();
    settle();
    stack().pushPage(teamPageOfAMember());
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(row());
    EXPECT_EQ(row()->value(), 0);
}

// The invite, create and profile pages are forms that show nothing of the group's fresh record or
// of the persona's user: a change of either leaves the form as it is, with the text typed into
// its field, its focus and its cursor.
TEST_F(GroupSuggestions, TheGroupFormsKeepTheirFieldsThroughAFreshRecordAndAChangeOfThePersonasUser)
{
    ASSERT_TRUE(usersLink.onGroupInfoChanged && usersLink.onUserChanged);
    struct Case {
        const char* name;
        std::function<std::shared_ptr<Tallik::Utils::ViewPage>()> page;
        const char* field; // the field typed into
    } cases[] = {
        {"invite", [this] { return std::make_shared<Tallik::Groups::GroupInvitePage>(ctx(), team()); }, "pickerSearch"},
        {"create", [this] { return std::make_shared<Tallik::Groups::GroupCreatePage>(ctx()); }, "nameField"},
        {"profile", [this] { return std::make_shared<Tallik::Groups::GroupProfilePage>(ctx(), team()); }, "nameField"},
    };
    root()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(root()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stack().pushPage(c.page());
        settle();
        clock().advance(1);
        settle();
        // The field itself, or the line edit of the search input of that name.
        QWidget* holder = area().page()->findChild<QWidget*>(c.field);
        QPointer<QLineEdit> field = qobject_cast<QLineEdit*>(holder);
        if (!field && holder) field = holder->findChild<QLineEdit*>();
        ASSERT_TRUE(field);
        field->setFocus(Qt::MouseFocusReason);
        field->clear();
        QTest::keyClicks(field, "Bob");
        field->setCursorPosition(1);
        usersLink.onGroupInfoChanged(usersLink.refId, 71);
        usersLink.onUserChanged(usersLink.refId, reinterpret_cast<tkd_zaz_user*>(&m_user));
        clock().advance(1);
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(field) << "the form was made anew";
        if (field) {
            EXPECT_EQ(field->text(), "Bob");
            EXPECT_TRUE(field->hasFocus());
            EXPECT_EQ(field->cursorPosition(), 1);
            grab(area(), QString("group-form-kept-") + c.name);
        }
        stack().popPage();
        settle();
    }
}
