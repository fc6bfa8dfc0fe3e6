#include "Contacts/ContactsFixture.h"
#include "TKD/Zaz/ZazContactsFilter.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "TKD/Zaz/ZazPersona.h"
#include "Tallik/Contacts/ContactTile.h"
#include "Tallik/Contacts/ContactsRow.h"
#include "Tallik/Widgets/Avatars/ContactAvatar.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <limits>

using Tallik::Contacts::ContactTile;

namespace {

class Tile : public Contacts::ContactsFixture {
protected:
    ContactTile* tile(size_t i, double width, double height, ContactTile::Options options, bool showBio = true,
                      bool showStatus = false)
    {
        auto* t = new ContactTile(
            ctx(), contactOf(i), height, [this](const auto& c) { tapped = c; }, showBio, showStatus, width, options,
            root());
        t->move(20, 20);
        t->show();
        return t;
    }
    static std::vector<QString> shownButtons(ContactTile* t)
    {
        std::vector<QString> out;
        for (const char* b : {"call", "message", "meeting"})
            if (t->findChild<QWidget*>(QString("tile.") + b)) out.emplace_back(b);
        return out;
    }
    std::shared_ptr<TKD::Zaz::ZazContact> tapped;
};

} // namespace

TEST(ContactTileRules, ScaleMarginsAndShortBio)
{
    EXPECT_DOUBLE_EQ(ContactTile::scaleFactor(150, std::nullopt), 1);
    EXPECT_DOUBLE_EQ(ContactTile::scaleFactor(100, 100), 1);
    EXPECT_DOUBLE_EQ(ContactTile::scaleFactor(150, 100), 1 + 0.5 / 3);
    EXPECT_DOUBLE_EQ(ContactTile::buttonMargin(100, 1), 2.5);
    EXPECT_DOUBLE_EQ(ContactTile::buttonMargin(80, 1), 1);
    EXPECT_DOUBLE_EQ(ContactTile::buttonMargin(200, 1.5), 22.5);
    EXPECT_EQ(ContactTile::shortBio("a\nb\nc"), "a\nb\nc");
    EXPECT_EQ(ContactTile::shortBio("a\n\nc\nd\ne"), "a");
    EXPECT_EQ(ContactTile::shortBio("a\nb\nc\nd"), "a\nb");
}

TEST_F(Tile, ButtonsFollowTheAclAndTheKindAndThePanelOpensOnlyWithActions)
{
    rows = {{.name = "User", .uid = 10, .flags = 4, .bio = "Hi"},
            {.name = "Tel", .number = "+1 555"},
            {.name = "Mute", .acl1 = 0x1001, .number = "+1 556"}};
    auto* user = tile(0, 140, 182, {.baseHeight = 185, .showActions = true});
    EXPECT_EQ(shownButtons(user), (std::vector<QString>{"call", "message", "meeting"}));
    EXPECT_EQ(shownButtons(tile(1, 140, 182, {})), (std::vector<QString>{"call", "message"}));
    EXPECT_TRUE(shownButtons(tile(2, 140, 182, {})).empty());
    EXPECT_NE(user->findChild<QWidget*>("tileStar"), nullptr);
    EXPECT_EQ(user->scale(), 1);

    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(25, 25));
    QCoreApplication::sendEvent(user, &enter);
    clock().advance(ContactTile::kAnimationMs + 20);
    EXPECT_DOUBLE_EQ(user->panel(), 1);
    EXPECT_TRUE(user->findChild<QWidget*>("tilePanel")->isVisible());
    grab(*user, "contact-tile-open");

    auto* inert = tile(0, 140, 182, {});
    QCoreApplication::sendEvent(inert, &enter);
    clock().advance(ContactTile::kAnimationMs + 20);
    EXPECT_DOUBLE_EQ(inert->panel(), 0);
    grab(*inert, "contact-tile");
    QTest::mouseClick(inert, Qt::LeftButton, {}, QPoint(50, 50));
    ASSERT_TRUE(tapped);
    EXPECT_EQ(tapped->displayName(), "User");
}

// A narrow tile's button row keeps only its own side margin: (100 - 90) / 4 for a tile 100 wide.
TEST_F(Tile, ANarrowTileFitsItsThreeButtonsWithinTheRowMargin)
{
    rows = {{.name = "User", .uid = 10}};
    auto* t = tile(0, 100, 140, {.showActions = true});
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(t, &enter);
    clock().advance(ContactTile::kAnimationMs + 20);
    ASSERT_EQ(shownButtons(t).size(), 3u);
    auto* first = t->findChild<QWidget*>("tile.call");
    auto* last = t->findChild<QWidget*>("tile.meeting");
    const QRect a(first->mapTo(t, QPoint(0, 0)), first->size()), b(last->mapTo(t, QPoint(0, 0)), last->size());
    EXPECT_GE(a.left(), 2);
    EXPECT_LE(b.right(), 100 - 2);
    EXPECT_EQ(a.width(), 30);
}

// The status dot shows only for a user of the persona's roster (or the persona itself): flag bit 0
// of the users list's user.
TEST_F(Tile, TheStatusDotShowsOnlyForAUserInTheRoster)
{
    static int users = 0, user = 0;
    static uint32_t flags = 0;
    TKD_FAKE_ON(tkd_zaz_per_usersList, [](void*) -> void* { return &users; });
    TKD_FAKE_ON(tkd_zaz_ul_findUser, [](void*, uint64_t id) -> void* { return id == 10 ? &user : nullptr; });
    TKD_FAKE_ON(tkd_zaz_user_info, [](void*) {
        tkd_zaz_UserInfo i{};
        i.flags = flags;
        return i;
    });
    auto& state = TKD::Zaz::ZazState::of(ctx());
    state.init(state.client()->handle()); // the persona again, now with its users list
    rows = {{.name = "User", .uid = 10}, {.name = "Other", .uid = 11}, {.name = "Tel", .number = "+1 555"}};
    const struct {
        size_t row;
        uint32_t flags;
        bool dot;
    } cases[] = {{0, 1, true}, {0, 0, false}, {0, 2, false}, {1, 1, false}, {2, 1, false}};
    for (const auto& c : cases) {
        flags = c.flags;
        auto* t = tile(c.row, 140, 182, {}, true, true);
        EXPECT_EQ(t->findChild<QWidget*>("tileStatus") != nullptr, c.dot) << c.row << " " << c.flags;
        delete t;
    }
}

// A bio too long for two lines of the tile ends its second line in an ellipsis.
TEST_F(Tile, ABioOfThreeLinesIsCutToTwoWithAnEllipsis)
{
    rows = {{.name = "User", .uid = 10, .bio = "first line\nsecond line\nthird line"}};
    auto* t = tile(0, 140, 182, {.showActions = true});
    auto* bio = t->findChild<QLabel*>("tileBio");
    ASSERT_NE(bio, nullptr);
    const QStringList lines = bio->text().split('\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "first line");
    EXPECT_TRUE(lines[1].endsWith(QChar(0x2026))) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].startsWith("second")) << lines[1].toStdString();
}

// The name line is the display name itself, empty or not; the avatar is the contact's avatar of the
// selected persona's contacts list, which redraws it when the contact changes.
TEST_F(Tile, TheNameIsTheDisplayNameAndTheAvatarFollowsTheContactsList)
{
    rows = {{.name = "", .number = "+1 555"}, {.name = "User", .uid = 10}};
    for (size_t i : {size_t{0}, size_t{1}}) {
        auto* t = tile(i, 140, 182, {});
        auto* name = Tallik::Widgets::childOf<Tallik::Widgets::FadeText>(t, "tileNameText");
        ASSERT_TRUE(name);
        EXPECT_EQ(name->text(), i == 0 ? QString() : QString("User"));
        auto* avatar = Tallik::Widgets::childOf<Tallik::Widgets::ContactAvatar>(t);
        ASSERT_TRUE(avatar) << i;
        EXPECT_EQ(avatar->size(), t->size());
    }
}

// Infinite sides take the size the parent's layout gives; the avatar fills it.
TEST_F(Tile, AnInfiniteTileTakesItsParentsSize)
{
    rows = {{.name = "User", .uid = 10, .flags = 4}};
    const double inf = std::numeric_limits<double>::infinity();
    auto* box = new QWidget(root());
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* t = new ContactTile(ctx(), contactOf(0), inf, nullptr, true, false, inf, {}, box);
    layout->addWidget(t);
    box->resize(150, 200);
    box->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(t->size(), QSize(150, 200));
    auto* avatar = Tallik::Widgets::childOf<Tallik::Widgets::ContactAvatar>(t);
    ASSERT_TRUE(avatar);
    EXPECT_EQ(avatar->geometry(), QRect(0, 0, 150, 200));
    auto* star = t->findChild<QWidget*>("tileStar");
    ASSERT_TRUE(star);
    EXPECT_EQ(star->geometry().right(), 150 - 8 - 1);
    grab(*box, "contact-tile-infinite");
}

// A change of the row's contacts gives each tile its new contact in place: the tile under the
// pointer keeps its open panel and now shows the contact at its position.
TEST_F(Tile, ARowsTileKeepsItsOpenPanelWhenTheContactsChange)
{
    rows = {{.name = "Ann", .uid = 10, .bio = "Hi"}, {.name = "Bob", .uid = 11, .flags = 4, .bio = "Bob's bio"}};
    auto persona = TKD::Zaz::ZazState::of(ctx()).selectedPersona();
    ASSERT_TRUE(persona && persona->contactsList());
    auto filter = persona->contactsList()->createFilter(0, 1);
    auto* row = new Tallik::Contacts::ContactsRow(ctx(), filter, 182, 140, nullptr, true, {.showActions = true},
                                                  root());
    row->setGeometry(0, 0, 400, 190);
    row->show();
    settle();
    auto tileAt = [row](int i) { return dynamic_cast<ContactTile*>(row->widget()->layout()->itemAt(i)->widget()); };
    ContactTile* first = tileAt(0);
    ASSERT_TRUE(first);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(25, 25));
    QCoreApplication::sendEvent(first, &enter);
    clock().advance(ContactTile::kAnimationMs + 20);
    ASSERT_DOUBLE_EQ(first->panel(), 1);

    filterText = "bo";
    row->onContactsListUpdated();
    settle();
    EXPECT_EQ(row->tileCount(), 1);
    EXPECT_EQ(tileAt(0), first) << "the same tile";
    EXPECT_EQ(first->contact()->displayName(), "Bob");
    EXPECT_DOUBLE_EQ(first->panel(), 1);
    auto* panel = first->findChild<QWidget*>("tilePanel");
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->isVisible());
    auto* bio = first->findChild<QLabel*>("tileBio");
    ASSERT_TRUE(bio);
    EXPECT_EQ(bio->text(), "Bob's bio");
    auto* name = Tallik::Widgets::childOf<Tallik::Widgets::FadeText>(first, "tileNameText");
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), "Bob");
    EXPECT_TRUE(first->findChild<QWidget*>("tileStar"));
    grab(*first, "contact-tile-new-contact-open");
    delete row;
    filter->destroy();
}

// The row's contacts change while a panel button is held: a panel that looks the same stays, so
// the release on that button still taps it.
TEST_F(Tile, AButtonHeldWhileTheContactChangesStillTaps)
{
    rows = {{.name = "Ann", .uid = 10, .bio = "Hi"}};
    auto* t = tile(0, 140, 182, {.showActions = true});
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(25, 25));
    QCoreApplication::sendEvent(t, &enter);
    clock().advance(ContactTile::kAnimationMs + 20);
    auto* message = t->findChild<QWidget*>("tile.message");
    ASSERT_TRUE(message);
    QTest::mousePress(message, Qt::LeftButton, {}, QPoint(15, 15));

    rows[0].status = 1; // a presence change: the panel looks the same
    t->setContact(contactOf(0));
    auto* shown = t->findChild<QWidget*>("tile.message");
    ASSERT_TRUE(shown);
    QTest::mouseRelease(shown, Qt::LeftButton, {}, QPoint(15, 15));
    const auto* started = fake().last("tkd_zaz_chl_startPrivateChat");
    ASSERT_TRUE(started) << "the held button tapped";
    EXPECT_EQ(started->args.at(1), "10");

    // Another bio shows in the panel.
    rows[0].bio = "Away";
    t->setContact(contactOf(0));
    auto* bio = t->findChild<QLabel*>("tileBio");
    ASSERT_TRUE(bio);
    EXPECT_EQ(bio->text(), "Away");
}

// The panel's buttons keep their pointer state whatever the tile is given: a new size (and with it
// a new scale), a new bio or another set of allowed actions brings the buttons that stay up to
// date in place, so a button held meanwhile still taps on its release.
TEST_F(Tile, APanelButtonHeldThroughANewSizeBioAndAclStillTaps)
{
    // The same contact again, with another bio and calls forbidden.
    rows = {{.name = "Ann", .uid = 10, .bio = "Hi"}, {.name = "Ann", .uid = 10, .acl1 = 0x0001, .bio = "Away"}};
    auto* t = tile(0, 140, 140, {.baseHeight = 140, .showActions = true});
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(25, 25));
    QCoreApplication::sendEvent(t, &enter);
    clock().advance(ContactTile::kAnimationMs + 20);
    QPointer<QWidget> message = t->findChild<QWidget*>("tile.message");
    QPointer<QWidget> call = t->findChild<QWidget*>("tile.call");
    ASSERT_TRUE(message && call);
    QTest::mousePress(message, Qt::LeftButton, {}, QPoint(12, 12));

    t->setSize(180, 210); // another width, and the scale 1 + 70 / 140 / 3
    EXPECT_EQ(t->findChild<QWidget*>("tile.message"), message.data()) << "the same button";
    ASSERT_TRUE(message);
    EXPECT_EQ(message->width(), static_cast<int>(30 * t->scale()));

    t->setContact(contactOf(1));
    EXPECT_EQ(t->findChild<QWidget*>("tile.message"), message.data()) << "the same button";
    EXPECT_EQ(shownButtons(t), (std::vector<QString>{"message", "meeting"}));
    auto* bio = t->findChild<QLabel*>("tileBio");
    ASSERT_TRUE(bio);
    EXPECT_EQ(bio->text(), "Away");
    EXPECT_DOUBLE_EQ(t->panel(), 1);
    grab(*t, "contact-tile-panel-kept");

    ASSERT_TRUE(message);
    QTest::mouseRelease(message, Qt::LeftButton, {}, QPoint(12, 12));
    const auto* started = fake().last("tkd_zaz_chl_startPrivateChat");
    ASSERT_TRUE(started) << "the held button tapped";
    EXPECT_EQ(started->args.at(1), "10");
}

// A changed contact given to the tile keeps its parts: the avatar takes the contact, the name line
// its new text; the star and the verified mark stay while the contact has them, and go when not.
TEST_F(Tile, AChangedContactKeepsTheAvatarNameLineAndStar)
{
    rows = {{.name = "Ann", .uid = 10, .flags = 6}, {.name = "Anna", .uid = 10, .flags = 6}, {.name = "Bob", .uid = 11}};
    auto* t = tile(0, 140, 182, {});
    QPointer<QWidget> avatar = Tallik::Widgets::childOf<Tallik::Widgets::ContactAvatar>(t);
    QPointer<Tallik::Widgets::FadeText> name = Tallik::Widgets::childOf<Tallik::Widgets::FadeText>(t, "tileNameText");
    QPointer<QWidget> star = t->findChild<QWidget*>("tileStar");
    QPointer<QWidget> verified = t->findChild<QWidget*>("tileVerified");
    ASSERT_TRUE(avatar && name && star);
    EXPECT_TRUE(verified);

    t->setContact(contactOf(1)); // the same contact, renamed
    QCoreApplication::processEvents();
    EXPECT_EQ(Tallik::Widgets::childOf<Tallik::Widgets::ContactAvatar>(t), avatar.data()) << "kept";
    ASSERT_TRUE(name) << "kept";
    EXPECT_EQ(name->text(), "Anna");
    EXPECT_EQ(t->findChild<QWidget*>("tileStar"), star.data()) << "kept";
    EXPECT_EQ(t->findChild<QWidget*>("tileVerified"), verified.data()) << "kept";

    t->setContact(contactOf(2));
    QCoreApplication::processEvents();
    EXPECT_FALSE(t->findChild<QWidget*>("tileStar"));
    EXPECT_FALSE(t->findChild<QWidget*>("tileVerified"));
    ASSERT_TRUE(name) << "the name line stays";
    EXPECT_EQ(name->text(), "Bob");
}
