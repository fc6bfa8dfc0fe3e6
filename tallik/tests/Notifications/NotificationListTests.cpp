/*
 * Checks the list's group entries from message to screen and back to the server. Messages made by
 * hub() go in through setMessages(), which turns them into entries and views; whether an
 * invitation shows buttons also depends on the pending invites, which the groups controller loads
 * over the fixture's fake HTTP. A click on Accept comes out as a request in http().sent. Several
 * tests hold a button down across an update, so they send the deferred deletions by hand and then
 * see through a QPointer whether the view survived.
 */
#include "Groups/GroupsFixture.h"
#include "TestSupport/TestPaths.h"

#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazHubMeta.h"
#include "TKD/Zaz/ZazMsgAttachment.h"
#include "Tallik/Notifications/NMGroupInvite.h"
#include "Tallik/Groups/GroupViewPage.h"
#include "Tallik/Notifications/NotificationList.h"
#include "Tallik/Utils/RootViewController.h"
#include "UiSupport/UiFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTest>

using Groups::GroupsFixture;
using namespace Tallik::Notifications;
using TKD::Zaz::ZazMsgType;

namespace {

class NotificationListTest : public GroupsFixture {
protected:
    // inviteId ties the message to the controller's pending invites: 11 matches the one
    // pendInvite11() loads, while 12 or 13 match none. The group is 30 throughout, and the time
    // decides the day an entry falls under.
    std::shared_ptr<TKD::Zaz::ZazMessage> hub(ZazMsgType type, int64_t inviteId, const char* user, uint32_t time)
    {
        auto m = std::make_shared<TKD::Zaz::ZazMessage>(ctx(), nullptr);
        m->type = type;
        m->time = time;
        TKD::Zaz::ZazHubMeta meta;
        meta.type = type;
        meta.inviteId = inviteId;
        meta.groupId = 30;
        meta.userName = user;
        m->meta = meta;
        return m;
    }
    // Invitation 11 to group 30 is pending for the user.
    void pendInvite11()
    {
        // Loading sends a request and last() is the newest one, so the answer has to follow
        // directly; another request in between would receive it instead. Entries shown before the
        // call are updated by it as well.
        controller().loadMyPendingInvites();
        last().answer(200, invites({invite(11, 30, "5", "3", "Design")}));
    }
    // list shown on white, 420 high, with the messages.
    static void showList(NotificationList& list, std::vector<std::shared_ptr<TKD::Zaz::ZazMessage>> messages)
    {
        UiSupport::UiFixture::onWhite(list);
        list.setMessages(std::move(messages));
        list.resize(NotificationList::kWidth, 420);
        list.show();
        QCoreApplication::processEvents();
    }
    // Needs the whole text on a single label. The search goes through all levels below w and takes
    // hidden labels too.
    static bool has(QWidget& w, const QString& text)
    {
        for (auto* l : w.findChildren<QLabel*>())
            if (l->text() == text) return true;
        return false;
    }
};

} // namespace

TEST_F(NotificationListTest, EachKindReadsItsSentenceTagAndButtons)
{
    // read() works from these names alone, without a message or a list, so the sentences can be
    // checked without building a widget.
    NMGroupInvite::Names n;
    n.hubName = "Ann Lee";
    n.groupName = "Design";
    n.senderName = "Bob";
    n.displayText = "Hello";
    using K = ZazMsgType;
    using T = NMGroupInvite::TagKind;
    struct Case {
        K kind;
        bool pending;
        QString title, text;
        T tag;
        bool buttons;
    } cases[] = {
        {K::hubInvite, true, "Design", "Ann Lee invited you to join the group", T::none, true},
        {K::hubInvite, false, "Design", "Ann Lee invited you to join the group", T::none, false},
        {K::hubJoinRequest, true, "Ann Lee", "Requested to join Design group", T::none, true},
        {K::hubInviteConfirm, true, "Ann Lee", "Accepted your invitation to Design group", T::accepted, false},
        {K::hubInviteReject, false, "Ann Lee", "Declined your invitation to Design group", T::declined, false},
        {K::hubJoinRequestConfirm, false, "Design", "Your request to join the group was approved", T::accepted, false},
        {K::hubJoinRequestDecline, false, "Design", "Your request to join the group was declined", T::declined, false},
        {K::connectRequest, true, "Ann Lee", "Sent you connect request", T::none, true},
        {K::connectRequestRejected, false, "Ann Lee", "Declined your invitation to connect", T::declined, false},
        {K::connectRequestConfirmed, false, "Ann Lee", "Accepted your invitation to connect", T::accepted, false},
        {K::regular, true, "Bob", "Hello", T::none, false},
    };
    for (const Case& c : cases) {
        // pending matters to the buttons, not to the wording: hubInvite has the same title and
        // text in both rows and loses its buttons with false. It does not bring buttons by itself
        // either, as hubInviteConfirm with true has none. The title is whoever the entry is about,
        // the group for an invitation and the user for a request to join.
        const auto r = NMGroupInvite::read(c.kind, n, c.pending);
        EXPECT_EQ(r.title, c.title) << int(c.kind);
        EXPECT_EQ(r.text, c.text) << int(c.kind);
        EXPECT_EQ(r.tag, c.tag) << int(c.kind);
        EXPECT_EQ(r.buttons, c.buttons) << int(c.kind);
    }
    // Filled in after the table, so its rows are read with the team fields empty.
    n.teamSender = "Cat";
    n.teamName = "Sales";
    n.personaName = "Support line";
    EXPECT_EQ(NMGroupInvite::read(K::teamInvite, n, false).text, "Cat invited you to Sales as Support line");
    // A team invitation does not go by the pending argument: it has buttons with false, until the
    // status in its user data says accepted, which brings the tag and takes the buttons away.
    EXPECT_TRUE(NMGroupInvite::read(K::teamInvite, n, false).buttons);
    n.teamUserData = R"({"invitation_status":"accepted"})";
    EXPECT_EQ(NMGroupInvite::read(K::teamInvite, n, false).tag, T::accepted);
    EXPECT_FALSE(NMGroupInvite::read(K::teamInvite, n, false).buttons);
}

TEST_F(NotificationListTest, ADayStartsWithAHeaderAndItsEntriesAreDivided)
{
    // Noon in local time keeps an hour's step back, to 11:00, within the same day in the zone by
    // which the days are told apart.
    const uint32_t noon = QDateTime(QDate(2026, 5, 14), QTime(12, 0)).toSecsSinceEpoch();
    const uint32_t monthBefore = QDateTime(QDate(2026, 4, 14), QTime(12, 0)).toSecsSinceEpoch();
    NotificationList list(ctx(), nullptr);
    list.setMessages({hub(ZazMsgType::hubInviteConfirm, 1, "A", noon),
                      hub(ZazMsgType::hubInviteConfirm, 2, "B", noon - 60),
                      hub(ZazMsgType::hubInviteConfirm, 3, "C", noon - 3600),
                      hub(ZazMsgType::hubInviteConfirm, 4, "D", monthBefore)});
    std::vector<int> flags;
    for (const auto& e : list.entries()) flags.push_back(e->flags());
    // 4 marks the first entry of a day and 1 an entry with another of its day below it. A opens
    // the day and has B below, giving 5; B has C below, giving 1; C ends the day with 0; D is
    // alone in its day, so 4 without a divider.
    EXPECT_EQ(flags, (std::vector<int>{4 | 1, 1, 0, 4}));
}

TEST_F(NotificationListTest, AcceptSendsConfirmedAndTheButtonsVanishBeforeTheReply)
{
    pendInvite11();
    const uint32_t now = uint32_t(QDateTime::currentSecsSinceEpoch());
    NotificationList list(ctx(), nullptr);
    showList(list, {hub(ZazMsgType::hubInvite, 11, "Ann Lee", now),
                    hub(ZazMsgType::hubJoinRequestConfirm, 12, "", now - 120),
                    hub(ZazMsgType::hubInviteReject, 13, "Bob Stone", now - 86400 * 3)});
    // save() does not create directories and would fail if the folder were missing.
    QDir().mkpath(QString(TK_BINARY_DIR) + "/grabs");
    EXPECT_TRUE(list.grab().save(QString(TK_BINARY_DIR) + "/grabs/notifications.png"));
    auto* accept = list.findChild<QWidget*>("notification.Accept");
    ASSERT_TRUE(accept);
    EXPECT_TRUE(has(list, "Ann Lee invited you to join the group"));
    // Loading the invites has already sent a request, so the click is measured by the difference.
    const size_t before = http().sent.size();
    QTest::mouseClick(accept, Qt::LeftButton);
    ASSERT_EQ(http().sent.size(), before + 1);
    EXPECT_EQ(last().request.method, "PUT");
    EXPECT_TRUE(last().request.url.endsWith("tallik/invites/11"));
    EXPECT_NE(last().request.body.indexOf("confirmed"), -1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The PUT has not been answered at this point, so the buttons went with the click itself and
    // did not wait for the server.
    EXPECT_FALSE(list.findChild<QWidget*>("notification.Accept"));
}

// An entry of any other kind reads the message's display text: an attachment without text names its file.
TEST_F(NotificationListTest, AnEntryOfAnotherKindReadsTheMessagesDisplayText)
{
    auto m = std::make_shared<TKD::Zaz::ZazMessage>(ctx(), nullptr);
    // Neither text nor a name is set on the message itself, so the file's name is the one thing
    // the entry can show.
    m->type = ZazMsgType::attachment;
    m->time = 1000;
    TKD::Zaz::ZazMsgAttachment files;
    TKD::Zaz::ZazMsgAttachmentItem item;
    item.name = "plan.pdf";
    files.items.push_back(item);
    m->meta = files;
    NotificationList list(ctx(), nullptr);
    list.setMessages({m});
    ASSERT_EQ(list.entries().size(), 1u);
    auto* text = list.findChild<QLabel*>("notificationText");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "plan.pdf");
}

// A group entry's avatar opens the group's page on the page stack of the bell's tab, also when
// another tab's stack is the active one.
TEST_F(NotificationListTest, AGroupAvatarOpensTheGroupPageOnTheListsPageStack)
{
    // A bare page to stand at the bottom of the tab's stack; the group's page is expected on top
    // of it.
    struct Home : Tallik::Utils::ViewPage {
        Home() : ViewPage(false) {}
        QString title() const override { return "Home"; }
        QWidget* createWidget(Tallik::Utils::ViewController&, QWidget* parent) override { return new QWidget(parent); }
    };
    Tallik::Utils::RootViewController tab(ctx(), std::make_shared<Home>());
    NotificationList list(ctx(), nullptr);
    // Without this call the page would go to the groups controller's stack, as in the chat tests.
    // The list is declared after tab and so is destroyed first, while the stack it was pointed at
    // still exists.
    list.setPageStack(&tab);
    list.setMessages({hub(ZazMsgType::hubInvite, 7, "Ann Lee", 1000)});
    list.resize(NotificationList::kWidth, 300);
    list.show();
    QCoreApplication::processEvents();
    auto* avatar = list.findChild<QWidget*>("notificationAvatar");
    ASSERT_TRUE(avatar);
    QTest::mouseClick(avatar, Qt::LeftButton, {}, avatar->rect().center());
    QCoreApplication::processEvents();
    ASSERT_EQ(tab.pages().size(), 2u);
    EXPECT_TRUE(dynamic_cast<Tallik::Groups::GroupViewPage*>(tab.currentPage().get()));
    tab.dispose();
}

TEST_F(NotificationListTest, WithoutEntriesItSaysSo)
{
    NotificationList list(ctx(), nullptr);
    // A message with no type, text or meta set makes no entry at all, so a list of one such
    // message counts as empty.
    auto empty = std::make_shared<TKD::Zaz::ZazMessage>(ctx(), nullptr);
    list.setMessages({empty});
    EXPECT_TRUE(list.entries().empty());
    EXPECT_TRUE(has(list, "No new notifications"));
}

// The popup takes the list's size hint: it is as tall as what it shows, a single entry or the
// empty notice, with no floor of its own.
TEST_F(NotificationListTest, TheListIsAsTallAsItsEntries)
{
    const uint32_t now = uint32_t(QDateTime::currentSecsSinceEpoch());
    NotificationList list(ctx(), nullptr);
    UiSupport::UiFixture::onWhite(list);
    list.setMessages({hub(ZazMsgType::hubInviteReject, 13, "Bob Stone", now)});
    ASSERT_EQ(list.entries().size(), 1u);
    QWidget* entry = list.findChild<QWidget*>("notificationEntry");
    ASSERT_TRUE(entry);
    // The scroll area's inner widget holds the whole column, so its hint is the full height of the
    // content, however small the viewport is.
    const int content = list.findChild<QScrollArea*>()->widget()->sizeHint().height();
    EXPECT_EQ(list.sizeHint().height(), content);
    EXPECT_LT(content, entry->sizeHint().height() + 20) << "the entry and the column's margins";
    list.resize(list.sizeHint());
    list.show();
    QCoreApplication::processEvents();
    UiSupport::UiFixture::grab(list, "notifications-one-entry");
}

TEST_F(NotificationListTest, ThePanelRoundsItsTwoBottomCorners)
{
    NotificationList list(ctx(), nullptr);
    list.setMessages({});
    list.resize(NotificationList::kWidth, 300);
    QImage image(list.size(), QImage::Format_ARGB32);
    // Red stands for "not painted": a pixel still red after rendering lies outside the panel's
    // shape.
    image.fill(Qt::red);
    // DrawChildren leaves out DrawWindowBackground, which the default flags include and which
    // would fill the whole rectangle, cut corners and all.
    list.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    const int w = list.width(), h = list.height();
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white)) << "the top corners are square";
    EXPECT_EQ(image.pixelColor(w - 1, 0), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(0, h - 1), QColor(Qt::red)) << "the bottom corners are rounded";
    EXPECT_EQ(image.pixelColor(w - 1, h - 1), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(w / 2, h - 1), QColor(Qt::white));
    // One radius above the last row the curve has ended and the left edge is straight again, so
    // the panel reaches column 0.
    EXPECT_EQ(image.pixelColor(0, h - 1 - NotificationList::kBottomRadius), QColor(Qt::white));
}

TEST_F(NotificationListTest, AChatEventKeepsTheViewsOfTheEntriesItLeavesSoAPressGoesThrough)
{
    controller().loadMyPendingInvites();
    last().answer(200, invites({invite(11, 30, "5", "3", "Design")}));
    const uint32_t now = uint32_t(QDateTime::currentSecsSinceEpoch());
    // Lends its address as the native handle. The list itself is made without a chat; this one is
    // just the argument for onHistoryLoaded().
    int native = 0;
    auto chat = TKD::Zaz::ZazChat::create(ctx(), TKDFake::Handle{&native});
    NotificationList list(ctx(), nullptr);
    UiSupport::UiFixture::onWhite(list);
    auto invited = hub(ZazMsgType::hubInvite, 11, "Ann Lee", now);
    list.setMessages({invited, hub(ZazMsgType::hubInviteReject, 13, "Bob Stone", now - 86400 * 3)});
    list.resize(NotificationList::kWidth, 420);
    list.show();
    QCoreApplication::processEvents();
    QPointer<QWidget> accept = list.findChild<QWidget*>("notification.Accept");
    ASSERT_TRUE(accept);
    const QPoint at = accept->rect().center();
    QTest::mousePress(accept, Qt::LeftButton, {}, at);
    // Older history arrives while the button is held down.
    list.onHistoryLoaded(*chat);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    ASSERT_TRUE(accept) << "the entry's view stays";
    // Being alive is not enough, since a view taken out of the layout could linger hidden.
    // isVisibleTo() asks whether the button would show whenever the list does.
    EXPECT_TRUE(accept->isVisibleTo(&list));
    UiSupport::UiFixture::grab(list, "notifications-pressed");
    const size_t before = http().sent.size();
    QTest::mouseRelease(accept, Qt::LeftButton, {}, at);
    ASSERT_EQ(http().sent.size(), before + 1) << "the press went through";
    EXPECT_TRUE(last().request.url.endsWith("tallik/invites/11"));
}

// The invitations reloaded, or a group's record, leave every entry that shows the same; an entry
// whose invite is no longer pending is made anew without its buttons.
TEST_F(NotificationListTest, AReloadOfTheInvitesKeepsTheEntriesThatShowTheSameSoAPressGoesThrough)
{
    pendInvite11();
    const uint32_t now = uint32_t(QDateTime::currentSecsSinceEpoch());
    NotificationList list(ctx(), nullptr);
    showList(list, {hub(ZazMsgType::hubInvite, 11, "Ann Lee", now),
                    hub(ZazMsgType::hubInviteReject, 13, "Bob Stone", now - 86400 * 3)});
    // Gives the entries' widgets in layout order; items without a widget, such as spacers, are
    // skipped. Comparing two such vectors tells at once whether a view was replaced, moved, added
    // or dropped.
    auto views = [&list] {
        std::vector<QWidget*> out;
        auto* body = list.findChild<QScrollArea*>()->widget();
        for (int i = 0; i < body->layout()->count(); ++i)
            if (QWidget* w = body->layout()->itemAt(i)->widget()) out.push_back(w);
        return out;
    };
    const std::vector<QWidget*> before = views();
    ASSERT_EQ(before.size(), 2u);
    QPointer<QWidget> accept = list.findChild<QWidget*>("notification.Accept");
    ASSERT_TRUE(accept);
    const QPoint at = accept->rect().center();
    QTest::mousePress(accept, Qt::LeftButton, {}, at);
    // The reply is a new one with the same content, so what counts is whether an entry would look
    // different, not whether the data arrived again.
    pendInvite11(); // the same invitation still pending
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(views(), before);
    ASSERT_TRUE(accept) << "the entry's view stays";
    const size_t sent = http().sent.size();
    QTest::mouseRelease(accept, Qt::LeftButton, {}, at);
    EXPECT_EQ(http().sent.size(), sent + 1) << "the press went through";

    controller().loadMyPendingInvites(); // answered elsewhere: no longer pending
    last().answer(200, invites({}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const std::vector<QWidget*> after = views();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_NE(after[0], before[0]) << "the invitation shows no buttons now";
    // The views are compared one by one: just the invitation is replaced, while the declined
    // entry, which the pending invites do not touch, keeps its widget.
    EXPECT_EQ(after[1], before[1]);
    EXPECT_FALSE(list.findChild<QWidget*>("notification.Accept"));
}
