// The session's chat events reach the chat model: a configuration value, a read mark, a close and
// a confirmed removal.
#include "ClientSupport/ClientHarness.h"
#include "UCP/PKT/ShareHistory.h"
#include "TestSupport/LogCapture.h"
#include "ZAZ/ClientImpl.h"
#include "ZAZ/ClientListener.h"
#include "ZAZ/EventRecords.h"
#include "ZAZ/HistoryRequest.h"
#include "ZAZ/ProgressStatus.h"
#include "ZAZ/UI/Chats/AChat.h"
#include "ZAZ/UI/Chats/AChatInfo.h"
#include "ZAZ/UI/Chats/AGuestInfo.h"
#include "ZAZ/UI/Chats/UCPChatInfo.h"
#include "ZAZ/UI/Session/Resolver.h"

#include <gtest/gtest.h>

using namespace ClientTest;
using namespace ZAZ::UI;
using TestSupport::LogCapture;

namespace {

// Fixture with an established client and the key of one chat owned by the client's own user. The
// tests call the listener and the resolver inside w.io.run and touch the client's chats inside
// w.ui.run, copying results into locals that are checked afterwards.
class ListenerChatEventsTest : public ClientFixture {
protected:
    void SetUp() override
    {
        ClientFixture::SetUp();
        establish();
        // The owner is known to the resolver, so it is read on the IO thread after establish(),
        // and the key can only be built after that.
        w.io.run([&] { owner = nc->mainResolver()->ownerId(); });
        key = ZAZ::UserChatID(ZAZ::ChatID(0x2000000000000009ull, 4), owner);
    }
    ZAZ::Client::Listener& listener() { return nc->session()->impl()->listener(); }
    Resolver& resolver() { return *nc->mainResolver(); }

    uint64_t owner = 0;
    ZAZ::UserChatID key;
};

TEST_F(ListenerChatEventsTest, AChatConfigurationReachesTheChatInfo)
{
    uint32_t flags = 0;
    w.io.run([&] {
        AChatInfo* info = resolver().needChatInfo(key);
        listener().zazChatConfig(0, &key, 0x102);
        flags = info->data.userFlags;
    });
    EXPECT_EQ(flags, 0x102u);
}

TEST_F(ListenerChatEventsTest, ASharedHistoryMovesTheJoinedValueWhenLiveOrFromTheSyncOnly)
{
    struct Case {
        bool history, sync;
        uint64_t joined;
    } cases[] = {
        {false, false, 100}, // live
        {true, true, 100},   // missed while away: the synchronisation brings it
        {true, false, 900},  // a page of older history changes no member
    };
    for (const Case& c : cases) {
        uint64_t joined = 0;
        w.io.run([&] {
            AChatInfo* info = resolver().needChatInfo(key);
            // Member 7 goes back to 900 in every round. A result of 100 can therefore only come
            // from the share, and 900 means that the member was left alone.
            info->data.members[7] = ChatEntry::Member{0, 0, 900};
            UCP::PKT::ShareHistory share(key.chatId, 1, 7);
            share.setU64At(40, 3);
            share.setU64At(56, 600ull << 32);
            // This is the 100 that the live row and the synchronisation row expect in joined.
            share.setU64At(64, 100);
            listener().zazOnShareHisotry(0, &share, c.history, c.sync);
        });
        w.settle();
        w.io.run([&] { joined = resolver().needChatInfo(key)->data.members[7].joined; });
        EXPECT_EQ(joined, c.joined) << "history " << c.history << " sync " << c.sync;
    }
}

TEST_F(ListenerChatEventsTest, AnEntryOfTheSameVersionMovesMarksByTheirTimesAndItsActivityCancelsARemoval)
{
    const uint64_t mark = 5ull << 32;
    ChatEntry::Member held;
    bool removed = true, knowsStranger = true;
    uint64_t activity = 0;
    w.io.run([&] {
        auto* info = static_cast<UCPChatInfo*>(resolver().needChatInfo(key));
        info->data.version = 4;
        // The values of a Member are readStatus, second and joined, in that order.
        info->data.members[7] = ChatEntry::Member{mark, 50, 0};
        info->markRemoved();
        ChatEntry entry;
        entry.chat = key;
        entry.version = 4;
        // The entry has the version already held, 4, yet this mark still counts: mark + 1 is above
        // the held mark, so it replaces it and 90 replaces 50.
        entry.members[7] = ChatEntry::Member{mark + 1, 90, 0};
        entry.members[8] = ChatEntry::Member{mark, 10, 0};
        // The last argument is the activity time. It ends up in activityTime and clears the
        // MarkRemoved flag set above.
        info->applyInfo(entry, resolver(), 700);
        held = info->data.members[7];
        knowsStranger = info->data.members.count(8) != 0;
        removed = info->hasFlag(AChatInfo::MarkRemoved);
        activity = info->activityTime;
    });
    EXPECT_EQ(held.readStatus, mark + 1);
    EXPECT_EQ(held.second, 90u) << "the mark takes its mark time";
    EXPECT_FALSE(knowsStranger) << "a mark of someone who is no member adds no member";
    EXPECT_FALSE(removed) << "a newer activity cancels the removal";
    EXPECT_EQ(activity, 700u);
}

TEST_F(ListenerChatEventsTest, AReadMarkIsJudgedByTheChatInfoWithItsMarkTime)
{
    const uint64_t mark = 5ull << 32;
    struct Case {
        uint64_t mark, time;
        uint64_t heldMark, heldTime;
    } cases[] = {
        {mark, 50, mark, 50},         // the same mark set earlier is taken
        {mark, 70, mark, 50},         // set later: ignored
        {mark + 1, 90, mark + 1, 90}, // a higher mark takes its mark time too
        {mark - 1, 10, mark + 1, 90}, // a lower one is ignored
    };
    // The pointer is fetched once and used in all later rounds, which relies on the resolver
    // keeping the info alive.
    AChatInfo* info = nullptr;
    w.io.run([&] {
        info = resolver().needChatInfo(key);
        info->data.members[7] = ChatEntry::Member{mark, 100, 0};
    });
    // The rows build on each other and must keep their order. From mark at 100, row one moves the
    // time down to 50, and row two fails because 70 is later than 50. Row three wins by its higher
    // mark although 90 is later than 50, and row four fails by its lower mark although 10 is
    // earlier than 90.
    for (const Case& c : cases) {
        uint64_t heldMark = 0, heldTime = 0;
        w.io.run([&] {
            ZAZ::ReadStatusRecord status{key, 7, c.mark, c.time};
            listener().zazMRS(0, &status);
            heldMark = info->data.members[7].readStatus;
            heldTime = info->data.members[7].second;
        });
        EXPECT_EQ(heldMark, c.heldMark) << c.mark << " at " << c.time;
        EXPECT_EQ(heldTime, c.heldTime) << c.mark << " at " << c.time;
    }
}

TEST_F(ListenerChatEventsTest, AClosedChatIsToldAndAConfirmedRemovalDropsIt)
{
    LogCapture log;
    AChat* chat = nullptr;
    // The client must hold the chat before the close arrives. Without it, findChat at the end
    // would return null with no removal at all.
    w.ui.run([&] { chat = client->needChat(key); });
    w.settle();
    w.io.run([&] { listener().zazOnCloseChat(0, owner, key.chatId); });
    w.settle();
    EXPECT_EQ(log.countContaining("::onCloseReceived()"), 1u);

    w.ui.run([&] { chat->remove(); });
    w.settle();
    w.io.run([&] {
        ZAZ::ProgressStatus done;
        done.code = ZAZ::ProgressStatus::Ok;
        // The id and the owner together name the chat to drop; they are the two halves of the key
        // that needChat was given.
        done.objectId = key.chatId;
        done.objectOwner = owner;
        listener().zazHistoryProgress(0, 12, ZAZ::HistoryRequest::DropChat, &done);
    });
    w.settle();
    // Starts as true so that the check fails unless the lookup really ran and found nothing.
    bool listed = true;
    w.ui.run([&] { listed = client->findChat(key) != nullptr; });
    EXPECT_FALSE(listed) << "the server confirmed the removal";
}

TEST_F(ListenerChatEventsTest, AnEntryForAResolvedChatWithAnUnresolvedMemberLeavesItUnresolved)
{
    bool resolved = true, received = false;
    w.io.run([&] {
        auto* info = static_cast<UCPChatInfo*>(resolver().needChatInfo(key));
        info->data.version = 4;
        // The guest is put in by hand and the chat is then forced to resolved. The entry below
        // brings the same version and no members, so only the look at the unresolved guest can
        // turn resolved back to false, while InfoReceived stays set.
        info->data.guests[4242] = makeRef<AGuestInfo>(key, 4242);
        info->setFlag(AChatInfo::InfoReceived);
        info->setResolved(true);
        ChatEntry entry;
        entry.chat = key;
        entry.version = 4;
        info->applyInfo(entry, resolver(), 0);
        resolved = info->isResolved();
        received = info->hasFlag(AChatInfo::InfoReceived);
    });
    EXPECT_TRUE(received);
    EXPECT_FALSE(resolved) << "a member info not resolved clears resolved";
}

} // namespace
