// The notification list over a persona's chat: it marks the chat read whenever it shows its newest
// entry, asks for older history when its last entry is in view without scrolling, and its avatars
// open the user's contact or the group's page.
#include "ChatPages/ChatPagesFixture.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazHubMeta.h"
#include "TKD/Zaz/ZazMeetingInfo.h"
#include "TKD/Zaz/ZazState.h"
#include "TKD/Zaz/ZazMessage.h"
#include "Tallik/Groups/GroupViewPage.h"
#include "Tallik/Groups/GroupsViewController.h"
#include "Tallik/Mw/MainWindowIPCHooks.h"
#include "Tallik/Notifications/NotificationBell.h"
#include "Tallik/Notifications/NotificationList.h"
#include "Tallik/Widgets/Overlay/NotificationsOverlay.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTest>

using Tallik::Notifications::NotificationList;

namespace {

// The chat's calls go to the fake library, which records them by name. The tests read the list's
// behaviour from those counts, from the hooks it calls and from the pages it opens.
class NotificationListChat : public ChatPages::ChatPagesFixture {
protected:
    std::shared_ptr<TKD::Zaz::ZazMessage> text(const char* s, uint32_t time)
    {
        auto m = std::make_shared<TKD::Zaz::ZazMessage>(ctx(), nullptr);
        m->text = s;
        m->time = time;
        return m;
    }
    // The list's marking and asking are not expected right after show(): pending work is settled,
    // the fixture's clock moves on by one, and the events that this releases are then run.
    void later()
    {
        settle();
        clock().advance(1);
        QCoreApplication::processEvents();
    }
    // The type goes into the message and into its meta alike, so both name the same kind. A user
    // of 0 stands for a message without one.
    std::shared_ptr<TKD::Zaz::ZazMessage> hub(TKD::Zaz::ZazMsgType type, uint64_t user, uint32_t time)
    {
        auto m = std::make_shared<TKD::Zaz::ZazMessage>(ctx(), nullptr);
        m->type = type;
        m->time = time;
        TKD::Zaz::ZazHubMeta meta;
        meta.type = type;
        meta.inviteId = 11;
        meta.groupId = 30;
        meta.userSubscriptionId = user;
        meta.userName = "Ann Lee";
        m->meta = meta;
        return m;
    }
    // Both counts run from the start of the test, so they are compared with values taken earlier.
    size_t reads() const { return fake().count("tkd_zaz_chat_markAsReaded"); }
    size_t historyAsks() const { return fake().count("tkd_zaz_chat_tryLoadMoreMessages"); }
};

} // namespace

TEST_F(NotificationListChat, ANewEntryIsMarkedReadAndAListThatFitsAsksOnceForOlderHistory)
{
    auto chat = addChat({.type = 1, .title = "Assistant"}, {});
    NotificationList list(ctx(), chat);
    const uint32_t now = uint32_t(QDateTime::currentSecsSinceEpoch());
    list.setMessages({text("Welcome", now - 60)});
    list.resize(NotificationList::kWidth, 420);
    list.show();
    // Taken after show() but before later(), so that calls made while the list is built and shown
    // are not mistaken for the deferred ones.
    const size_t read0 = reads(), asked0 = historyAsks();
    later();
    EXPECT_EQ(reads(), read0 + 1);
    EXPECT_EQ(historyAsks(), asked0 + 1) << "every entry in view: older history is asked for";

    // The history brought nothing more: the list rebuilds and does not ask again.
    list.onHistoryLoaded(*chat);
    later();
    EXPECT_EQ(historyAsks(), asked0 + 1);

    // A message that comes while the list is open is read at once, and the longer list asks again.
    list.setMessages({text("Meeting soon", now), text("Welcome", now - 60)});
    later();
    // Counted from read0: the first pass gave one, and the history load and the new message
    // account for the other two. History asks stand at two, as the reload with unchanged messages
    // added none.
    EXPECT_EQ(reads(), read0 + 3);
    EXPECT_EQ(historyAsks(), asked0 + 2);
}

TEST_F(NotificationListChat, AnAvatarOpensTheHubUsersContactOrTheGroupsPage)
{
    addPerson({.uid = 44, .name = "Ann Lee"});
    std::vector<uint64_t> shownContacts;
    // A call without a contact is recorded as user 0, so it shows up as {0} and cannot pass for no
    // call at all.
    Tallik::Mw::MainWindowIPCHooks::of(ctx()).showContactInfo = [&](const std::shared_ptr<TKD::Zaz::ZazContact>& c) {
        shownContacts.push_back(c ? c->userId() : 0);
    };
    auto& groups = Tallik::Groups::GroupsViewController::instance(ctx());
    // The lists below get no page stack of their own, so a group's page is looked for on this
    // controller, which is activated first.
    groups.onActivated();
    using T = TKD::Zaz::ZazMsgType;
    const uint32_t now = uint32_t(QDateTime::currentSecsSinceEpoch());
    const struct {
        T type;
        uint64_t user;
        bool contact, group;
    } cases[] = {
        {T::hubJoinRequest, 44, true, false}, // the hub user who asks to join
        {T::connectRequestConfirmed, 44, true, false},
        {T::hubInvite, 44, false, true}, // the group that invites
        {T::hubJoinRequestConfirm, 0, false, true},
        {T::hubInviteConfirm, 0, false, false}, // a user avatar of user 0 opens nothing
    };
    for (const auto& c : cases) {
        shownContacts.clear();
        // Back to the home page before each case, so that two pages afterwards mean this click
        // opened exactly one.
        groups.popToHome();
        NotificationList list(ctx(), nullptr);
        list.setMessages({hub(c.type, c.user, now)});
        list.resize(NotificationList::kWidth, 300);
        list.show();
        settle();
        auto* avatar = list.findChild<QWidget*>("notificationAvatar");
        ASSERT_TRUE(avatar) << int(c.type);
        QTest::mouseClick(avatar, Qt::LeftButton, {}, avatar->rect().center());
        EXPECT_EQ(shownContacts, c.contact ? std::vector<uint64_t>{44} : std::vector<uint64_t>{}) << int(c.type);
        // The size is checked first, so back() is not reached on an empty stack.
        const bool groupShown =
            groups.pages().size() == 2 &&
            std::dynamic_pointer_cast<Tallik::Groups::GroupViewPage>(groups.pages().back()) != nullptr;
        EXPECT_EQ(groupShown, c.group) << int(c.type);
    }
    groups.popToHome();
}

TEST_F(NotificationListChat, AMeetingEntryShowsItsSendersNameOnceTheUserArrives)
{
    // The persona's users list, linked: the sender is known by id only at first.
    tkd_zaz_UsersListLink link{};
    int users = 0;
    TKD_FAKE_ON(tkd_zaz_per_usersList, [&](void*) -> void* { return &users; });
    TKD_FAKE_ON(tkd_zaz_ul_setLink, [&](void*, const tkd_zaz_UsersListLink* l) { link = *l; });
    TKD_FAKE_ON(tkd_zaz_ul_needUser, [this](void*, uint64_t uid) -> void* { return userFor(uid); });
    auto& state = TKD::Zaz::ZazState::of(ctx());
    state.init(state.client()->handle());
    ASSERT_TRUE(link.onUserChanged);
    auto* sender = userFor(44);
    auto& native = *static_cast<TKDFake::User*>(TKDFake::Core::instance().object(sender));
    // The placeholder name has to be in the record before the list is built; otherwise the title
    // could be right from the start and the change would prove nothing.
    native.info.name = native.view("#44");

    auto m = std::make_shared<TKD::Zaz::ZazMessage>(ctx(), nullptr);
    m->type = TKD::Zaz::ZazMsgType::meetingInvite;
    m->ts = 5;
    m->time = uint32_t(QDateTime::currentSecsSinceEpoch());
    TKD::Zaz::ZazMeetingInfo info;
    info.meetingId = 900;
    info.meetingTitle = "Roadmap";
    info.status = "pending";
    info.from = 44;
    m->meta = info;
    NotificationList list(ctx(), nullptr);
    list.setMessages({m});
    list.resize(NotificationList::kWidth, 300);
    list.show();
    later();
    // The title is looked up afresh at each call, after the deferred deletions, since a rebuilt
    // entry has a new title widget and the old one could still be found.
    const auto title = [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto* t = Tallik::Widgets::childOf<Tallik::Widgets::FadeText>(list, "notificationTitle");
        return t ? t->text() : QString();
    };
    const QString before = title();
    native.info.name = native.view("Ann Lee");
    link.onUserChanged(link.refId, sender);
    later();
    EXPECT_NE(title(), before);
    EXPECT_EQ(title(), "Ann Lee") << "the entry follows its user";
}

TEST_F(NotificationListChat, TheBellsListIsAsWideAsItsAnchorAndAtMostThreeQuartersOfTheHeightBelowIt)
{
    auto chat = addChat({.type = 1, .title = "Assistant"}, {});
    auto* header = new QWidget(root());
    // The header ends at 40 + 60 = 100, so with the gap of 10 the list's top is at 110, the figure
    // used in the height check.
    header->setGeometry(0, 40, 340, 60);
    header->show();
    Tallik::Notifications::NotificationBell bell(ctx(), chat, header, 10, header);
    bell.toggle();
    later();
    auto* list = Tallik::Widgets::childOf<NotificationList>(root(), "notificationList");
    ASSERT_TRUE(list);
    // Mapped to the root, because the popup's own position is relative to its parent.
    const QRect at(list->mapTo(root(), QPoint(0, 0)), list->size());
    EXPECT_EQ(at.topLeft(), QPoint(0, 40 + 60 + 10)) << "under the header's left edge, 10 below it";
    EXPECT_EQ(at.width(), 340) << "as wide as the header";
    // The popup is the notifications overlay item, which holds the list to three quarters of the
    // height below its top whatever the window's size (the kit's overlay tests check the cap).
    const auto& items = ctx().single<Tallik::Widgets::OverlayLayer>().items();
    ASSERT_FALSE(items.empty());
    EXPECT_TRUE(dynamic_cast<Tallik::Widgets::NotificationsOverlay*>(items.back().get()));
    // Whole-number arithmetic rounds down: a root 600 high would allow 490 * 3 / 4 = 367.
    EXPECT_LE(at.height(), (root()->height() - 110) * 3 / 4) << "three quarters of the height below";
    grab(*root(), "notifications-popup");
    bell.toggle();
}
