// Chat event tasks: names, the peer whose activity a message records, and what each keeps.
#include "ZAZ/UI/Chats/ChatActivateTask.h"
#include "ZAZ/UI/Calls/ConfInviteTask.h"
#include "ZAZ/UI/Chats/GuestJoinTask.h"
#include "ZAZ/UI/Chats/GuestLeaveTask.h"
#include "ZAZ/UI/Chats/JoinTask.h"
#include "ZAZ/UI/Chats/LeaveTask.h"
#include "ZAZ/UI/Chats/MDSTask.h"
#include "ZAZ/UI/Chats/MUDTask.h"
#include "ZAZ/UI/Chats/MessageTask.h"
#include "ZAZ/UI/Chats/NotificationTask.h"
#include "ZAZ/UI/Chats/RoomUpdateTask.h"
#include "ZAZ/UI/Chats/ShareHistoryTask.h"
#include "ZAZ/UI/Chats/TouchChatTask.h"

#include <gtest/gtest.h>

using namespace ZAZ::UI;
using ZAZ::ChatID;
using ZAZ::UserChatID;

// Builds each task from its record and reads back what it kept, without running any task step.
// Names and chat ids come from the chat key, and other getters return values of the record, partly
// under another name: a room update's subject becomes the title and its time stamp the version.
// The activity test then feeds private and group messages to a static function that picks the
// peer, or 0 for none.
TEST(ChatTasks, NamesCarryTheChat)
{
    const UserChatID priv(ChatID(5, 10), 10);
    const UserChatID group(ChatID(0x1000000000000000ull, 0x2B), 7);
    auto touch = RefObj::Ptr<TouchChatTask>::adopt(new TouchChatTask(priv));
    // The two halves of the chat id print in hex and the owner in decimal, so user 10 shows as A
    // before the @ and as 10 after it.
    EXPECT_EQ(touch->taskName(), "TouchChat for chat P:5:A@10");
    auto activate = RefObj::Ptr<ChatActivateTask>::adopt(new ChatActivateTask(group, true));
    EXPECT_EQ(activate->taskName(), "ChatActivate for chat G:1000000000000000:2B@7");
    EXPECT_TRUE(activate->active());

    ZAZ::MembershipRecord m;
    m.chat = group;
    m.member = 4;
    // The temporary task lives until the end of the full expression, so its record can be read
    // here without a named pointer.
    EXPECT_EQ(RefObj::Ptr<JoinTask>::adopt(new JoinTask(m))->membership().member, 4u);
    EXPECT_EQ(RefObj::Ptr<LeaveTask>::adopt(new LeaveTask(m))->chatId(), group);
    ZAZ::RoomUpdateRecord u;
    u.chat = group;
    u.subject = "T";
    u.timeStamp = 9;
    auto room = RefObj::Ptr<RoomUpdateTask>::adopt(new RoomUpdateTask(u));
    EXPECT_EQ(room->title(), "T");
    EXPECT_EQ(room->version(), 9u);
    ZAZ::GuestRecord g;
    g.chat = group;
    g.guest = 3;
    EXPECT_EQ(RefObj::Ptr<GuestLeaveTask>::adopt(new GuestLeaveTask(g))->guestId(), 3u);
    EXPECT_EQ(RefObj::Ptr<GuestJoinTask>::adopt(new GuestJoinTask(g))->guest().guest, 3u);
    ZAZ::DeliveryStatusRecord d;
    d.chat = priv;
    d.textFive = "x";
    auto mds = RefObj::Ptr<MDSTask>::adopt(new MDSTask(d));
    EXPECT_EQ(mds->status().textFive, "x");
    auto share = RefObj::Ptr<ShareHistoryTask>::adopt(new ShareHistoryTask(group, 1, 2, 3, 4, false, true));
    // The fifth argument is the joined value; the neighbouring numbers differ so that a mix-up of
    // parameters would show.
    EXPECT_EQ(share->joined(), 4u);

    auto invite = RefObj::Ptr<ZAZ::ConfInvite>::adopt(new ZAZ::ConfInvite());
    invite->key = group;
    EXPECT_EQ(RefObj::Ptr<ConfInviteTask>::adopt(new ConfInviteTask(invite.get()))->chatId(), group);
    auto data = RefObj::Ptr<ZAZ::MessageUserData>::adopt(new ZAZ::MessageUserData());
    data->key = priv;
    EXPECT_EQ(RefObj::Ptr<MUDTask>::adopt(new MUDTask(data.get()))->chatId(), priv);
    auto note = RefObj::Ptr<ZAZ::ChatNotification>::adopt(new ZAZ::ChatNotification());
    note->key = priv;
    EXPECT_EQ(RefObj::Ptr<NotificationTask>::adopt(new NotificationTask(note.get()))->chatId(), priv);
}

// A peer is reported only for a private chat whose sender is neither the owner nor marked as a
// guest. With owner 10, sender 5 gives 5, sender 10 gives 0, and sender 5 with the mark gives 0.
// The last row has a group id as first half and gives 0 as well.
TEST(ChatTasks, MessageActivityPeer)
{
    // The first five fields fill the message and peer is the expected answer; 0 means that no
    // user's activity is recorded.
    struct Case {
        uint64_t first, second, owner, sender;
        bool guest;
        uint64_t peer;
    };
    for (const Case& c : {Case{5, 10, 10, 5, false, 5}, Case{10, 20, 10, 20, false, 20}, Case{5, 10, 10, 10, false, 0},
                          Case{5, 10, 10, 5, true, 0}, Case{0x1000000000000000ull, 10, 10, 5, false, 0}}) {
        auto message = RefObj::Ptr<ZAZ::ChatMessage>::adopt(new ZAZ::ChatMessage());
        message->key = UserChatID(ChatID(c.first, c.second), c.owner);
        message->senderId = c.sender;
        message->senderMarked = c.guest;
        EXPECT_EQ(MessageTask::activityPeer(*message), c.peer) << c.first << " " << c.sender;
        // The chat id is kept in every row, also where no activity peer exists.
        EXPECT_EQ(RefObj::Ptr<MessageTask>::adopt(new MessageTask(message.get()))->chatId(), message->key);
    }
}
