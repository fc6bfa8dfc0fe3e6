#include "Groups/GroupsFixture.h"

#include "TKD/Zaz/ZazChat.h"
#include "Tallik/Notifications/NotificationBell.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Badges/UnreadBadge.h"

#include <QCoreApplication>
#include <QTest>

using Groups::GroupsFixture;
using Tallik::Notifications::NotificationBell;

namespace {
class NotificationBellTest : public GroupsFixture {};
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
        EXPECT_FALSE(quiet.findChild<Tallik::Widgets::UnreadBadge*>("notificationBellBadge"));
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
    window.resize(400, 300);
    auto* bell = new NotificationBell(ctx(), chat, nullptr, 10, &window);
    window.show();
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
