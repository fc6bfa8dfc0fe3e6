/*
 * Takes the invite, create and profile pages of a group through a page stack and checks their
 * buttons, their requests and the moment they close. The stack rests on a blank home page, so a
 * size of 2 means the page under test is still open and 1 means it has closed. What the user
 * enters lives in the page and not in its widget, so a test can build a fresh widget to see the
 * page's present state. Requests wait for the test's answer, which lets it tell closing on the tap
 * from closing on the reply.
 */
#include "GroupsFixture.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsSelectorModel.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"
#include "Tallik/Contacts/ContactsPickerWidget.h"
#include "Tallik/Groups/GroupCreatePage.h"
#include "Tallik/Groups/GroupInvitePage.h"
#include "Tallik/Groups/GroupProfilePage.h"
#include "Tallik/ProfileCards/UserGeneratedContentController.h"
#include "Tallik/Utils/ViewController.h"
#include "Tallik/Widgets/Controls/RoundLink.h"
#include "UiSupport/UiFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using Groups::GroupsFixture;
using namespace Tallik::Groups;
using TKD::Zaz::ZazContact;
using TKD::Zaz::ZazGroupInfo;

namespace {

class GroupPagesTest : public GroupsFixture {
protected:
    // The bottom of the stack: it leaves something behind when the page under test is popped, and
    // its widget is blank so that nothing of it gets into a lookup or a picture.
    struct Home : Tallik::Utils::ViewPage {
        Home() : ViewPage(false) {}
        QString title() const override { return "Home"; }
        QWidget* createWidget(Tallik::Utils::ViewController&, QWidget* parent) override { return new QWidget(parent); }
    };
    // The group's own id and its subscription id are separate numbers. Tests use 9 and 1009 so
    // that a mix-up would show, and 0 for a group without a subscription.
    static ZazGroupInfo group(uint64_t groupId, uint64_t subscriptionId)
    {
        ZazGroupInfo g;
        g.groupId = groupId;
        g.info.userId = subscriptionId;
        g.info.firstName = "Sales";
        return g;
    }
    // A userId of 0 makes a telephone contact, one that is not a user of the service.
    std::shared_ptr<ZazContact> contact(uint64_t userId, const char* name)
    {
        ZazContact::SyntheticFields f;
        f.userId = userId;
        f.displayName = name;
        return ZazContact::synthetic(ctx(), f);
    }
    // Whether the page's right button acts; a tap on it when tap.
    static bool act(Tallik::Utils::ViewPage& page, bool tap = false)
    {
        // The page builds a new button for each call, and with no parent given it belongs to this
        // function. A null result means that the page offers no button, which counts as not
        // active.
        std::unique_ptr<QWidget> b(page.rightButton(nullptr));
        if (!b) return false;
        b->show();
        auto* round = dynamic_cast<Tallik::Widgets::RoundLink*>(b.get());
        // A RoundLink carries its own disabled() state, so that is asked first; the plain Qt
        // enabled flag is read only for other widgets.
        const bool active = round ? !round->disabled() : b->isEnabled();
        if (active && tap) QTest::mouseClick(b.get(), Qt::LeftButton, {}, b->rect().center());
        return active;
    }
    // The invitations' subscription ids in the last request's body, in order.
    std::vector<std::string> invited()
    {
        const auto body = nlohmann::json::parse(last().request.body.toStdString());
        std::vector<std::string> ids;
        // A body without the "invites" key gives an empty list, the same as a body with an empty
        // array. Inside the array each id has to be a JSON string: get() throws on a number, so
        // "20" passes and 20 fails the test.
        if (!body.contains("invites")) return ids;
        for (const auto& i : body.at("invites")) ids.push_back(i.at("subscription_id").get<std::string>());
        return ids;
    }
    static bool hasLabel(QWidget& w, const QString& text)
    {
        for (auto* l : w.findChildren<QLabel*>())
            if (l->text() == text) return true;
        return false;
    }

    void SetUp() override
    {
        GroupsFixture::SetUp();
        m_stack = std::make_unique<Tallik::Utils::ViewController>(ctx(), std::make_shared<Home>());
    }
    void TearDown() override
    {
        // The stack is disposed before it is freed, and both happen before the base fixture's
        // tear-down because it was built on ctx().
        m_stack->dispose();
        m_stack.reset();
        GroupsFixture::TearDown();
    }

    Tallik::Utils::ViewController& stack() { return *m_stack; }

    std::unique_ptr<Tallik::Utils::ViewController> m_stack;
};

} // namespace

TEST_F(GroupPagesTest, TheInvitePageSendsThePickedServiceUsersInOrderAndClosesBeforeTheAnswer)
{
    struct Case {
        std::vector<uint64_t> picked;
        std::vector<std::string> sent;
        uint64_t numberUser = 0; // the user a telephone contact's number was looked up as
    } cases[] = {
        {{20, 0, 30}, {"20", "30"}}, // the telephone contact is left out
        {{0}, {}},                   // nobody to invite: the request goes without ids
        {{0}, {"40"}, 40},           // the telephone contact's number belongs to user 40
    };
    for (const Case& c : cases) {
        http().sent.clear();
        auto page = std::make_shared<GroupInvitePage>(ctx(), group(9, 1009));
        stack().pushPage(page);
        EXPECT_EQ(page->title(), "Invite to your Group");
        // Only the first case picks more than one contact, so the widget is built and its picture
        // taken once.
        if (c.picked.size() > 1) {
            std::unique_ptr<QWidget> w(stack().createWidgetWithTitle(nullptr));
            w->resize(600, 700);
            UiSupport::UiFixture::onWhite(*w);
            w->show();
            QCoreApplication::processEvents();
            EXPECT_TRUE(hasLabel(*w, "Invite to your Group"));
            UiSupport::UiFixture::grab(*w, "group-invite");
        }
        EXPECT_FALSE(act(*page)); // no selection model yet
        auto model = std::make_shared<TKD::Zaz::ZazContactsSelectorModel>(ctx());
        page->selectionState().model = model;
        EXPECT_FALSE(act(*page)); // nothing picked
        // The second argument is the user to invite. The picks 20, 0, 30 pass 20, 0 and 30, and
        // the 0 is left out of the request. In the last case contact 0 passes 40, so "40" is sent.
        for (uint64_t uid : c.picked) model->addContact(contact(uid, "Someone"), uid ? uid : c.numberUser);
        // The button goes by what is picked and not by who can be invited: with contact 0 alone it
        // is active too, and the request goes out with no ids.
        ASSERT_TRUE(act(*page, true));
        // Checked before the answer is given, so the page does not wait for the service.
        EXPECT_EQ(stack().pages().size(), 1u); // closed at once
        ASSERT_EQ(http().sent.size(), 1u);
        EXPECT_EQ(last().request.method, "POST");
        EXPECT_NE(last().request.url.indexOf("tallik/groups/9/invites/bulk"), -1) << last().request.url.toStdString();
        EXPECT_EQ(invited(), c.sent);
        last().answer(200, kOk);
    }
}

// Ticking a contact changes only the next button: the picker is not built again, so its list
// keeps its scroll position and its filter.
TEST_F(GroupPagesTest, TickingAContactKeepsTheInvitePagesPicker)
{
    auto page = std::make_shared<GroupInvitePage>(ctx(), group(9, 1009));
    stack().pushPage(page);
    std::unique_ptr<QWidget> host(new QWidget);
    host->resize(600, 700);
    auto* column = new QVBoxLayout(host.get());
    column->setContentsMargins(0, 0, 0, 0);
    // A QPointer turns null when its widget is deleted, so both the rebuild and the checks below
    // can tell a living widget from a deleted one.
    QPointer<QWidget> body;
    // Plays the part of a window that shows the stack, swapping in a new body whenever the stack's
    // listener calls. The old body is hidden at once but deleted later, since the call may come
    // from inside one of its own events, such as a tap.
    auto rebuild = [&] {
        if (body) {
            column->removeWidget(body);
            body->hide();
            body->deleteLater();
        }
        body = stack().createWidgetWithTitle(host.get());
        column->addWidget(body);
        body->show();
    };
    auto listener = stack().createListener(rebuild);
    rebuild();
    host->show();
    QCoreApplication::processEvents();
    // Reads the first RoundLink in the body on screen, and not a fresh button as act() does,
    // because the point is that the displayed one follows the selection.
    auto nextActive = [&] {
        if (!body) return false;
        for (auto* w : body->findChildren<QWidget*>())
            if (auto* round = dynamic_cast<Tallik::Widgets::RoundLink*>(w)) return !round->disabled();
        return false;
    };
    QPointer<Tallik::Contacts::ContactsPickerWidget> picker =
        Tallik::Widgets::childOf<Tallik::Contacts::ContactsPickerWidget>(body, "groupInvitePicker");
    ASSERT_TRUE(picker);
    EXPECT_FALSE(nextActive());
    picker->tapContact(contact(20, "Bob"));
    QCoreApplication::processEvents();
    // processEvents() leaves deferred deletions waiting, so they are forced here. Without this a
    // replaced picker would still be alive, and the check on the QPointer would pass even after a
    // rebuild.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(page->selectionState().isNotEmpty());
    EXPECT_TRUE(picker) << "the picker was built again";
    EXPECT_TRUE(nextActive()) << "the next button follows the selection";
    UiSupport::UiFixture::grab(*host, "group-invite-picked");
}

TEST_F(GroupPagesTest, AnInvitePageWithoutAGroupNeverActs)
{
    auto page = std::make_shared<GroupInvitePage>(ctx(), std::nullopt);
    auto model = std::make_shared<TKD::Zaz::ZazContactsSelectorModel>(ctx());
    model->addContact(contact(20, "Bob"), 20);
    page->selectionState().model = model;
    // The model does hold a contact, yet the selection counts as empty because there is no group
    // to invite it to.
    EXPECT_TRUE(page->selectionState().isEmpty());
    EXPECT_FALSE(act(*page));
    // Called directly, past the inactive button, to show that the method itself also refuses to
    // send.
    page->_inviteUsers();
    EXPECT_TRUE(http().sent.empty());
}

TEST_F(GroupPagesTest, TheCreatePageChecksTheNameStrictlyAndCreatesTheGroupWithItsFields)
{
    auto page = std::make_shared<GroupCreatePage>(ctx());
    stack().pushPage(page);
    EXPECT_EQ(page->title(), "Create new group");
    std::unique_ptr<QWidget> w(stack().createWidgetWithTitle(nullptr));
    w->resize(600, 640);
    w->show();
    // No delete button and no content cards on a new group.
    EXPECT_EQ(w->findChild<QPushButton*>("delete"), nullptr);
    EXPECT_TRUE(hasLabel(*w, "Social media"));
    EXPECT_FALSE(act(*page));
    auto* name = w->findChild<QLineEdit*>("nameField");
    ASSERT_NE(name, nullptr);
    // Digits, spaces and signs only, with no letter among them: enough to fill the field but not
    // to pass as a name.
    QTest::keyClicks(name, "12 (3) +4.");
    EXPECT_FALSE(page->editor.nameValid());
    EXPECT_FALSE(act(*page));
    w.reset(stack().createWidgetWithTitle(nullptr));
    // Either sign of the error will do: a label with the exact message, or a widget named
    // "invalidName".
    EXPECT_TRUE(hasLabel(*w, Tallik::Contacts::ProfileEditor::buildInvalidNameMessage()) ||
                !w->findChildren<QWidget*>("invalidName").isEmpty());
    // The earlier field was deleted with its widget at the reset, so it has to be looked up again
    // before it is used.
    name = w->findChild<QLineEdit*>("nameField");
    name->clear();
    QTest::keyClicks(name, "Sales EU");
    EXPECT_TRUE(page->editor.nameValid());
    QTest::keyClicks(w->findChild<QPlainTextEdit*>("bioField"), "Our team");
    // Built once more from the page, so the picture shows the name and bio as the page has kept
    // them.
    w.reset(stack().createWidgetWithTitle(nullptr));
    w->resize(600, 640);
    w->show();
    UiSupport::UiFixture::onWhite(*w);
    UiSupport::UiFixture::grab(*w, "group-create");

    ASSERT_TRUE(act(*page, true));
    ASSERT_FALSE(http().sent.empty());
    EXPECT_EQ(last().request.method, "POST");
    const auto body = nlohmann::json::parse(last().request.body.toStdString());
    EXPECT_EQ(body.dump().find("Sales EU") != std::string::npos, true) << body.dump();
    EXPECT_EQ(body.dump().find("Our team") != std::string::npos, true) << body.dump();
    last().answer(500, R"({"retcode":1})");
    clock().advance(1);
    // Two pages are the home page and this one. The second attempt below types nothing again, so
    // it works only if the name was kept.
    EXPECT_EQ(stack().pages().size(), 2u); // a failed creation keeps the input

    ASSERT_TRUE(act(*page, true));
    last().answer(200, R"({"retcode":0,"group":{"id":12,"name":"Sales EU","type":"community"}})");
    clock().advance(1);
    EXPECT_EQ(stack().pages().size(), 1u);
}

TEST_F(GroupPagesTest, TheProfilePageEditsTheGroupsCardsAndLetsThemGoWhenRemoved)
{
    auto page = GroupProfilePage::open(ctx(), group(9, 1009));
    stack().pushPage(page);
    ASSERT_NE(page->cards(), nullptr);
    EXPECT_EQ(page->cards()->accessMode(), Tallik::ProfileCards::UserGeneratedContentAccessMode::readWrite);
    // The cards belong to the group's subscription, 1009, and not to the group id 9.
    EXPECT_EQ(page->cards()->contact()->userId(), 1009u);
    {
        // The block deletes this widget before the page is popped and its cards are disposed.
        std::unique_ptr<QWidget> w(stack().createWidgetWithTitle(nullptr));
        EXPECT_NE(w->findChild<QWidget*>("group.profile.cards"), nullptr);
        auto* remove = w->findChild<QPushButton*>("delete");
        ASSERT_NE(remove, nullptr);
        EXPECT_EQ(remove->text(), "Delete group");
    }
    // Taken before the pop, because afterwards the page gives null and there would be nothing left
    // to ask whether it was disposed.
    auto cards = page->cards();
    page->popPage();
    EXPECT_TRUE(cards->disposed());
    EXPECT_EQ(page->cards(), nullptr);

    // With a subscription id of 0 there is no contact to show cards for, so none are made.
    auto bare = GroupProfilePage::open(ctx(), group(9, 0));
    EXPECT_EQ(bare->cards(), nullptr);
}

// The group editors show a bio field of two lines and offer "+ Add social media" below eight rows.
TEST_F(GroupPagesTest, TheGroupEditorsShowATwoLineBioAndAddSocialMediaBelowEightRows)
{
    auto create = std::make_shared<GroupCreatePage>(ctx());
    stack().pushPage(create);
    std::unique_ptr<QWidget> w(stack().createWidgetWithTitle(nullptr));
    auto* bio = w->findChild<QPlainTextEdit*>("bioField");
    ASSERT_NE(bio, nullptr);
    // Two lines of the field's own font plus 24 px: with a line spacing of 16 the height is 56.
    // Measuring the font keeps the check independent of the machine's fonts.
    EXPECT_EQ(bio->height(), QFontMetrics(bio->font()).lineSpacing() * 2 + 24);
    w.reset();
    stack().popPage();

    // 7 and 8 stand on either side of the limit: seven rows still offer the button, eight do not.
    for (const int rows : {5, 7, 8}) {
        ZazGroupInfo g = group(9, 1009);
        for (int i = 0; i < rows; ++i) {
            TKD::Zaz::ZazSocialIdInfo id;
            // The protocols alternate and the values are numbered, so no two rows are the same:
            // facebook team0, twitter team1, facebook team2.
            id.protocol = i % 2 ? "twitter" : "facebook";
            id.value = QString("team%1").arg(i);
            g.info.socialIds.push_back(id);
        }
        auto profile = std::make_shared<GroupProfilePage>(ctx(), g);
        stack().pushPage(profile);
        w.reset(stack().createWidgetWithTitle(nullptr));
        EXPECT_EQ(w->findChild<QWidget*>("addSocial") != nullptr, rows < 8) << rows;
        // The widget goes before its page is popped, and the next round starts again from the home
        // page alone.
        w.reset();
        stack().popPage();
    }
}
