// The group and notification screens over a signed-in persona of the fake native side: the
// persona's own id is the owner id groups are compared with, and the notification list shows the
// assistant chat's last message.
#include "ChatPages/ChatPagesFixture.h"
#include "TKD/Zaz/ZazChat.h"
#include "Tallik/Groups/GroupPage.h"
#include "Tallik/Notifications/NotificationList.h"

#include <QLabel>

using namespace ChatPages;

namespace {

class GroupSession : public ChatPagesFixture {};

} // namespace

TEST_F(GroupSession, MyUidIsThePersonasIdThoughItsUserModelReadsNone)
{
    EXPECT_EQ(Tallik::Groups::GroupPage::myUid(ctx()), kMe);
}

TEST_F(GroupSession, TheNotificationListShowsTheAssistantChatsLastMessage)
{
    auto& message = fake().make<TKDFake::Message>();
    message.info.ts = uint64_t(1798432641) << 32;
    message.info.text = message.view("Bob invited you to join the group");
    message.info.type = 3;
    auto chat = addChat({.title = "Assistant", .lastSeconds = 0}, {kMe});
    chats[chat->handle()].lastMessage = message.handle();
    Tallik::Notifications::NotificationList list(ctx(), chat, nullptr);
    settle();
    EXPECT_FALSE(list.findChild<QWidget*>("notificationsEmpty"));
    bool shown = false;
    for (auto* l : list.findChildren<QLabel*>())
        if (l->text().contains("Bob invited you to join the group")) shown = true;
    EXPECT_TRUE(shown);
}
