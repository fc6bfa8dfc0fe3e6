#include "Groups/GroupsFixture.h"
#include "UiSupport/UiFixture.h"

#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazState.h"
#include "Tallik/Notifications/NotificationBell.h"
#include "Tallik/Notifications/NotificationList.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Badges/UnreadBadge.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QTest>

using Groups::GroupsFixture;
using Tallik::Notifications::NotificationBell;
using Tallik::Notifications::NotificationList;

namespace {
class NotificationBellTest : public GroupsFixture {
protected:
    // A bell over chat in window, shown.
    NotificationBell* showBell(QWidget& window, std::shared_ptr<TKD::Zaz::ZazChat> chat)
    {
        window.resize(400, 300);
        auto* bell = new NotificationBell(ctx(), std::move(chat), nullptr, 10, &window);
        window.show();
        return bell;
    }
};
} // namespace

TEST_F(NotificationBellTest, TheBadgeShowsTheUnreadCountAndTheBellTogglesItsList)
{
    int32_t unread = 0;
    TKD_FAKE_ON(tkd_zaz_chat_calcUnreadMessages, [&](void*) { return unread; });
    int native = 0;
    auto chat = TKD::Zaz::ZazChat::create(ctx(), TKDFake::Handle{&native});
    {
        NotificationBell quiet(ctx(), chat, nullptr, 10);
        EXPECT_EQ(quiet.count(), 0);
        EXPECT_FALSE(Tallik::Widgets::childOf<Tallik::Widgets::UnreadBadge>(quiet, "notificationBellBadge"));
    }
    unread = 1;
    chat = TKD::Zaz::ZazChat::create(ctx(), TKDFake::Handle{&native});
    QWidget window;
    window.resize(400, 300);
    auto* bell = new NotificationBell(ctx(), chat, nullptr, 10, &window);
    window.show();
    EXPECT_EQ(bell->count(), 1);
    EXPECT_TRUE(bell->findChild<QWidget*>("notificationBellBadge"));
    bell->toggle();
    EXPECT_GE(NotificationBell::overlayId(ctx()), 1);
    bell->toggle();
    EXPECT_EQ(NotificationBell::overlayId(ctx()), -1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A click on the badge, also where it stands outside the button, toggles as the button does.
    for (const bool opens : {true, false}) {
        auto* badge = bell->findChild<QWidget*>("notificationBellBadge");
        ASSERT_TRUE(badge);
        const QPoint corner = badge->geometry().topRight() + QPoint(-1, 1);
        auto* button = bell->findChild<QWidget*>("notificationBellButton");
        ASSERT_TRUE(button);
        EXPECT_FALSE(button->geometry().contains(corner)) << "the badge stands outside the button";
        QTest::mouseClick(bell, Qt::LeftButton, {}, corner);
        EXPECT_EQ(NotificationBell::overlayId(ctx()) >= 1, opens);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(NotificationBellTest, AListThatOutlivesItsBellLeavesTheNextBellClosed)
{
    int native = 0;
    auto chat = TKD::Zaz::ZazChat::create(ctx(), TKDFake::Handle{&native});
    QWidget window;
    auto* bell = showBell(window, chat);
    bell->toggle();
    const int64_t open = NotificationBell::overlayId(ctx());
    ASSERT_GE(open, 1);
    // Another tab's header takes the bell's place; the layer lets the list go afterwards.
    delete bell;
    Tallik::Widgets::OverlayLayer::removeItem(ctx(), open);
    clock().advance(1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_LT(NotificationBell::overlayId(ctx()), 1) << "no list is open";
    NotificationBell next(ctx(), chat, nullptr, 10, &window);
    next.toggle();
    EXPECT_GE(NotificationBell::overlayId(ctx()), 1) << "one click opens the list";
    next.toggle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The bell's list shows the assistant chat of the client's selected persona at the click, whatever
// chat the bell counts.
TEST_F(NotificationBellTest, ItsListIsTheSelectedPersonasAssistantChat)
{
    int client = 0, persona = 0, chats = 0, assistant = 0, other = 0;
    TKD_FAKE_ON(tkd_zaz_cli_persona, [&persona](void*, uint64_t) -> void* { return &persona; });
    TKD_FAKE_ON(tkd_zaz_per_chatsList, [&chats](void*) -> void* { return &chats; });
    TKD_FAKE_ON(tkd_zaz_chl_assistantChat, [&assistant](void*) -> void* { return &assistant; });
    TKD::Zaz::ZazState::of(ctx()).init(TKDFake::Handle{&client});
    TKD::Zaz::ZazClient::__onStateChanged(ctx(), 0, TKD::Zaz::ZazClient::kStateReady);

    std::unique_ptr<NotificationList> made(NotificationList::createForAssistant(ctx(), nullptr));
    ASSERT_TRUE(made->chat());
    EXPECT_EQ(made->chat()->handle(), static_cast<void*>(&assistant));
    made.reset();

    QWidget window;
    window.resize(400, 300);
    auto* bell = new NotificationBell(ctx(), TKD::Zaz::ZazChat::create(ctx(), TKDFake::Handle{&other}), nullptr, 10,
                                      &window);
    window.show();
    bell->toggle();
    ASSERT_GE(NotificationBell::overlayId(ctx()), 1);
    NotificationList* shown = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* l = dynamic_cast<NotificationList*>(w)) shown = l;
    ASSERT_TRUE(shown);
    ASSERT_TRUE(shown->chat());
    EXPECT_EQ(shown->chat()->handle(), static_cast<void*>(&assistant));
    if (QWidget* top = shown->window()) top->grab().save(QString(::testing::TempDir().c_str()) + "/bell-list.png");
    bell->toggle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(NotificationBellTest, APressOnTheBellOutlastsAMessageThatComesMeanwhile)
{
    int32_t unread = 1;
    TKD_FAKE_ON(tkd_zaz_chat_calcUnreadMessages, [&](void*) { return unread; });
    int native = 0;
    auto chat = TKD::Zaz::ZazChat::create(ctx(), TKDFake::Handle{&native});
    QWidget window;
    auto* bell = showBell(window, chat);
    QPointer<QWidget> button = bell->findChild<QWidget*>("notificationBellButton");
    ASSERT_TRUE(button);
    const QPoint centre = button->rect().center();
    QTest::mousePress(button, Qt::LeftButton, {}, centre);
    unread = 2;
    chat->calcUnreadMessages(); // tells the bell
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(button) << "the bell keeps its button";
    auto* badge = Tallik::Widgets::childOf<Tallik::Widgets::UnreadBadge>(*bell, "notificationBellBadge");
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->alerts(), 2);
    QTest::mouseRelease(button, Qt::LeftButton, {}, centre);
    EXPECT_GE(NotificationBell::overlayId(ctx()), 1) << "the click opened the list";
    EXPECT_EQ(bell->findChild<QWidget*>("notificationBellButton"), button.data());
    UiSupport::UiFixture::grab(window, "notification-bell-open");
    bell->toggle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
