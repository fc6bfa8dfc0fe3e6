// A group chat started by alice with bob against the local service over TLS: it is known by its
// UUID until the service gives its id, then runs the actions queued meanwhile; kicking and leaving
// reach the service.
#include "ChatPairSupport/ChatPairFixture.h"
#include "UCP/PKT/RoomKick.h"
#include "UCP/PKT/RoomLaunch.h"
#include "UCP/PKT/RoomLeave.h"
#include "UCP/PKT/RoomUpdate.h"
#include "ZAZ/UI/ChatCreateInfo.h"

#include <gtest/gtest.h>

#include <string>

using namespace ClientTest;
using ZAZ::UI::AChat;

namespace {

class ChatGroup : public ChatPairFixture {
protected:
    ZAZ::UI::AChatsList* listOf(Session& s) { return s.client->mainPersona()->chatsList(); }

    // Index of the first packet of that type from alice in the service's record; -1 if none.
    int firstFromAlice(uint32_t type) const
    {
        int i = 0;
        for (auto& r : chat->received()) {
            if (r.userId == alice.id && r.type == type) return i;
            ++i;
        }
        return -1;
    }
    bool actionsDone(AChat* c) { return a.until([&] { return c->firstAction() == nullptr; }); }
};

} // namespace

TEST_F(ChatGroup, StartedGroupGetsItsIdThenRunsTheQueuedActions)
{
    AChat* c = nullptr;
    std::string uuid;
    a.w.ui.run([&] {
        ZAZ::UI::ChatCreateInfo info;
        info.members = {bob.id};
        info.title = "Plans";
        c = listOf(a)->startGroupChat(info);
        ASSERT_NE(c, nullptr);
        uuid = c->chatInfo()->data.uuid;
        EXPECT_FALSE(uuid.empty());
        EXPECT_EQ(listOf(a)->findByUUID(uuid), c);
        c->editChatProfile("Plans for May", std::string());
    });
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(a.until([&] { return !c->chatId().chatId.isZero(); })) << "no id from the service";
    ASSERT_TRUE(actionsDone(c));
    EXPECT_EQ(countFrom(UCP::PKT::RoomLaunch::kType, alice.id), 1u);
    EXPECT_EQ(countFrom(UCP::PKT::RoomUpdate::kType, alice.id, "Plans for May"), 1u);
    EXPECT_LT(firstFromAlice(UCP::PKT::RoomLaunch::kType), firstFromAlice(UCP::PKT::RoomUpdate::kType))
        << "the rename waits for the start";
    const ZAZ::UserChatID key = c->chatId();
    a.w.ui.run([&] {
        EXPECT_EQ(listOf(a)->findChat(key), c);
        EXPECT_EQ(c->title(), "Plans for May");
        EXPECT_TRUE(c->isMember(bob.id));
    });

    a.w.ui.run([&] { c->kickMember(bob.id); });
    ASSERT_TRUE(actionsDone(c));
    EXPECT_EQ(countFrom(UCP::PKT::RoomKick::kType, alice.id), 1u);

    a.w.ui.run([&] { c->leave(); });
    ASSERT_TRUE(actionsDone(c));
    EXPECT_EQ(countFrom(UCP::PKT::RoomLeave::kType, alice.id), 1u);
}
