/*
 * Checks the group screens, from static helpers that sort and word things up to whole pages inside
 * a live tab. Page tests use a view controller of their own or the GroupsViewController instance
 * whose pages the tab shows. They answer requests held by a fake transport, advance a fake clock,
 * run Qt's events and look widgets up by object name or label text. Several tests ask whether a
 * widget was updated in place or made anew. A QPointer answers that, but only once the deferred
 * deletes have run, so those tests flush them before they look.
 */
#include "GroupsFixture.h"
#include "TestSupport/TestPaths.h"

#include "Tallik/Groups/GroupCreatePage.h"
#include "Tallik/Groups/GroupManagePage.h"
#include "Tallik/Groups/GroupManageView.h"
#include "Tallik/Groups/GroupProfilePage.h"
#include "Tallik/Privacy/AccessControlPage.h"
#include "Tallik/Utils/ViewController.h"
#include "Tallik/Widgets/Avatars/Avatar2.h"
#include "Tallik/Widgets/CardLayoutWidget.h"
#include "Tallik/Widgets/Controls/ScaleAnimationButton.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Text/LinesLabel.h"
#include "Tallik/Widgets/Text/SearchInput.h"
#include "Tallik/Groups/GroupMembersPage.h"
#include "Tallik/Groups/GroupNotSelectedPage.h"
#include "Tallik/Groups/GroupNotSelectedView.h"
#include "Tallik/Groups/GroupView.h"
#include "Tallik/Groups/GroupWidget.h"
#include "Tallik/Groups/GroupsList.h"
#include "Tallik/Groups/GroupsViewController.h"
#include "Tallik/Groups/GroupsWidget.h"
#include "Tallik/Groups/GroupViewPage.h"
#include "TKD/Zaz/ZazPhoneNumberManager.h"
#include "TKDFake/Core.h"
#include "UiSupport/UiFixture.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <QTest>
#include <QVBoxLayout>

using Groups::GroupsFixture;
using namespace Tallik::Groups;
using Tallik::Privacy::AclPreviewLimits;
using TKD::Zaz::ZazGroupInfo;

namespace {

class GroupScreensTest : public GroupsFixture {
protected:
    // The subscription id is derived as id + 1000, so group 9 has subscription 1009. Tests that
    // assign phone numbers to a group or look for its id in a URL count on this offset.
    static ZazGroupInfo group(uint64_t id, const char* first, const char* last = "", const char* bio = "")
    {
        ZazGroupInfo g;
        g.groupId = id;
        g.info.userId = id + 1000;
        g.info.firstName = first;
        g.info.lastName = last;
        g.info.bio = bio;
        return g;
    }
    // Takes the labels at every depth, hidden ones included, so a hit means that the label exists
    // and not that the user can see it.
    static std::vector<QString> labels(QWidget& w)
    {
        std::vector<QString> r;
        for (auto* l : w.findChildren<QLabel*>()) r.push_back(l->text());
        return r;
    }
    // The whole text has to match, case included: looking for "Design" does not find a label that
    // reads "Design Crew".
    static bool has(QWidget& w, const QString& text)
    {
        const auto all = labels(w);
        return std::find(all.begin(), all.end(), text) != all.end();
    }
    // Writes w's grab to <build>/grabs/<name>.png.
    static void grab(QWidget& w, const QString& name)
    {
        // mkpath also succeeds when the folder is there already; save() doesn't create missing
        // folders and would fail.
        QDir().mkpath(QString(TK_BINARY_DIR) + "/grabs");
        EXPECT_TRUE(w.grab().save(QString(TK_BINARY_DIR) + "/grabs/" + name + ".png"));
    }
};

} // namespace

TEST_F(GroupScreensTest, GroupsSplitByOwnerKeepOrderAndMatchTheNameIgnoringCase)
{
    // Group id 0 must be left out of both sections. The owner function below returns 5 for it, so
    // without that rule "Nobody" would turn up among the owned groups when the search text is
    // empty.
    const std::vector<ZazGroupInfo> groups{group(1, "Design", "Crew"), group(0, "Nobody"), group(2, "Sales"),
                                           group(3, "design ops")};
    // The split is asked for user 5, so groups 1 and 3 count as owned, and group 2, which belongs
    // to 9, as a membership.
    auto owner = [](uint64_t id) -> uint64_t { return id == 2 ? 9 : 5; };
    // The text is searched for inside the joined first and last name. "n c" finds "Design Crew"
    // across the space between the two, but not "design ops". The expected ids are in the order of
    // the input.
    struct Case {
        QString text;
        std::vector<uint64_t> owned, member;
    } cases[] = {
        {"", {1, 3}, {2}},
        {"DESIGN", {1, 3}, {}},
        {"n c", {1}, {}},
        {"sal", {}, {2}},
    };
    for (const Case& c : cases) {
        GroupsList::Sections s;
        GroupsList::splitGroups(groups, owner, 5, c.text, s);
        std::vector<uint64_t> owned, member;
        for (const auto& g : s.owned) owned.push_back(g.groupId);
        for (const auto& g : s.member) member.push_back(g.groupId);
        EXPECT_EQ(owned, c.owned) << c.text.toStdString();
        EXPECT_EQ(member, c.member) << c.text.toStdString();
    }
}

TEST_F(GroupScreensTest, TheJoinButtonFollowsMembershipPolicyAndOwnRequest)
{
    // An own request wins over the policy: 3 offers no button by itself, yet reads "Requested"
    // once the user has asked. A value without a wording of its own, such as 7, falls back to
    // "Join group", and a member gets an empty text whatever the policy.
    struct Case {
        bool member;
        uint32_t policy;
        bool own;
        QString text;
    } cases[] = {
        {true, 0, false, ""},
        {false, 0, false, "Join group"},
        {false, 1, false, "Request to join"},
        {false, 3, false, ""},
        {false, 3, true, "Requested"},
        {false, 1, true, "Requested"},
        {false, 7, false, "Join group"},
    };
    for (const Case& c : cases) EXPECT_EQ(GroupView::joinText(c.member, c.policy, c.own), c.text);
}

TEST_F(GroupScreensTest, TheMembersPageHeadersCarryTheInviteLinkOnTheFirstShownSection)
{
    // linkAt counts the sections as requests 0, invitations 1 and members 2, and names the first
    // that isn't empty. With no requests, one invitation and three members it is 1. It is -1 when
    // nothing is shown, and also for a user who doesn't own the group.
    struct Case {
        size_t requests, invitations, members;
        bool owner;
        QString membersHeader;
        int linkAt;
    } cases[] = {
        {2, 1, 3, true, "3 members", 0}, {0, 1, 3, true, "3 members", 1},   {0, 0, 1, true, "1 member", 2},
        {0, 0, 0, true, "", -1},         {2, 0, 3, false, "3 members", -1},
    };
    for (const Case& c : cases) {
        const auto h = GroupMembersPage::headers(c.requests, c.invitations, c.members, c.owner);
        EXPECT_EQ(h.members, c.membersHeader);
        EXPECT_EQ(h.linkAt, c.linkAt);
        // An empty header text is how a section says it isn't shown, so it has to go together with
        // a count of zero.
        EXPECT_EQ(h.requests.isEmpty(), c.requests == 0);
    }
    EXPECT_EQ(GroupWidget::membersText(1), "1 member");
    EXPECT_EQ(GroupWidget::membersText(0), "0 members");
}

TEST(GroupMembersIndex, ALetterStandsOnlyBeforeTheFirstMemberOfItsInitial)
{
    // The choice looks at no more than the row directly before. An initial that has already had
    // its letter therefore gets it again when a row without a key comes between.
    const struct {
        const char* key;
        const char* previous;
        const char* letter;
    } cases[] = {
        {"ann", "", "a"},                     // the first row
        {"amy", "ann", ""},                   // the same initial as the row before
        {"bob", "amy", "b"}, {"", "bob", ""}, // no sort key
        {"carl", "", "c"},                    // after a row without a key
    };
    for (const auto& c : cases)
        EXPECT_EQ(GroupMembersPage::indexLetter(c.key, c.previous), QString(c.letter))
            << c.key << " after " << c.previous;
}

TEST_F(GroupScreensTest, ATileShowsBadgeCountPillsAndTheBannerUnlessItIsACard)
{
    GroupWidget::Values v;
    v.name = "Design Crew";
    v.description = "Everything about the product's look";
    v.memberCount = 1;
    v.owner = true;
    v.hasChat = true;
    v.newRequests = 2;
    std::optional<ZazGroupInfo> reviewed;
    GroupWidget::Options o;
    o.lastItem = false;
    o.onRequestsClick = [&](const ZazGroupInfo& g) { reviewed = g; };
    GroupWidget tile(ctx(), group(4, "Design", "Crew"), nullptr, o);
    // The badge, the count and the banner come from the values passed here; the group record holds
    // just the name and the ids.
    tile.build(v);
    tile.resize(340, tile.sizeHint().height());
    EXPECT_TRUE(has(tile, "OWNER"));
    EXPECT_TRUE(has(tile, "1 member"));
    EXPECT_TRUE(has(tile, "Group chat"));
    EXPECT_TRUE(has(tile, "New join requests (2)"));
    grab(tile, "group-tile");
    auto* review = tile.findChild<QWidget*>("groupReview");
    ASSERT_TRUE(review);
    tile.show();
    QTest::mouseClick(review, Qt::LeftButton);
    // A filled optional proves that the banner's click reached the callback, and the id below that
    // it handed over the tile's own group.
    ASSERT_TRUE(reviewed);
    EXPECT_EQ(reviewed->groupId, 4u);

    // An own request hides "Group chat"; the card form has no banner.
    v.ownRequest = TallikRest::Group::GroupInvite{};
    GroupWidget::Options card;
    card.withShadow = true;
    card.width = 345;
    GroupWidget other(ctx(), group(4, "Design", "Crew"), nullptr, card);
    // The values still have a chat and two new requests. What is missing from this tile is
    // therefore left out because of the own request and the card form, not for lack of data.
    other.build(v);
    EXPECT_FALSE(has(other, "Group chat"));
    EXPECT_TRUE(has(other, "Requested"));
    EXPECT_FALSE(has(other, "New join requests (2)"));
}

// A tile picks its default picture from the whole subscription id, as the group's own avatar does.
TEST_F(GroupScreensTest, ATilesDefaultPictureIndexIsTheWholeSubscriptionId)
{
    // Each id after the first would change if it passed through a signed 32-bit integer: 2^31 + 5
    // would turn negative, 2^32 + 1 would become 1 and 2^40 + 3 would become 3.
    const uint64_t ids[] = {1007, (uint64_t(1) << 31) + 5, (uint64_t(1) << 32) + 1, (uint64_t(1) << 40) + 3};
    for (const uint64_t subscription : ids) {
        auto g = group(4, "Design", "Crew");
        g.info.userId = subscription;
        const GroupWidget::Values v = GroupWidget::valuesFor(ctx(), g, std::nullopt, false);
        EXPECT_EQ(v.defaultIndex, int64_t(subscription)) << subscription;
        // Compared with the group's avatar info as well, so that the tile and the avatar can't
        // drift apart in how they pick the picture.
        EXPECT_EQ(v.defaultIndex, g.avatarInfo().defaultIndex) << subscription;
        if (subscription == (uint64_t(1) << 32) + 1) {
            GroupWidget tile(ctx(), g, nullptr, GroupWidget::Options{});
            tile.resize(340, tile.sizeHint().height());
            grab(tile, "group-tile-wide-id");
        }
    }
}

TEST_F(GroupScreensTest, TheTabShowsItsSectionsAndTheNotSelectedPage)
{
    GroupsWidget tab(ctx());
    UiSupport::UiFixture::onWhite(tab);
    tab.resize(1000, 640);
    tab.show();
    auto* list = static_cast<GroupsList*>(tab.list());
    ASSERT_TRUE(list);
    GroupsList::Sections s;
    TallikRest::Group::GroupInvite request;
    request.id = "4";
    request.group.id = "20";
    // The spaces around the name are there on purpose: the label is expected to read "Product
    // Council" without them.
    request.group.name = " Product Council ";
    request.group.description = "Roadmap talks";
    request.group.groupMembersCount = 12;
    s.requests.push_back(request);
    s.owned = {group(1, "Design", "Crew", "Everything about the look"), group(2, "Support")};
    s.member = {group(3, "Sales", "", "Quotas and leads")};
    list->showSections(s);
    // Collected into a list rather than looked up one by one, so that the order of the sections is
    // checked along with their titles.
    std::vector<QString> sections;
    for (auto* l : list->findChildren<QLabel*>("groupsSection")) sections.push_back(l->text());
    EXPECT_EQ(sections,
              (std::vector<QString>{"Your requests", "Groups owned by you", QString::fromUtf8("Groups you’re in")}));
    EXPECT_TRUE(has(*list, "Product Council"));
    EXPECT_TRUE(has(*list, "12 members"));
    EXPECT_TRUE(has(tab, "Group not selected"));
    EXPECT_TRUE(has(tab, "Select group to see more info"));
    QCoreApplication::processEvents();
    grab(tab, "groups-tab");
    // A list with less room than its tiles scrolls: every tile keeps its 100 and none overlaps.
    {
        std::vector<QWidget*> tiles;
        for (auto* t : list->findChildren<QWidget*>("groupTile")) tiles.push_back(t);
        // Lookup order need not be screen order. Sorted by y, each tile can be compared with the
        // one right above it, and an overlap shows as a y smaller than the end of its neighbour.
        std::sort(tiles.begin(), tiles.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
        // One request, two owned groups and one membership: a request takes up a tile like a group
        // does.
        ASSERT_EQ(tiles.size(), 4u);
        for (size_t i = 0; i < tiles.size(); ++i) {
            EXPECT_EQ(tiles[i]->height(), GroupWidget::kHeight) << i;
            if (i) EXPECT_GE(tiles[i]->y(), tiles[i - 1]->y() + tiles[i - 1]->height()) << i;
        }
        auto* scroll = list->findChild<QScrollArea*>();
        ASSERT_TRUE(scroll);
        // A maximum above zero means that the content is taller than the view, so the tiles made
        // it scroll and were not squeezed.
        EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
    }

    // A lone tile keeps its height in a list with room to spare.
    GroupsList::Sections one;
    one.owned = {group(1, "Design")};
    list->showSections(one);
    // Tiles from the earlier sections may still be waiting for their deletion. Until it runs they
    // are children of the list and would be counted beside the lone one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    const auto tiles = Tallik::Widgets::childrenOf<GroupWidget>(list, "groupTile");
    ASSERT_EQ(tiles.size(), 1);
    EXPECT_EQ(tiles[0]->height(), GroupWidget::kHeight);

    // The tab's pages carry their titles.
    auto& pages = GroupsViewController::instance(ctx());
    // The tab is not told about this page directly. It follows the controller's instance, so
    // pushing there is enough to change the title shown in the tab.
    pages.pushPage(std::make_shared<GroupMembersPage>(ctx(), group(1, "Design")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    auto* title = tab.findChild<QLabel*>("pageTitle");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "Group members");
    pages.popToHome();
}

// The list brings its rows up to date in place: a tile that shows the same stays (the pointer over
// it keeps its highlight), one whose look changes (selected now) is made anew, a group that goes
// takes its tile with it.
TEST_F(GroupScreensTest, TheListKeepsTheTilesThatShowTheSameThroughItsRebuilds)
{
    GroupsWidget tab(ctx());
    tab.resize(1000, 640);
    tab.show();
    auto* list = static_cast<GroupsList*>(tab.list());
    ASSERT_TRUE(list);
    GroupsList::Sections s;
    s.owned = {group(1, "Design"), group(2, "Support")};
    s.member = {group(3, "Sales")};
    list->showSections(s);
    QCoreApplication::processEvents();
    // A tile that is on its way out can still be a child of the list under the same name, so
    // hidden ones are skipped. Returns null when no visible tile has the name.
    auto tileNamed = [list](const QString& name) -> GroupWidget* {
        for (auto* t : Tallik::Widgets::childrenOf<GroupWidget>(list, "groupTile"))
            if (t->isVisible() && t->values().name == name) return t;
        return nullptr;
    };
    // QPointers turn null when their tile is deleted, which is how the checks below tell a kept
    // tile from one that only looks the same.
    QPointer<GroupWidget> design = tileNamed("Design"), support = tileNamed("Support"), sales = tileNamed("Sales");
    ASSERT_TRUE(design && support && sales);
    QPointer<QWidget> header = list->findChild<QLabel*>("groupsSection");
    // The enter event is sent straight to the tile, so the highlight doesn't depend on where the
    // real pointer happens to be.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(support, &enter);
    // Sampled while the tile is hovered, to be compared with the same pixel after the rebuild.
    const QColor hovered = support->grab().toImage().pixelColor(2, 50);

    list->showSections(s); // as a users-list or filter event does with nothing changed
    list->setSelectedId(3); // redraws on the next turn
    clock().advance(1);
    QCoreApplication::processEvents();
    // Without this flush a replaced tile would still exist, and the checks could not tell a kept
    // tile from a dropped one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(design) << "an unchanged tile was made anew";
    EXPECT_TRUE(support) << "the hovered tile was made anew";
    EXPECT_TRUE(header) << "a section header was made anew";
    EXPECT_FALSE(sales) << "the tile that turned selected kept its old look";
    ASSERT_NE(tileNamed("Sales"), nullptr);
    EXPECT_EQ(support->grab().toImage().pixelColor(2, 50), hovered) << "the hover highlight went";
    // Guards the comparison above: had the enter event drawn no highlight, both samples would be
    // plain white and their equality would prove nothing.
    EXPECT_NE(hovered, QColor(Qt::white));

    // Support moves up from second to first place among the owned groups. Its tile has to be the
    // same object after the move, with Design's tile gone from above it.
    s.owned = {group(2, "Support")};
    list->showSections(s);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(design);
    EXPECT_EQ(tileNamed("Design"), nullptr);
    EXPECT_TRUE(support) << "a tile that stays in its place was made anew";
    // Pairs sort by their first part, the y position, so the names end up in the order seen on the
    // screen. Support must come before Sales.
    std::vector<std::pair<int, QString>> placed;
    for (auto* t : Tallik::Widgets::childrenOf<GroupWidget>(list, "groupTile"))
        if (t->isVisible()) placed.emplace_back(t->y(), t->values().name);
    std::sort(placed.begin(), placed.end());
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0].second, "Support");
    EXPECT_EQ(placed[1].second, "Sales");
    grab(tab, "groups-tab-kept");
}

// The tab's home page has no group and shows its own view, the placeholder of an empty selection.
TEST_F(GroupScreensTest, TheHomePageIsTheGroupNotSelectedView)
{
    auto home = std::make_shared<GroupNotSelectedPage>(ctx());
    EXPECT_FALSE(home->group());
    Tallik::Utils::ViewController stack(ctx(), home);
    // Made by the page itself and not through createWidgetWithTitle, so the result can be cast to
    // the view's own class.
    std::unique_ptr<QWidget> w(home->createWidget(stack, nullptr));
    auto* view = dynamic_cast<GroupNotSelectedView*>(w.get());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(has(*view, "Group not selected"));
    EXPECT_TRUE(has(*view, "Select group to see more info"));
    view->resize(600, 400);
    UiSupport::UiFixture::onWhite(*view);
    grab(*view, "group-not-selected");
    EXPECT_FALSE(GroupsViewController::instance(ctx()).selectedGroup());
    stack.dispose();
}

TEST_F(GroupScreensTest, ACreatedGroupOpensOnceItsRecordArrivesAndLeavingReturnsHome)
{
    GroupsWidget tab(ctx());
    controller().createGroup("Team", std::nullopt, "", {});
    last().answer(200, R"({"retcode":0,"group":{"id":12,"name":"Team","type":"community"}})");
    // The answer to the creation names the new group's id, and the tab keeps that id on a waiting
    // list.
    EXPECT_EQ(tab.groupsToOpen(), (std::set<uint64_t>{12}));
    // News about a group that isn't awaited must leave the list alone: 12 is still in it
    // afterwards.
    tab.onGroupInfoChanged(99);
    EXPECT_EQ(tab.groupsToOpen().size(), 1u);

    auto& stack = GroupsViewController::instance(ctx());
    // The page goes directly over the home page, which makes two pages in the stack. Its group
    // then counts as the selected one.
    stack.setSecondPage(std::make_shared<GroupViewPage>(ctx(), group(12, "Team")), true);
    ASSERT_TRUE(stack.selectedGroup());
    EXPECT_EQ(stack.selectedGroup()->groupId, 12u);
    controller().leaveGroup("12");
    // The HTTP status is 200 here too; the refusal lies in the retcode, so the page must not close
    // on the status alone.
    last().answer(200, R"({"retcode":7})"); // refused: the page stays
    clock().advance(1);
    EXPECT_EQ(stack.pages().size(), 2u);
    controller().leaveGroup("12");
    last().answer(200, kOk);
    // The page is expected to go once the clock has moved on. The refused case above advances it
    // as well, so that a late close would have shown there.
    clock().advance(1);
    EXPECT_EQ(stack.pages().size(), 1u);
    EXPECT_FALSE(stack.selectedGroup());
}

TEST_F(GroupScreensTest, AGroupPageShowsNameDescriptionAndTheJoinButtonOfItsPolicy)
{
    struct Case {
        uint32_t policy;
        const char* button; // nullptr: none
    } cases[] = {{0, "Join group"}, {1, "Request to join"}, {3, nullptr}};
    for (const Case& c : cases) {
        auto g = group(7, "Design", "Crew", "Everything about the look and feel of our product");
        // The join policy travels in info.value, and the button's wording follows from it.
        g.info.value = c.policy;
        auto& stack = GroupsViewController::instance(ctx());
        // Takes the place of the page from the turn before, so each case looks at a page of its
        // own.
        stack.setSecondPage(std::make_shared<GroupViewPage>(ctx(), g), true);
        std::unique_ptr<QWidget> w(stack.createWidgetWithTitle(nullptr));
        UiSupport::UiFixture::onWhite(*w);
        w->resize(660, 520);
        w->show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(has(*w, "Design Crew"));
        EXPECT_TRUE(has(*w, "Everything about the look and feel of our product"));
        // Both wordings are looked up in each case, so a wrong button fails the test as well as a
        // missing one. The null test comes first because building a string from a null pointer is
        // undefined.
        for (const char* b : {"Join group", "Request to join"})
            EXPECT_EQ(has(*w, b), c.button && std::string(b) == c.button) << b;
        // The button is found by its object name, "groupAction." followed by its text. The cast
        // gives null for a missing widget and for one of another class, so a plain button of that
        // name would not pass.
        if (c.button) {
            // The join button shrinks while pressed.
            auto* button =
                dynamic_cast<Tallik::Widgets::ScaleAnimationButton*>(w->findChild<QWidget*>(QString("groupAction.") +
                                                                                            c.button));
            EXPECT_TRUE(button) << c.button;
        }
        if (c.policy == 0) grab(*w, "group-page");
    }
}

TEST_F(GroupScreensTest, TheGroupPageIsAProfileCardAndItAndTheManagePageCutTheNameAtThreeLinesAndTheBioAtTwenty)
{
    QString longName, longBio;
    // Forty words of seven characters make a name of 280 characters, and the bio comes to 4,400,
    // so both pages have to cut both texts.
    for (int i = 0; i < 40; ++i) longName += "Design ";
    for (int i = 0; i < 400; ++i) longBio += "Everything ";
    auto g = group(7, "Design", "", "");
    g.info.firstName = longName.trimmed();
    g.info.bio = longBio.trimmed();
    const struct {
        std::shared_ptr<Tallik::Utils::ViewPage> page;
        const char *name, *bio, *grab;
        // The width at which the text wraps when its lines are counted; each page gives its text
        // another one.
        int width;
        bool card;
    } cases[] = {
        {std::make_shared<GroupViewPage>(ctx(), g), "groupViewName", "groupViewBio", "group-page-long",
         Tallik::Widgets::CardLayoutWidget::kColumnWidth, true},
        {std::make_shared<GroupManagePage>(ctx(), g), "groupManageName", "groupManageBio", "group-manage-long", 452,
         false},
    };
    auto& stack = GroupsViewController::instance(ctx());
    for (const auto& c : cases) {
        stack.setSecondPage(c.page, true);
        std::unique_ptr<QWidget> w(stack.createWidgetWithTitle(nullptr));
        UiSupport::UiFixture::onWhite(*w);
        w->resize(660, 700);
        w->show();
        QCoreApplication::processEvents();
        if (c.card) {
            ASSERT_TRUE(Tallik::Widgets::childOf<Tallik::Widgets::CardLayoutWidget>(w))
                << "the avatar and the info scroll as one";
            auto* avatar = w->findChild<QWidget*>("groupViewAvatar");
            ASSERT_TRUE(avatar);
            EXPECT_EQ(avatar->width(), Tallik::Widgets::CardLayoutWidget::kAvatarSize);
        }
        auto* name = w->findChild<QLabel*>(c.name);
        auto* bio = w->findChild<QLabel*>(c.bio);
        ASSERT_TRUE(name && bio) << c.name;
        // Counts lines as the height at the page's width divided by the font's line spacing. The
        // half line allowed below takes up margins and rounding: with a spacing of 20, three lines
        // and 6 spare pixels give 3.3 and pass a limit of 3.5, while a fourth line gives 4 and
        // fails.
        const auto lines = [&](QLabel* l) {
            return double(l->heightForWidth(c.width)) / QFontMetrics(l->font()).lineSpacing();
        };
        // The ellipsis is part of the label's text, so the cut is made in the string itself and
        // not just when it is painted.
        EXPECT_TRUE(name->text().endsWith(QChar(0x2026))) << c.name << ": cut with an ellipsis";
        EXPECT_LE(lines(name), GroupView::kTitleLines + 0.5) << c.name;
        EXPECT_TRUE(name->textInteractionFlags() & Qt::TextSelectableByMouse) << c.name;
        EXPECT_TRUE(bio->text().endsWith(QChar(0x2026))) << c.bio;
        EXPECT_LE(lines(bio), Tallik::Widgets::CardLayoutWidget::kBioLines + 0.5) << c.bio;
        grab(*w, c.grab);
    }
    stack.popToHome();
}

TEST_F(GroupScreensTest, TheGroupPagesAvatarIsTheGroupsAvatarInfoWhateverTheSizeOfItsSubscriptionId)
{
    // Ids past 32 bits pick their default picture from the whole id, as everywhere else.
    for (const uint64_t subscription : {uint64_t(1007), (uint64_t(1) << 32) + 1, (uint64_t(1) << 40) + 3}) {
        auto g = group(7, "Design", "Crew");
        g.info.userId = subscription;
        // The expected picture is built by hand with the radius and the icon a group page uses.
        // Any difference in style or in the index behind the default picture then shows up in the
        // pixels.
        Tallik::Widgets::Avatar2Style style;
        style.borderRadius = 16;
        style.icon = Tallik::Widgets::Avatar2::kUsersIcon;
        std::unique_ptr<QWidget> expected(
            Tallik::Widgets::Avatar2::buildWidget(ctx(), g.avatarInfo(), 200, 200, style));
        std::unique_ptr<QWidget> shown(GroupView::buildAvatar(ctx(), g, 200, 200));
        const QImage want = expected->grab().toImage(), got = shown->grab().toImage();
        // Two null images would compare equal, so the expected one is checked first.
        ASSERT_FALSE(want.isNull());
        EXPECT_EQ(got, want) << subscription;
        if (subscription == (uint64_t(1) << 32) + 1) grab(*shown, "group-page-avatar-wide-id");
    }
}

TEST_F(GroupScreensTest, TheGroupPageKeepsItsScrollOffsetWhenItRedraws)
{
    QString longBio;
    for (int i = 0; i < 60; ++i) longBio += "Everything about the look and feel of our product. ";
    auto g = group(7, "Design", "Crew", "");
    g.info.bio = longBio.trimmed();
    GroupsWidget tab(ctx());
    UiSupport::UiFixture::onWhite(tab);
    // The tab is kept low so that the long bio overflows and there is something to scroll.
    tab.resize(1000, 420);
    tab.show();
    auto page = std::make_shared<GroupViewPage>(ctx(), g);
    auto& stack = GroupsViewController::instance(ctx());
    stack.setSecondPage(page, true);
    // The first pass handles updates, which may queue old widgets for deletion. The second deletes
    // them, and the third lets the layouts react to what is gone.
    const auto settle = [] {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    };
    settle();
    // Looked up on each use, because a redraw may replace the scroll area and leave an earlier
    // pointer dangling.
    const auto bar = [&]() -> QScrollBar* {
        auto* scroll = tab.findChild<QScrollArea*>("cardScroll");
        return scroll ? scroll->verticalScrollBar() : nullptr;
    };
    ASSERT_TRUE(bar());
    // setValue clamps to the range. With a maximum below 150 the offset would start out smaller
    // and the later comparisons with 150 would fail for the wrong reason.
    ASSERT_GT(bar()->maximum(), 150);
    bar()->setValue(150);
    // The user's requests and the group's invitations reloaded, or an update, with nothing the
    // page shows changed leave it as drawn; a change it shows draws it anew. The offset stays.
    const struct {
        std::function<void()> redraw;
        bool anew;
    } redraws[] = {
        {[&] { page->onMyPendingRequestsLoaded(); }, false},
        {[&] { page->onGroupPendingInvitesLoaded("7"); }, false},
        {[&] { page->update(); }, false},
        // The user's own request to join arrives: the page shows "Requested" and is drawn anew.
        {[&] {
             controller().loadMyPendingRequests();
             QCoreApplication::processEvents();
             // Requests that have had their answer are passed over, and each one still open gets
             // the same list with the user's request for group 7.
             for (auto& s : http().sent)
                 if (!s->done->done()) s->answer(200, invites({invite(41, 7, "5", "5")}));
         },
         true},
    };
    for (const auto& r : redraws) {
        // Taken before the redraw: it is null afterwards exactly when this scroll area was
        // deleted, which is what tells a page drawn anew from one left as it was.
        QPointer<QScrollArea> before = tab.findChild<QScrollArea*>("cardScroll");
        r.redraw();
        settle();
        EXPECT_EQ(before.isNull(), r.anew) << (r.anew ? "the page was drawn anew" : "the page as drawn");
        ASSERT_TRUE(bar());
        EXPECT_EQ(bar()->value(), 150);
    }
    grab(tab, "group-page-scrolled");
    stack.popToHome();
}

TEST_F(GroupScreensTest, TheTabBringsItsEditorPageUpToDateInPlace)
{
    GroupsWidget tab(ctx());
    UiSupport::UiFixture::onWhite(tab);
    tab.resize(1000, 640);
    tab.show();
    auto page = std::make_shared<GroupCreatePage>(ctx());
    auto& stack = GroupsViewController::instance(ctx());
    stack.pushPage(page);
    const auto settle = [] {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    };
    settle();
    // Goes null if the page is built again. The text typed next then checks that the surviving
    // field is also left as the user had it.
    QPointer<QLineEdit> name = tab.findChild<QLineEdit*>("nameField");
    ASSERT_TRUE(name);
    QTest::keyClicks(name, "Sales");
    // The picker's answer adds a row: the page is updated, the fields stay the ones typed in.
    page->editor.addSocialRows({"twitter"});
    settle();
    EXPECT_TRUE(name) << "the page was drawn anew";
    // The new row must really be there; otherwise a page that ignored the added network would pass
    // as one updated in place.
    EXPECT_NE(tab.findChild<QWidget*>("social_twitter"), nullptr);
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), "Sales");
    grab(tab, "group-create-row-added");
    stack.popToHome();
}

TEST_F(GroupScreensTest, AGroupWithSocialIdsShowsItsSocialMediaLinks)
{
    auto g = group(8, "Support");
    // The view is made without a page or a stack. Its callback for opening pages does nothing, as
    // the test clicks nothing.
    std::unique_ptr<QWidget> plain(new GroupView(
        ctx(), [](std::shared_ptr<Tallik::Utils::ViewPage>) {}, g));
    EXPECT_FALSE(has(*plain, "Social media"));
    TKD::Zaz::ZazSocialIdInfo id;
    id.protocol = "linkedin";
    id.value = "support-team";
    g.info.socialIds.push_back(id);
    std::unique_ptr<QWidget> w(new GroupView(
        ctx(), [](std::shared_ptr<Tallik::Utils::ViewPage>) {}, g));
    UiSupport::UiFixture::onWhite(*w);
    w->resize(660, 420);
    w->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(has(*w, "Social media"));
    UiSupport::UiFixture::grab(*w, "group-page-social");
}

TEST_F(GroupScreensTest, TheManageMenuOffersATestCallOnlyToAGroupWithoutNumbers)
{
    auto g = group(9, "Sales");
    GroupManagePage bare(ctx(), g);
    // The lists are compared as a whole, so the order of the entries counts too, with the test
    // call last.
    EXPECT_EQ(bare.menuItems(), (std::vector<QString>{"Edit profile", "View members", "Invite members", "Delete group",
                                                      "Test call to this group"}));
    bare._testCall(); // no user session: nothing
    // An empty number record is enough: the menu goes by whether the group has an entry, not by
    // what it holds.
    g.info.phoneNumbers.push_back({});
    GroupManagePage numbered(ctx(), g);
    EXPECT_EQ(numbered.menuItems(),
              (std::vector<QString>{"Edit profile", "View members", "Invite members", "Delete group"}));
}

TEST_F(GroupScreensTest, TheManagePageLeadsToTheProfileEditorAndToTheGroupsPrivacy)
{
    struct Home : Tallik::Utils::ViewPage {
        Home() : ViewPage(false) {}
        QWidget* createWidget(Tallik::Utils::ViewController&, QWidget* parent) override { return new QWidget(parent); }
    };
    Tallik::Utils::ViewController stack(ctx(), std::make_shared<Home>());
    auto page = std::make_shared<GroupManagePage>(ctx(), group(9, "Sales", "", "The sales team"));
    stack.pushPage(page);
    // Nothing listens to the stack here, so pages pushed by the clicks below don't replace this
    // widget. The section pointers taken from it therefore stay valid through the push and the
    // pop.
    std::unique_ptr<QWidget> w(stack.createWidgetWithTitle(nullptr));
    w->resize(600, 700);
    w->show();
    UiSupport::UiFixture::onWhite(*w);
    QCoreApplication::processEvents();
    grab(*w, "group-manage");
    auto* profile = w->findChild<QWidget*>("groupManageProfile");
    auto* privacy = w->findChild<QWidget*>("groupManagePrivacy");
    ASSERT_NE(profile, nullptr);
    ASSERT_NE(privacy, nullptr);
    // The group's own section: its caption above, its 68 px avatar, its name and one line of its bio.
    EXPECT_TRUE(has(*profile, "Edit Group profile"));
    ASSERT_NE(Tallik::Widgets::childOf<Tallik::Widgets::FadeText>(profile, "name"), nullptr);
    EXPECT_EQ(Tallik::Widgets::childOf<Tallik::Widgets::FadeText>(profile, "name")->text(), "Sales");
    ASSERT_NE(profile->findChild<QWidget*>("avatar"), nullptr);
    EXPECT_EQ(profile->findChild<QWidget*>("avatar")->size(), QSize(68, 68));
    ASSERT_NE(profile->findChild<QWidget*>("bio"), nullptr);
    EXPECT_TRUE(has(*privacy, "Additional settings")); // a group without numbers
    EXPECT_TRUE(has(*privacy, "Control how people can reach you"));

    // Both sections have a child of this name, so the search starts from the section and not from
    // the whole page.
    auto* card = privacy->findChild<QWidget*>("content");
    ASSERT_NE(card, nullptr);
    QTest::mouseClick(card, Qt::LeftButton, {}, card->rect().center());
    auto access = std::dynamic_pointer_cast<Tallik::Privacy::AccessControlPage>(stack.currentPage());
    ASSERT_NE(access, nullptr);
    EXPECT_FALSE(access->showContactSections()); // a group without a number
    // Back to the manage page, so that the second click starts from the same place and its page
    // ends up on top.
    stack.popPage();

    card = profile->findChild<QWidget*>("content");
    ASSERT_NE(card, nullptr);
    QTest::mouseClick(card, Qt::LeftButton, {}, card->rect().center());
    auto edit = std::dynamic_pointer_cast<GroupProfilePage>(stack.currentPage());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->editor.model.name, "Sales");
    stack.dispose();
}

TEST_F(GroupScreensTest, AMembersPageWithoutMembersOrInvitesShowsNoSection)
{
    struct Home : Tallik::Utils::ViewPage {
        Home() : ViewPage(false) {}
        QWidget* createWidget(Tallik::Utils::ViewController&, QWidget* parent) override { return new QWidget(parent); }
    };
    Tallik::Utils::ViewController stack(ctx(), std::make_shared<Home>());
    auto page = std::make_shared<GroupMembersPage>(ctx(), group(9, "Sales"));
    stack.pushPage(page);
    EXPECT_EQ(page->title(), "Group members");
    std::unique_ptr<QWidget> w(stack.createWidgetWithTitle(nullptr));
    w->resize(600, 700);
    UiSupport::UiFixture::onWhite(*w);
    w->show();
    clock().advance(1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(has(*w, "Group members"));
    // The invite link is in the list too. It belongs to the header of the first shown section, and
    // with no section there is nothing to carry it.
    for (const QString& header :
         std::initializer_list<QString>{"Join requests", "Invited by you", "0 members", "+ Invite members"})
        EXPECT_FALSE(has(*w, header)) << header.toStdString();
    // The sections scroll under the search field, which stays in view.
    auto* scroll = w->findChild<QScrollArea*>("groupMembersScroll");
    ASSERT_TRUE(scroll);
    EXPECT_TRUE(scroll->widget() && scroll->widget()->objectName() == "groupMembersBody");
    // Without this flag the test would pass on a page with no search field at all, since the check
    // inside the loop would never run.
    bool searchShown = false;
    for (QWidget* c : w->findChildren<QWidget*>())
        if (dynamic_cast<Tallik::Widgets::SearchInput*>(c)) {
            searchShown = true;
            // A field that isn't inside the scroll area can't move with its content.
            EXPECT_FALSE(scroll->isAncestorOf(c));
        }
    EXPECT_TRUE(searchShown);
    grab(*w, "group-members");
    stack.dispose();
}

// Each members view asks for the group's pending list: the page shown again after a page over it
// asks anew, and the answer brings that view up to date without another ask.
TEST_F(GroupScreensTest, AMembersPageShownAgainAsksForTheGroupsPendingListAgain)
{
    struct Home : Tallik::Utils::ViewPage {
        Home() : ViewPage(false) {}
        QWidget* createWidget(Tallik::Utils::ViewController&, QWidget* parent) override { return new QWidget(parent); }
    };
    // rfind with position 0 is a test for the beginning, so requests for group 9's invitations
    // count whatever query follows the path.
    const auto asked = [this] {
        size_t n = 0;
        for (size_t i = 0; i < http().sent.size(); ++i)
            if (path(i).rfind("tallik/groups/9/invites", 0) == 0) ++n;
        return n;
    };
    // Answers what is still open and skips finished requests, so that none is answered twice when
    // this is called again.
    const auto answerAll = [this](const std::string& body) {
        for (auto& s : http().sent)
            if (!s->done->done()) s->answer(200, body);
    };
    Tallik::Utils::ViewController stack(ctx(), std::make_shared<Home>());
    stack.pushPage(std::make_shared<GroupMembersPage>(ctx(), group(9, "Sales")));
    std::unique_ptr<QWidget> w(stack.createWidgetWithTitle(nullptr));
    clock().advance(1);
    QCoreApplication::processEvents();
    ASSERT_EQ(asked(), 1u);
    answerAll(invites({invite(40, 9, "77", "5", "Sales")}));
    clock().advance(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(asked(), 1u) << "the answer is shown in place";

    stack.pushPage(std::make_shared<Home>());
    // The members view is deleted here, while the page behind it stays in the stack. Coming back
    // then makes a new view of the same page, which is the case under test.
    w.reset(stack.createWidgetWithTitle(nullptr));
    stack.popPage();
    w.reset(stack.createWidgetWithTitle(nullptr));
    clock().advance(1);
    // The question is sent with a delay, so the clock has to move before the count can rise to 2.
    QCoreApplication::processEvents();
    EXPECT_EQ(asked(), 2u) << "the members page shown again asks again";
    answerAll(invites({}));
    clock().advance(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(asked(), 2u);
    stack.dispose();
}

TEST_F(GroupScreensTest, TheManagePageFollowsTheGroupsNumbersWhileItIsShown)
{
    // The phone-number manager over rows the test changes; its change callback is the one the page hears.
    struct Row {
        // owner is compared with the group's subscription id, not with its group id: 1009 makes
        // the number belong to group 9.
        uint64_t id, owner;
        std::string number;
    };
    std::vector<Row> rows{{70, 4242, "+15550000070"}}; // another owner's number
    // Filled when the manager below is constructed and hands over its callbacks. Calling
    // link.onChanged() later stands for the core reporting a change.
    tkd_zaz_PNMLink link{};
    auto& f = TKDFake::Core::instance();
    f.on<decltype(&::tkd_zaz_pnm_setLink)>("tkd_zaz_pnm_setLink", [&](void*, const tkd_zaz_PNMLink* l) { link = *l; });
    f.on<decltype(&::tkd_zaz_pnm_size)>("tkd_zaz_pnm_size", [&](void*) { return uint32_t(rows.size()); });
    // An index past the end returns a zeroed record, so a caller that still holds an older, larger
    // count reads nothing out of bounds.
    f.on<decltype(&::tkd_zaz_pnm_number)>("tkd_zaz_pnm_number", [&](void*, uint32_t i) {
        tkd_zaz_PNMNumber n{};
        if (i >= rows.size()) return n;
        n.id = rows[i].id;
        // Points into the row's own string without copying it, so the record is good only until
        // rows is next assigned.
        n.international = {rows[i].number.data(), int32_t(rows[i].number.size()), 0};
        // The field that carries the owner's subscription id, by which a number is matched to the
        // group.
        n.value65 = rows[i].owner;
        n.type = 2;
        n.state = 1;
        return n;
    });
    // Only the address of this variable is used, as a handle that isn't null; the fakes above
    // ignore it.
    int native = 0;
    // The fakes have to be in place before this line, because the constructor already registers
    // its callbacks through them.
    TKD::Zaz::ZazPhoneNumberManager pnm(ctx(), TKDFake::Handle{&native});
    ASSERT_TRUE(link.onChanged);

    struct Home : Tallik::Utils::ViewPage {
        Home() : ViewPage(false) {}
        QWidget* createWidget(Tallik::Utils::ViewController&, QWidget* parent) override { return new QWidget(parent); }
    };
    Tallik::Utils::ViewController stack(ctx(), std::make_shared<Home>());
    const ZazGroupInfo g = group(9, "Sales"); // subscription id 1009
    stack.pushPage(std::make_shared<GroupManagePage>(ctx(), g));
    // The stack's host: each change of its top page draws the page anew.
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    QPointer<QWidget> content;
    // Counts drawings of the whole page. The view counts its own updates in redraws(), and the
    // difference between the two shows that it follows changes in place.
    int draws = 0;
    const auto draw = [&] {
        // Deleted at once, which also sets the QPointer to null, so the host never holds two
        // versions of the page.
        delete content;
        content = stack.createWidgetWithTitle(&host);
        column->addWidget(content);
        ++draws;
    };
    const auto listener = stack.createListener(draw);
    draw();
    host.resize(600, 900);
    host.show();
    // Returns whether the presets panel exists and whether the privacy section reads "Additional
    // settings". The clock goes first to release delayed updates, and the deletes go last so that
    // replaced parts are no longer found by name.
    const auto shown = [&] {
        clock().advance(1);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the parts a change replaced
        auto* privacy = host.findChild<QWidget*>("groupManagePrivacy");
        return std::pair(host.findChild<QWidget*>("flow.presets.panel") != nullptr,
                         privacy && has(*privacy, "Additional settings"));
    };
    EXPECT_EQ(shown(), std::pair(false, true)); // no number of its own
    grab(host, "group-manage-no-number");
    QPointer<GroupManageView> view = dynamic_cast<GroupManageView*>(host.findChild<QWidget*>("groupManageScroll"));
    ASSERT_TRUE(view);
    QPointer<QWidget> numbersPanel = host.findChild<QWidget*>("manageNumbers");
    ASSERT_TRUE(numbersPanel);

    // The count of updates runs on from the first drawing, which is 1. Number 71 going to the
    // group makes it 2, a change between two other owners leaves it at 2, number 70 joining makes
    // it 3 and losing both makes it 4.
    struct Step {
        const char* what;
        std::vector<Row> rows;
        bool presets, additional;
        int updates; // the view's drawings and updates so far
    } steps[] = {
        {"a number assigned", {{70, 4242, "+15550000070"}, {71, 1009, "+15550000071"}}, true, false, 2},
        {"another owner's number changed", {{70, 4343, "+15550000070"}, {71, 1009, "+15550000071"}}, true, false, 2},
        {"a second one", {{70, 1009, "+15550000070"}, {71, 1009, "+15550000071"}}, true, false, 3},
        {"both removed", {{70, 4242, "+15550000070"}, {71, 0, "+15550000071"}}, false, true, 4},
    };
    for (const Step& s : steps) {
        // The rows change before the callback is called, since the callback makes the manager and
        // the page read them again.
        rows = s.rows;
        link.onChanged();
        EXPECT_EQ(shown(), std::pair(s.presets, s.additional)) << s.what;
        ASSERT_TRUE(view) << s.what;
        EXPECT_TRUE(numbersPanel) << s.what << ": the numbers panel follows its numbers itself";
        EXPECT_EQ(view->redraws(), s.updates) << s.what;
        EXPECT_EQ(draws, 1) << s.what << ": the view follows in place, the page is not drawn anew";
        if (s.updates == 2) grab(host, "group-manage-numbers");
    }
    // The listener goes first, so that nothing announced while the stack is taken down can run
    // draw() and make another widget.
    stack.delListener(listener);
    delete content;
    stack.dispose();
}

// The management view drawn again (as on each change of its members) keeps its presets panel:
// the panel loads the group's preset once and stays the same panel.
TEST_F(GroupScreensTest, TheManageViewKeepsItsPresetsPanelWhenItRedraws)
{
    // Lives as long as the test, because the records handed out below point into it and don't copy
    // it.
    const std::string number = "+15550000071";
    auto& f = TKDFake::Core::instance();
    f.on<decltype(&::tkd_zaz_pnm_size)>("tkd_zaz_pnm_size", [](void*) { return uint32_t(1); });
    f.on<decltype(&::tkd_zaz_pnm_number)>("tkd_zaz_pnm_number", [&number](void*, uint32_t) {
        tkd_zaz_PNMNumber n{};
        n.id = 71;
        n.international = {number.data(), int32_t(number.size()), 0};
        // The subscription id of group 9, so the group has a number and the view shows its presets
        // panel.
        n.value65 = 1009;
        n.type = 2;
        n.state = 1;
        return n;
    });
    int native = 0;
    TKD::Zaz::ZazPhoneNumberManager pnm(ctx(), TKDFake::Handle{&native});
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    // Owned by the host once the layout has taken it in, so the test never deletes it.
    auto* view = new GroupManageView(ctx(), [](std::shared_ptr<Tallik::Utils::ViewPage>) {}, group(9, "Sales"));
    column->addWidget(view);
    host.resize(600, 900);
    host.show();
    clock().advance(1);
    QCoreApplication::processEvents();
    // Each loading of the preset is a request to this path. A panel built a second time would ask
    // again and raise the count.
    const auto loads = [this] {
        size_t n = 0;
        for (const auto& sent : http().sent) n += sent->request.url.contains("tallik/widgets/1009/ivr") ? 1 : 0;
        return n;
    };
    QPointer<QWidget> panel = host.findChild<QWidget*>("flow.presets.panel");
    ASSERT_TRUE(panel);
    ASSERT_EQ(loads(), 1u);
    QPointer<QWidget> before = host.findChild<QWidget*>("groupManageView");
    // Read beforehand, because opening the view may already have counted several; the check below
    // is for exactly one more.
    const int redraws = view->redraws();
    view->rebuild();
    clock().advance(1);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Shows that the redraw did take place; without it, the panel staying the same would prove
    // nothing.
    ASSERT_EQ(view->redraws(), redraws + 1) << "the view was brought up to date";
    ASSERT_TRUE(before) << "in place";
    ASSERT_TRUE(panel) << "the panel stayed";
    EXPECT_EQ(host.findChild<QWidget*>("flow.presets.panel"), panel.data());
    EXPECT_TRUE(panel->isVisibleTo(&host));
    EXPECT_EQ(loads(), 1u) << "no second load";
}

// A fresh record of the group (another bio, a new name) shows in the "Edit Group profile" section
// in place: the section stays with a press on it, which still opens the profile.
TEST_F(GroupScreensTest, AFreshGroupRecordShowsInTheProfileSectionInPlace)
{
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    // The view reports a page to open through this callback, so the counter stands in for a page
    // stack.
    int pushes = 0;
    auto* view = new GroupManageView(
        ctx(), [&pushes](std::shared_ptr<Tallik::Utils::ViewPage>) { ++pushes; },
        group(9, "Sales", "", "The sales team"));
    column->addWidget(view);
    host.resize(600, 900);
    host.show();
    clock().advance(1);
    QCoreApplication::processEvents();
    const QPointer<QWidget> profile = host.findChild<QWidget*>("groupManageProfile");
    ASSERT_TRUE(profile);
    auto* card = profile->findChild<QWidget*>("content");
    ASSERT_NE(card, nullptr);
    const QPoint centre = card->mapTo(&host, card->rect().center());
    // childAt gives the innermost widget under the point, the one a real press would land on. It
    // may lie deep inside the section, so it is watched as well as the section.
    const QPointer<QWidget> pressed = host.childAt(centre);
    ASSERT_TRUE(pressed);
    const QPoint at = pressed->mapFrom(&host, centre);
    // The button stays down through both updates below. A click needs press and release on the
    // same widget, so it would be lost if either update replaced that widget.
    QTest::mousePress(pressed, Qt::LeftButton, {}, at);
    const struct {
        const char* what;
        ZazGroupInfo fresh;
        const char* name;
    } steps[] = {
        {"another bio", group(9, "Sales", "", "Sells everything"), "Sales"},
        {"renamed", group(9, "Sales", "Team", "Sells everything"), "Sales Team"},
    };
    for (const auto& step : steps) {
        // The two steps build on each other: the second keeps the first one's bio and adds a last
        // name, which is joined on as "Sales Team".
        view->setGroup(step.fresh);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(profile && pressed) << step.what << ": the section was made again";
        auto* name = Tallik::Widgets::childOf<Tallik::Widgets::FadeText>(profile, "name");
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text(), step.name) << step.what;
        auto* bio = Tallik::Widgets::childOf<Tallik::Widgets::LinesLabel>(profile, "bio");
        ASSERT_NE(bio, nullptr);
        EXPECT_EQ(bio->shownLines(), QStringList{"Sells everything"}) << step.what;
    }
    grab(host, "group-manage-profile-fresh-record");
    // Released at the same point in the widget's own coordinates, which completes the press from
    // before the updates.
    QTest::mouseRelease(pressed, Qt::LeftButton, {}, at);
    EXPECT_EQ(pushes, 1) << "the press went on and opened the profile";
}

TEST_F(GroupScreensTest, InTheAccessPreviewTheLimitsAloneDecideChatJoinAndTheMenu)
{
    struct Case {
        // In the rows below the second flag alone brings the chat and the third alone the join
        // button. With all of them off there is neither, even under policy 0, which offers "Join
        // group" outside the preview.
        AclPreviewLimits limits;
        // With the join flag set, the policy decides just the wording: 1 gives "Request to join",
        // while 3, which has no button outside the preview, gives "Join group".
        uint32_t policy;
        bool chat;
        const char* join; // nullptr: none
    } cases[] = {
        {{false, true, false}, 0, true, nullptr},       // a non-member sees the chat it may message
        {{false, false, true}, 3, false, "Join group"}, // the preview's join flag beats the policy
        {{false, false, true}, 1, false, "Request to join"},
        {{false, false, false}, 0, false, nullptr},
    };
    for (const Case& c : cases) {
        auto g = group(7, "Design");
        g.info.value = c.policy;
        auto page = std::make_shared<GroupViewPage>(ctx(), g, c.limits);
        EXPECT_EQ(page->cards(), nullptr); // no cards without the phone-numbers flag
        Tallik::Utils::ViewController stack(ctx(), page);
        std::unique_ptr<QWidget> w(page->createWidget(stack, nullptr));
        EXPECT_EQ(has(*w, "Group chat"), c.chat);
        for (const char* b : {"Join group", "Request to join"})
            EXPECT_EQ(has(*w, b), c.join && std::string(b) == c.join) << b;
        // A menu without a label has no entries: the preview shows the page but offers none of its
        // actions.
        std::unique_ptr<QWidget> menu(page->buildMenu());
        EXPECT_TRUE(menu->findChildren<QLabel*>().isEmpty());
        stack.dispose();
    }
}

// The user's requests and the group's invitations reloading while a group page is shown (another
// group's request, a notice) leave the page as drawn while its join button reads the same, so a
// press on that button outlasts them and taps; the user's own request arriving makes it "Requested".
TEST_F(GroupScreensTest, ReloadedRequestListsKeepTheGroupPageAndAPressOnItsJoinButton)
{
    GroupsWidget tab(ctx());
    UiSupport::UiFixture::onWhite(tab);
    tab.resize(1000, 640);
    tab.show();
    // The clock comes first, since the page's requests and redraws may wait for the next turn, and
    // the deletes come before the last pass so that the layouts can close up.
    const auto settle = [this] {
        clock().advance(1);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    };
    const auto answerAll = [this](const std::string& body) {
        for (auto& s : http().sent)
            if (!s->done->done()) s->answer(200, body);
    };
    auto& stack = GroupsViewController::instance(ctx());
    stack.setSecondPage(std::make_shared<GroupViewPage>(ctx(), group(12, "Team")), true);
    settle();
    // Empty lists mean that the user has no request yet, so the page settles with its "Join group"
    // button.
    answerAll(invites({}));
    settle();
    QPointer<QWidget> card = tab.findChild<QWidget*>("groupViewCard");
    QPointer<QWidget> join = tab.findChild<QWidget*>("groupAction.Join group");
    ASSERT_TRUE(card && join) << "a non-member's page with its join button";
    // Worked out while the button is known to exist, and used again for the release so that both
    // halves of the click hit the same spot.
    const QPoint middle = join->rect().center();
    QTest::mousePress(join, Qt::LeftButton, {}, middle);
    // Both lists are loaded again while the button is held down, which is when a careless redraw
    // would take it away.
    controller().loadMyPendingRequests();
    controller().loadPendingInvites("12");
    settle();
    // The only request in this answer is for group 99, so nothing changes for the shown group 12
    // and its button keeps its text.
    answerAll(invites({invite(40, 99, "5", "5", "Other")}));
    settle();
    ASSERT_TRUE(card) << "the page as drawn";
    ASSERT_TRUE(join) << "the held button";
    // Counted before the release, so that any growth afterwards comes from the finished click.
    const size_t sent = http().sent.size();
    QTest::mouseRelease(join, Qt::LeftButton, {}, middle);
    settle();
    ASSERT_GT(http().sent.size(), sent) << "the held button asked to join";
    grab(tab, "group-page-kept-through-request-lists");
    answerAll(kOk);
    settle();
    // With the join accepted, the requests now open are answered with the user's own request for
    // group 12. The button's text changes from "Join group" to "Requested", and this time the page
    // has to be drawn anew.
    answerAll(invites({invite(41, 12, "5", "5")}));
    settle();
    EXPECT_FALSE(card) << "the own request draws the page anew";
    EXPECT_TRUE(tab.findChild<QWidget*>("groupAction.Requested"));
    stack.popToHome();
}

TEST_F(GroupScreensTest, AnOpenGroupPageLoadsTheUsersRequestsOnceNotOnEveryRedraw)
{
    GroupsWidget tab(ctx());
    tab.resize(1000, 640);
    tab.show();
    // Counts the loads of the user's own requests. The type is looked for anywhere in the query,
    // so the order of the parameters doesn't matter.
    auto mine = [this] {
        size_t n = 0;
        for (size_t i = 0; i < http().sent.size(); ++i)
            if (path(i).rfind("tallik/invites?", 0) == 0 && path(i).find("type=request") != std::string::npos) ++n;
        return n;
    };
    auto answerAll = [this] {
        for (auto& s : http().sent)
            if (!s->done->done()) s->answer(200, invites({}));
    };
    // Each turn lets delayed work run and then answers what it asked for, so an answer that sets
    // off another request is caught in the next turn.
    auto turns = [this, &answerAll](int n) {
        for (int i = 0; i < n; ++i) {
            clock().advance(200);
            QCoreApplication::processEvents();
            answerAll();
        }
    };
    turns(3);
    ASSERT_EQ(mine(), 1u) << "the list loads the user's requests when made";
    QWidget* list = tab.list();
    auto& stack = GroupsViewController::instance(ctx());
    stack.setSecondPage(std::make_shared<GroupViewPage>(ctx(), group(12, "Team")), true);
    // Ten turns give a loop time to show itself: if each answer led to a redraw and each redraw to
    // a new request, the count would climb well past 1.
    turns(10);
    EXPECT_EQ(mine(), 1u) << "the page's redraws ask for nothing again";
    EXPECT_EQ(tab.list(), list) << "the list lives on across page changes";
    stack.popToHome();
}
