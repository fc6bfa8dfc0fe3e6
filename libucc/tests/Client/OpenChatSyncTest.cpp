// The chat infos of the resolver take what the session's open chat object already knows: when the
// resolver first meets the chat, when it invalidates it, when the chat's load completes and when
// the room is updated.
#include "ClientSupport/ClientHarness.h"
#include "ZAZ/ChatManagerImpl.h"
#include "ZAZ/ClientListener.h"
#include "ZAZ/ClientImpl.h"
#include "ZAZ/EventRecords.h"
#include "ZAZ/GroupChatImpl.h"
#include "ZAZ/ProgressStatus.h"
#include "ZAZ/UI/Chats/AChatInfo.h"
#include "ZAZ/UI/Chats/ChatEntry.h"
#include "ZAZ/UI/Chats/UCPChatInfo.h"
#include "ZAZ/UI/Session/Resolver.h"

#include <gtest/gtest.h>

using namespace ClientTest;
using namespace ZAZ::UI;

namespace {

// Fixture that gives access to both sides of a sync: session() holds the open rooms and resolver()
// holds the chat infos. Both are used on the IO thread only, and values are copied out for the
// checks.
class OpenChatSyncTest : public ClientFixture {
protected:
    ZAZ::ClientImpl& session() { return *nc->session()->impl(); }
    Resolver& resolver() { return *nc->mainResolver(); }
    // Rooms differ only in the second part of the chat id, so a test picks a fresh chat by picking
    // a number. The key contains owner, so it is valid only after SetUp has read it.
    ZAZ::UserChatID room(uint64_t second) { return ZAZ::UserChatID(ZAZ::ChatID(0x2000000000000007ull, second), owner); }
    // Opens the room in the session with a subject and an app meta at that version.
    RefObj::Ptr<ZAZ::GroupChatImpl> open(const ZAZ::UserChatID& key, uint64_t version, const std::string& subject,
                                         const std::string& info)
    {
        RefObj::Ptr<ZAZ::GroupChatImpl> g = session().chatManager().needGroupChat(key, 0, 1);
        // The version given here is the one a chat info reports after it has synced with the room.
        g->applyUpdate(version, subject, info);
        return g;
    }
    void SetUp() override
    {
        ClientFixture::SetUp();
        establish();
        w.io.run([&] { owner = resolver().ownerId(); });
    }

    uint64_t owner = 0;
};

TEST_F(OpenChatSyncTest, ANewChatInfoTakesTheOpenRoomAndItsOnDemandMark)
{
    struct Result {
        std::string title, description;
        uint64_t version = 0;
        uint32_t globalFlags = 0;
        bool resolved = false;
    };
    Result opened, unknown;
    w.io.run([&] {
        open(room(1), 5, "Team", R"({"description":"Plans"})");
        // The room has to be open before this call, because the resolver looks at the session's
        // room when it first meets the chat. The last argument, true here and false for room(2),
        // decides the lowest bit of globalFlags.
        AChatInfo* a = resolver().needChatInfo(room(1), 0, true);
        opened = {a->data.title, a->data.description, a->data.version, a->data.globalFlags, a->isResolved()};
        AChatInfo* b = resolver().needChatInfo(room(2), 0, false);
        unknown = {b->data.title, b->data.description, b->data.version, b->data.globalFlags, b->isResolved()};
    });
    EXPECT_EQ(opened.title, "Team");
    EXPECT_EQ(opened.description, "Plans");
    EXPECT_EQ(opened.version, 5u);
    EXPECT_EQ(opened.globalFlags & 1u, 1u) << "asked for on demand";
    EXPECT_TRUE(opened.resolved) << "the open room needs no resolve request";
    EXPECT_EQ(unknown.title, "");
    EXPECT_EQ(unknown.globalFlags & 1u, 0u);
    EXPECT_FALSE(unknown.resolved) << "a chat the session does not hold waits for its resolve reply";
}

TEST_F(OpenChatSyncTest, AnInvalidatedChatIsResyncedFromTheOpenRoom)
{
    std::string title;
    bool resolved = false;
    size_t unresolved = 99;
    w.io.run([&] {
        RefObj::Ptr<ZAZ::GroupChatImpl> g = open(room(3), 5, "Team", "");
        AChatInfo* info = resolver().needChatInfo(room(3));
        // Only the session's room changes here and no event is sent, so the chat info still says
        // Team. The new title must come from the sync inside invalidateChat, which also resolves
        // the chat again and so leaves the unresolved count at 0.
        g->applyUpdate(6, "Renamed", "");
        resolver().invalidateChat(info);
        title = info->data.title;
        resolved = info->isResolved();
        unresolved = resolver().unresolvedChatCount();
    });
    EXPECT_EQ(title, "Renamed");
    EXPECT_TRUE(resolved);
    EXPECT_EQ(unresolved, 0u) << "nothing left to ask the server";
}

TEST_F(OpenChatSyncTest, AnInvalidatedChatTakesTheNextEntryWhateverItsVersion)
{
    bool wasResolved = false, resolvedAgain = false;
    uint64_t version = 99;
    std::string title;
    w.io.run([&] {
        // This room is never opened in the session, so the invalidation finds nothing to sync from
        // and the chat has to wait for the next entry.
        auto* info = static_cast<UCPChatInfo*>(resolver().needChatInfo(room(20)));
        ChatEntry entry;
        entry.version = 5;
        entry.title = "Before";
        // Indexing alone adds the own user with a default Member.
        entry.members[owner];
        info->applyInfo(entry, resolver(), 0);
        wasResolved = info->isResolved();
        // The own user joined: the chat is resolved again from the service's next entry.
        resolver().invalidateChat(info);
        // The invalidation sets the version from 5 back to 0. That is why the second entry, again
        // with version 5, is accepted and its title taken.
        version = info->data.version;
        ChatEntry again = entry;
        again.title = "After";
        info->applyInfo(again, resolver(), 0);
        title = info->data.title;
        resolvedAgain = info->isResolved();
    });
    EXPECT_TRUE(wasResolved);
    EXPECT_EQ(version, 0u);
    EXPECT_EQ(title, "After") << "an entry of the same version is taken after the invalidation";
    EXPECT_TRUE(resolvedAgain);
}

TEST_F(OpenChatSyncTest, ALoadedChatAndAnUpdatedRoomSyncTheirChatInfos)
{
    std::string loadedTitle;
    bool loadedResolved = false;
    std::set<uint64_t> members;
    w.io.run([&] {
        ZAZ::Client::Listener& listener = session().listener();
        // A completed load of a chat the resolver had not met yet.
        open(room(4), 3, "Loaded", "");
        ZAZ::ProgressStatus done;
        done.code = ZAZ::ProgressStatus::Ok;
        done.objectId = room(4).chatId;
        done.objectOwner = owner;
        listener.loadChatProgress(0, 41, &done);
        // findChatInfo only looks the chat up and creates nothing, so finding it proves that the
        // completed load made the chat info.
        if (AChatInfo* info = resolver().findChatInfo(room(4))) {
            loadedTitle = info->data.title;
            loadedResolved = info->isResolved();
        }
        // A held chat info whose room gained a member the update record does not carry.
        AChatInfo* held = resolver().needChatInfo(room(5));
        // The room is opened after the chat info exists, so the info cannot have taken it when it
        // was first met. The join is known only to the room; the update record has no member list,
        // and the own user can reach the info only by a sync with the room.
        RefObj::Ptr<ZAZ::GroupChatImpl> g = open(room(5), 2, "Room", "");
        g->applyJoin(3, owner, 0);
        ZAZ::RoomUpdateRecord update;
        update.chat = room(5);
        update.subject = "Room";
        update.timeStamp = 3;
        listener.zazRoomUpdated(0, &update);
        // Only the user ids are collected, so the check is about who is a member and not about
        // marks or times.
        for (const auto& [uid, m] : held->data.members) members.insert(uid);
    });
    w.settle();
    EXPECT_EQ(loadedTitle, "Loaded");
    EXPECT_TRUE(loadedResolved);
    EXPECT_EQ(members, (std::set<uint64_t>{owner}));
}

TEST_F(OpenChatSyncTest, AnEmptiedRoomAppMetaIsTakenWithItsDescription)
{
    // Both start with a text that no sync here produces, so a value that was never copied fails
    // the checks.
    std::string appMeta = "unset", description = "unset";
    w.io.run([&] {
        AChatInfo* held = resolver().needChatInfo(room(6));
        RefObj::Ptr<ZAZ::GroupChatImpl> g = open(room(6), 2, "Room", R"({"description":"About"})");
        held->syncWithZAZChat(*g, resolver());
        EXPECT_EQ(held->data.description, "About");
        // Version 3 follows the 2 of the first sync. The description was derived from the earlier
        // app meta, so it has to go together with it.
        g->applyUpdate(3, "Room", "");
        held->syncWithZAZChat(*g, resolver());
        appMeta = held->data.appMeta;
        description = held->data.description;
    });
    w.settle();
    EXPECT_EQ(appMeta, "");
    EXPECT_EQ(description, "");
}

TEST_F(OpenChatSyncTest, AGuestThatLeavesTheOpenRoomLeavesTheUnresolvedGuests)
{
    size_t waiting = 0, left = 99, removed = 99;
    w.io.run([&] {
        // The fixture is built anew for each test, so this room(6) shares nothing with the one in
        // the test above.
        open(room(6), 2, "Room", "");
        resolver().needGuestInfo(room(6), 77);
        resolver().needGuestInfo(room(6), 78);
        waiting = resolver().unresolvedGuestCount();
        // The session's room lists no guest: the sync drops both guest infos.
        resolver().invalidateChat(resolver().needChatInfo(room(6)));
        // Two ways off the list are checked: here by a sync with a room that has no guests, and
        // below by removing guest 79 directly. The last count is 0 only if both worked.
        left = resolver().unresolvedGuestCount();
        AChatInfo* other = resolver().needChatInfo(room(7));
        resolver().needGuestInfo(room(7), 79);
        other->removeGuestInfo(79);
        removed = resolver().unresolvedGuestCount();
    });
    EXPECT_EQ(waiting, 2u);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(removed, 0u) << "a removed guest is not left behind on the list";
}

TEST_F(OpenChatSyncTest, ANewerActivityCancelsTheRemovedMark)
{
    struct Case {
        uint64_t activity;
        bool removed;
    } cases[] = {{5ull << 32, false}, {0, true}};
    for (const Case& c : cases) {
        bool removed = false;
        w.io.run([&] {
            // The newer activity uses room(11) and the zero one room(10), so the second case does
            // not start from the state the first one left behind.
            const ZAZ::UserChatID key = room(10 + (c.activity != 0));
            AChatInfo* info = resolver().needChatInfo(key);
            info->markRemoved();
            // This second call finds the chat info that already exists and hands it the activity
            // time. 5 shifted by 32 is newer than what the info holds and clears the mark; 0 is
            // not and leaves it.
            resolver().needChatInfo(key, c.activity, false);
            removed = info->hasFlag(AChatInfo::MarkRemoved);
        });
        EXPECT_EQ(removed, c.removed) << c.activity;
    }
}

} // namespace
