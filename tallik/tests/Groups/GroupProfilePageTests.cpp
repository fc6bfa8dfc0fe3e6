/*
 * Drives the page that edits a group's profile through a page stack, with a fake transport in
 * place of the server. A test opens the page for a group record, usually pushes it over a bare
 * home page, and answers the recorded requests by hand. It then looks at the editor's model, the
 * request bodies and the number of pages left. Because a test gives each answer itself, it decides
 * whether a load lands before a save or in the middle of typing. Widgets are made from the stack
 * where the test needs clicks, keys or a picture.
 */
#include "GroupsFixture.h"
#include "TKD/Zaz/ZazContactInfo.h"
#include "Tallik/Groups/GroupProfilePage.h"
#include "Tallik/Utils/ViewController.h"
#include "UiSupport/UiFixture.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

using Groups::GroupsFixture;
using Tallik::Groups::GroupProfilePage;
using TKD::Zaz::ZazGroupInfo;

namespace {

class GroupProfilePageTest : public GroupsFixture {
protected:
    // The argument goes to info.userId, while groupId stays 9. The page's load carries the former,
    // so tests look for 1009 in the URL and pass 0 for a group without a subscription.
    static ZazGroupInfo group(uint64_t subscriptionId)
    {
        ZazGroupInfo g;
        g.groupId = 9;
        g.info.userId = subscriptionId;
        g.info.firstName = "Sales";
        g.info.bio = "The sales team";
        return g;
    }
    // Sits at the bottom of the stack, so a closed profile page shows as a page count that falls
    // from 2 to 1.
    struct Home : Tallik::Utils::ViewPage {
        Home() : ViewPage(false) {}
        QString title() const override { return "Home"; }
        QWidget* createWidget(Tallik::Utils::ViewController&, QWidget* parent) override { return new QWidget(parent); }
    };
};

} // namespace

TEST_F(GroupProfilePageTest, TheLoadedProfileSetsSearchVisibilityAndASaveUpdatesItAndCloses)
{
    Tallik::Utils::ViewController stack(ctx(), std::make_shared<Home>());
    auto page = GroupProfilePage::open(ctx(), group(1009));
    stack.pushPage(page);
    EXPECT_EQ(page->title(), "Edit group profile");
    EXPECT_EQ(page->appearInSearchResultHint(), "Allows other users to find this group by name");
    // No answer has come yet: the editor starts from the record given to open().
    EXPECT_EQ(page->editor.model.name, "Sales");
    EXPECT_EQ(page->editor.model.bio, "The sales team");
    EXPECT_TRUE(page->editor.strictNameCheck);
    // A name made of digits, spaces and phone punctuation, with no letter in it, is refused.
    EXPECT_FALSE(page->editor.isValidName("12 (3) +4."));
    ASSERT_FALSE(http().sent.empty());
    EXPECT_NE(last().request.url.indexOf("1009"), -1) << last().request.url.toStdString();
    last().answer(200, R"({"retcode":0,"subscription":{"id":"1009","avatar":{},)"
                       R"("customizations":{"deny_search_by_name":"on"}}})");
    // The server's flag is the reverse of the model's: deny "on" gives appearInSearch false.
    EXPECT_FALSE(page->editor.model.appearInSearch);
    {
        // The widget dies with this block, before the save below pops the page it was made from.
        std::unique_ptr<QWidget> w(stack.createWidgetWithTitle(nullptr));
        w->resize(600, 640);
        w->show();
        UiSupport::UiFixture::onWhite(*w);
        UiSupport::UiFixture::grab(*w, "group-profile");
    }

    // Edits a copy, as the editor hands over its model on save.
    auto model = page->editor.model;
    model.name = "Sales EU";
    page->doSaveProfile(model);
    EXPECT_EQ(last().request.method, "PATCH");
    // The one name field is split at the space: "Sales EU" goes out as first name "Sales" and last
    // name "EU".
    EXPECT_NE(last().request.body.indexOf(R"("first_name":"Sales","last_name":"EU")"), -1);
    EXPECT_NE(last().request.body.indexOf(R"("deny_search_by_name":"on")"), -1); // as loaded
    // The save is sent but unanswered, so the page must still be open.
    EXPECT_EQ(stack.pages().size(), 2u);
    last().answer(200, R"({"retcode":0,"subscription":{"id":"1009","avatar":{}}})");
    EXPECT_EQ(stack.pages().size(), 1u); // popped once saved
}

// The profile's answer comes while the user already types the new name: it changes only the
// search visibility, and the name field (its text, cursor and keyboard focus) stays.
TEST_F(GroupProfilePageTest, ALateProfileLoadKeepsTheNameFieldBeingTypedIn)
{
    Tallik::Utils::ViewController stack(ctx(), std::make_shared<Home>());
    auto page = GroupProfilePage::open(ctx(), group(1009));
    stack.pushPage(page);
    ASSERT_FALSE(http().sent.empty());
    // Kept from here on, since last() would name another request if typing sent one.
    RestSupport::FakeTransport::Sent* load = &last();
    ASSERT_NE(load->request.url.indexOf("1009"), -1) << load->request.url.toStdString();

    // The area of a tab: the stack's notices make its widgets anew.
    auto w = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(w.get());
    layout->setContentsMargins(0, 0, 0, 0);
    QPointer<QWidget> body;
    // deleteLater keeps the old body alive until its pending events are done, so a rebuild started
    // from one of its own handlers doesn't destroy it in mid-call.
    auto rebuild = [&] {
        if (body) {
            layout->removeWidget(body);
            body->hide();
            body->deleteLater();
        }
        body = stack.createWidgetWithTitle(w.get());
        layout->addWidget(body);
        body->show();
    };
    auto listener = stack.createListener(rebuild);
    rebuild();
    w->resize(600, 640);
    w->show();
    w->activateWindow();
    // Qt gives keyboard focus only within an active window, so hasFocus() below would fail without
    // this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    QPointer<QLineEdit> name = w->findChild<QLineEdit*>("nameField");
    ASSERT_TRUE(name);
    name->setFocus();
    // Moves the cursor behind "Sales" without selecting it, so the typed text is added and
    // replaces nothing.
    name->end(false);
    QTest::keyClicks(name, " EU");
    ASSERT_TRUE(name->hasFocus());

    load->answer(200, R"({"retcode":0,"subscription":{"id":"1009","avatar":{},)"
                      R"("customizations":{"deny_search_by_name":"on"}}})");
    QCoreApplication::processEvents();
    // Runs the deletes that are still queued; a replaced name field would otherwise live on and
    // the pointer check below would pass wrongly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_FALSE(page->editor.model.appearInSearch);
    EXPECT_FALSE(page->editor.appearInSearch.has_value());
    ASSERT_TRUE(name) << "the name field was made anew";
    EXPECT_TRUE(name->isVisible());
    EXPECT_TRUE(name->hasFocus());
    // One more key shows that the cursor stayed too: the mark must land at the end.
    QTest::keyClicks(name, "!");
    EXPECT_EQ(name->text(), "Sales EU!");
    EXPECT_EQ(page->editor.nameController()->text(), "Sales EU!");
    UiSupport::UiFixture::onWhite(*w);
    UiSupport::UiFixture::grab(*w, "group-profile-late-load-keeps-typing");
}

TEST_F(GroupProfilePageTest, AGroupWithoutSubscriptionLoadsAndSavesNothing)
{
    auto page = GroupProfilePage::open(ctx(), group(0));
    page->doSaveProfile(page->editor.model);
    page->onDelete();
    EXPECT_TRUE(http().sent.empty());
}

// A call started from one of the group's number cards in the editor closes the profile page, as
// it does on the group's own page.
TEST_F(GroupProfilePageTest, ACallFromAProfileCardClosesThePage)
{
    Tallik::Utils::ViewController stack(ctx(), std::make_shared<Home>());
    ZazGroupInfo g = group(1009);
    TKD::Zaz::ZazPhoneNumberInfo number;
    number.e164 = "15550100";
    number.display = "+15550100";
    g.info.phoneNumbers = {number};
    auto page = GroupProfilePage::open(ctx(), g);
    stack.pushPage(page);
    std::unique_ptr<QWidget> w(stack.createWidgetWithTitle(nullptr));
    w->resize(600, 900);
    w->show();
    bool answered = false;
    for (auto& sent : http().sent)
        if (sent->request.url.contains("external_configurations/user_generated_content")) {
            sent->answer(200, R"({"external_configuration":{"configuration":{"contents":[)"
                              R"({"type":"my_phone_numbers","alignment":"half_width","phone_numbers":["15550100"]}]}}})");
            answered = true;
        }
    ASSERT_TRUE(answered) << "the editor pulls the group's cards";
    QCoreApplication::processEvents();
    // More than one widget may carry this name, so hidden ones are passed over and the last
    // visible one is clicked.
    QWidget* call = nullptr;
    for (auto* c : w->findChildren<QWidget*>("numberCall"))
        if (c->isVisibleTo(w.get())) call = c;
    ASSERT_TRUE(call) << "the number card offers its call";
    QTest::mouseClick(call, Qt::LeftButton, {}, call->rect().center());
    QCoreApplication::processEvents();
    EXPECT_EQ(stack.pages().size(), 1u) << "the call closes the profile page";
}

TEST_F(GroupProfilePageTest, TheEditorLetsItsContentCardsTakeThePointer)
{
    auto page = GroupProfilePage::open(ctx(), group(0));
    EXPECT_TRUE(page->editor.contentCards);
}
