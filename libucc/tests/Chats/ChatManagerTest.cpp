// The chat manager and the chat objects: registration by key and class, closing on every way
// out, member positions, guests, and the handles callers get.
#include "TestSupport/LogCapture.h"
#include "Records/ZazTestSupport.h"
#include "UCP/PKT/PChatLaunch.h"
#include "UCP/PKT/RoomLaunch.h"
#include "ZAZ/Client.h"
#include "ZAZ/ChatManagerImpl.h"
#include "ZAZ/GroupChat.h"
#include "ZAZ/GroupChatImpl.h"
#include "ZAZ/PrivateChat.h"
#include "ZAZ/PrivateChatImpl.h"

#include <gtest/gtest.h>

using namespace ZazTest;
using ZAZ::ChatID;
using ZAZ::UserChatID;

namespace {

// Exercises the chat manager as a map from chat key to chat object, and the chat objects by
// feeding them launch packets and room events. The need calls create or return a chat, launches
// and joins fill its members and guests, and a removal either closes the chat, which sets its
// index to 0xFFFFFFFF, or only erases it from the map, which keeps the index. Room changes pass a
// version check first, so the order of the calls within a test matters. The last test goes through
// Client and its event loop instead of the fixture.
constexpr uint64_t kRoom = 0x2000000000000001ull;

// The order of the members matters: log is built first and destroyed last, so it is there for the
// whole life of core, and events must exist before core is built from it.
class Chats : public ::testing::Test {
protected:
    // Runs once before the first test of the suite; the tests turn raw bytes into packets with
    // receive and cast them to their launch types.
    static void SetUpTestSuite() { UCP::registerPacketFactories(); }

    ZAZ::ChatManagerImpl& manager() { return core.client->chatManager(); }

    // A PChatLaunch reply for the private chat of 5 and 42, with the given entries.
    static Bytes launchReply(const Wire& entries) { return entries.bytes(); }

    LogCapture log;
    std::vector<std::string> events;
    Core core{events};
    // User 42 is the owner in both keys, which makes 42 the own user of the room; the key prints
    // as P:5:2A@42.
    const UserChatID privateKey{ChatID::privateChat(5, 42), 42};
    const UserChatID roomKey{ChatID(kRoom, 2), 42};
};

TEST_F(Chats, NeedFindAndRemoveByKeyAndClass)
{
    // The counter covers the whole process, so the test measures against its value at the start.
    const int32_t before = ZAZ::BaseChatImpl::liveCount.load();
    auto p = manager().needPrivateChat(privateKey, 0, 7);
    ASSERT_TRUE(p);
    EXPECT_EQ(ZAZ::BaseChatImpl::liveCount.load(), before + 1);
    // The key decides alone: the new indexes 3 and 9 are ignored, and channel index 0 and chat
    // index 7 stay.
    EXPECT_EQ(manager().needPrivateChat(privateKey, 3, 9).get(), p.get());
    EXPECT_EQ(p->chatIndex(), 7u) << "an existing chat keeps its index";
    EXPECT_EQ(p->channelIndex(), 0u);
    // A chat of the other class is neither replaced nor cast; the caller gets an empty pointer and
    // has to check it.
    EXPECT_FALSE(manager().needGroupChat(privateKey, 0, 1)) << "another class under the key";
    EXPECT_FALSE(manager().findGroupChat(privateKey));
    EXPECT_EQ(manager().findChat(privateKey).get(), p.get());

    auto g = manager().needGroupChat(roomKey, 1, 4);
    ASSERT_TRUE(g);
    EXPECT_FALSE(manager().needPrivateChat(roomKey, 0, 1));
    EXPECT_EQ(manager().size(), 2u);
    // The owner is part of the key, so owner 77 does not find the room stored for owner 42.
    EXPECT_FALSE(manager().getChat({ChatID(kRoom, 2), 77})) << "the same chat of another channel user";

    manager().removeChat(privateKey);
    EXPECT_FALSE(manager().getChat(privateKey));
    // Removing closes the chat, and whoever still holds it can tell by this index.
    EXPECT_EQ(p->chatIndex(), 0xFFFFFFFFu);
    EXPECT_EQ(p->refCount(), 1) << "only the test's reference is left";
    // Removing an absent key does nothing.
    manager().removeChat(privateKey);

    manager().closeAll();
    EXPECT_EQ(manager().size(), 0u);
    EXPECT_EQ(g->chatIndex(), 0xFFFFFFFFu);
    EXPECT_EQ(g->refCount(), 1);
    // Both references must go before the count is compared, since a closed chat lives on while
    // somebody holds it.
    p = nullptr;
    g = nullptr;
    EXPECT_EQ(ZAZ::BaseChatImpl::liveCount.load(), before);
}

// Leaving differs from removeChat: the room drops out of the map but is not closed, so index 4
// remains. The second call finds nothing under the key and only logs it; g keeps the object alive,
// so its address in the log is still valid.
TEST_F(Chats, LeavingRoomErasesItWithoutClosingAndUnknownRoomIsLogged)
{
    auto g = manager().needGroupChat(roomKey, 0, 4);
    manager().onLeaveFromGroupChat(g.get());
    EXPECT_EQ(manager().size(), 0u);
    EXPECT_EQ(g->chatIndex(), 4u) << "only erased: the handle keeps the room's index";
    EXPECT_EQ(g->refCount(), 1);
    manager().onLeaveFromGroupChat(g.get());
    EXPECT_TRUE(log.has("ZAZ::ChatManagerImpl::onLeaveFromGroupChat(" +
                        Utils::format("%p", static_cast<void*>(g.get())) + ") chat G:2000000000000001:2@42 not found"));
}

// A private chat has a fixed pair of members, so a launch may move their positions but not add
// users. Entries the chat does not know are logged and skipped without stopping the rest.
TEST_F(Chats, PrivateChatLaunchAppliesMembersGuestsAndValues)
{
    auto p = manager().needPrivateChat(privateKey, 0, 7);
    EXPECT_EQ(p->members().size(), 2u);
    // Members 5 and 42; a third user and user 0 are refused; 24-byte records compare the pair.
    Bytes records24 = hex("0500000000000000 0300000000000000 0500000000000000"
                          "0900000000000000 0100000000000000 0100000000000000"
                          "0000000000000000 0100000000000000 0100000000000000"
                          "FFFF");
    Bytes records32 = hex("2A00000000000000 0100000000000000 0000000000000000 0000000000000000");
    // Entry 30 announces two guest records, each closed by end(), and the entries after them
    // belong to the chat again. The first record has guest id 0, which marks it as having none.
    Bytes wire = Wire(12, 0, 48)
                     .chatAt(32, 5, 42)
                     .at(48, 7u)
                     .eU64(11, 99)
                     .eU32(30, 2)
                     .eU64(4, 0)
                     .eStr(26, "nobody")
                     .end()
                     .eU64(4, 8)
                     .eU64(5, 1)
                     .eU64(11, 1)
                     .eStr(31, "guest")
                     .eU64(65, 6)
                     .end()
                     .eU32(1, 0)
                     .eBytes(50, records24)
                     .eBytes(143, records32)
                     .eU64(78, 1234)
                     .eU32(79, 1)
                     .eU32(56, 0)
                     .eU32(77, 0)
                     .bytes();
    auto packet = receive(wire);
    // Drops earlier lines, so the checks below, above all the count of 0, see only what
    // applyLaunch logs.
    log.clear();
    p->applyLaunch(*static_cast<UCP::PKT::PChatLaunch*>(packet.get()));
    // Entry 11 occurs twice: 99 at chat level and 1 inside a guest record. The chat keeps 99, so
    // entries of a record must not leak out to the chat.
    EXPECT_EQ(p->chatValue(), 99u);
    EXPECT_EQ(p->vip(), 1234u);
    EXPECT_TRUE(p->ott());
    const auto members = p->members();
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members.at(5), (ZAZ::BaseChatImpl::Member{3, 5, 0}));
    EXPECT_EQ(members.at(42), (ZAZ::BaseChatImpl::Member{1, 0, 0}));
    EXPECT_TRUE(log.has("ZAZ:: Member 9 not found in private chat P:5:2A@42"));
    EXPECT_TRUE(log.has("ZAZ:: Skip member 0 in private chat P:5:2A@42"));
    // The low byte of the logged code is the entry number: 0x4D is 77, which is unknown here, and
    // 0x38 is 56, which passes without a log line.
    EXPECT_TRUE(log.has("ZAZ:: skip KV entry 0x0300004D in PChatLaunch"));
    EXPECT_EQ(log.count("ZAZ:: skip KV entry 0x03000038 in PChatLaunch"), 0u);
    const auto guests = p->guests();
    ASSERT_EQ(guests.size(), 1u) << "the record without guest id is dropped";
    EXPECT_EQ(guests.at(8).textOne, "guest");
    EXPECT_EQ(guests.at(8).valueOne, 6u);
    EXPECT_EQ(p->findGuest(8).guestId, 8u);
    // A missing guest comes back as an empty record with id 0, not as an exception, and leaves a
    // log line.
    EXPECT_EQ(p->findGuest(3).guestId, 0u);
    EXPECT_TRUE(log.has("ZAZ:: BaseChatImpl[" + Utils::format("%p", static_cast<void*>(p.get())) +
                        ": P:5:2A@42] guest 3 not found"));
}

// The first two values form one position, compared first by the first number and then by the
// second, so (4, 0) beats (3, 5). The third value is judged apart from them and takes the minimum.
// In the fifth row the pair is refused while the third drops from 10 to 4; in the last the pair
// moves to (9, 0) while the third stays 10.
TEST_F(Chats, MemberPositionsOnlyMoveForward)
{
    // Entry 50 carries records with the pair alone, entry 143 records that also hold the third
    // value.
    struct Case {
        const char* name;
        uint32_t entry;
        Bytes record;
        ZAZ::BaseChatImpl::Member after;
    };
    // The member starts at (3, 5) with third value 10.
    const Case cases[] = {
        {"(3, 4) is older", 50, hex("0500000000000000 0300000000000000 0400000000000000"), {3, 5, 10}},
        {"(3, 5) is equal", 50, hex("0500000000000000 0300000000000000 0500000000000000"), {3, 5, 10}},
        {"(4, 0) is newer", 50, hex("0500000000000000 0400000000000000 0000000000000000"), {4, 0, 10}},
        {"(3, 6) is newer", 50, hex("0500000000000000 0300000000000000 0600000000000000"), {3, 6, 10}},
        {"third value takes the smaller",
         143,
         hex("0500000000000000 0100000000000000 0000000000000000 0400000000000000"),
         {3, 5, 4}},
        {"third value stays smaller",
         143,
         hex("0500000000000000 0900000000000000 0000000000000000 0B00000000000000"),
         {9, 0, 10}},
    };
    for (const Case& c : cases) {
        // Each round needs a new room with stored version 0. Otherwise the seed, version 1, would
        // meet the 2 left by the round before and be refused.
        manager().closeAll();
        auto g = manager().needGroupChat(roomKey, 0, 1);
        // Unlike a private chat, a room takes in a member it did not know, here user 5, with the
        // third value as sent.
        auto seed = receive(Wire(13, 0, 48)
                                .chatAt(16, kRoom, 2)
                                .at(40, uint64_t(1))
                                .eBytes(143, hex("0500000000000000 0300000000000000 0500000000000000 0A00000000000000"))
                                .bytes());
        ASSERT_TRUE(g->applyLaunch(*static_cast<UCP::PKT::RoomLaunch*>(seed.get())));
        auto update =
            receive(Wire(13, 0, 48).chatAt(16, kRoom, 2).at(40, uint64_t(2)).eBytes(c.entry, c.record).bytes());
        ASSERT_TRUE(g->applyLaunch(*static_cast<UCP::PKT::RoomLaunch*>(update.get()))) << c.name;
        EXPECT_EQ(g->members().at(5), c.after) << c.name;
    }
}

// A change is accepted if its version is above the stored one, and a launch also while the stored
// version is still 0. Each accepted call raises the stored version, so every line depends on those
// before it.
TEST_F(Chats, RoomVersionRules)
{
    auto g = manager().needGroupChat(roomKey, 0, 1);
    auto launch = [](uint64_t version) {
        return receive(Wire(13, 0, 48).chatAt(16, kRoom, 2).at(40, version).bytes());
    };
    // The packets stay in named variables because l0 and l7 point to them and are applied several
    // times.
    auto at0 = launch(0);
    auto at7 = launch(7);
    auto* l0 = static_cast<UCP::PKT::RoomLaunch*>(at0.get());
    auto* l7 = static_cast<UCP::PKT::RoomLaunch*>(at7.get());
    EXPECT_TRUE(g->applyLaunch(*l0)) << "version 0 over stored 0";
    EXPECT_TRUE(g->applyLaunch(*l0)) << "still stored 0";
    EXPECT_TRUE(g->applyLaunch(*l7));
    EXPECT_FALSE(g->applyLaunch(*l7));
    EXPECT_FALSE(g->applyLaunch(*l0));
    EXPECT_FALSE(g->applyJoin(7, 5, 0));
    EXPECT_TRUE(log.has("ZAZ:: skip RoomJoin for room G:2000000000000001:2@42, version 7 > 7"));
    EXPECT_TRUE(g->applyJoin(8, 5, 0));
    // The join's version, 8, becomes the new member's third value.
    EXPECT_EQ(g->members().at(5).third, 8u);
    EXPECT_TRUE(g->applyJoin(9, 6, 5)) << "6 replaces 5";
    EXPECT_EQ(g->members().count(5), 0u);
    // Neither the unknown old member 99 nor the present member 6 makes the join fail: both are
    // logged, and version 10 is taken, which is why the update with 10 is refused next.
    EXPECT_TRUE(g->applyJoin(10, 6, 99));
    EXPECT_TRUE(log.has("ZAZ:: old member 99 not found in room G:2000000000000001:2@42"));
    EXPECT_TRUE(log.has("ZAZ:: member 6 already present in room G:2000000000000001:2@42"));
    EXPECT_FALSE(g->applyUpdate(10, "s", "i"));
    EXPECT_TRUE(g->applyUpdate(11, "s", "i"));
    EXPECT_EQ(g->subject(), "s");
    // A removal uses up its version even when the member is unknown, so removing member 6 under
    // the same 12 is refused.
    EXPECT_TRUE(g->applyRemove(12, 77));
    EXPECT_TRUE(log.has("ZAZ:: member 77 not found in room G:2000000000000001:2@42"));
    EXPECT_FALSE(g->applyRemove(12, 6));
    EXPECT_EQ(g->version(), 12u);
    EXPECT_EQ(manager().size(), 1u);
    // Removing the owner of the room key means leaving the room, so it goes from the manager in
    // the same way as with onLeaveFromGroupChat.
    EXPECT_TRUE(g->applyRemove(13, 42)) << "the own user";
    EXPECT_EQ(manager().size(), 0u);
    EXPECT_EQ(g->chatIndex(), 1u) << "erased, not closed";
}

// Guests are kept by id: a second join of 9 overwrites its text "a" with "b" instead of adding an
// entry.
TEST_F(Chats, GuestsJoinLeaveAndCollect)
{
    auto g = manager().needGroupChat(roomKey, 0, 1);
    ZAZ::GuestRecord r;
    r.guest = 8;
    r.info.textOne = "a";
    g->applyGuestJoined(r);
    r.guest = 9;
    g->applyGuestJoined(r);
    r.info.textOne = "b";
    g->applyGuestJoined(r);
    // Starts with a foreign id to show that collecting adds to the caller's set and does not clear
    // it.
    std::set<uint64_t> ids{1};
    g->collectGuestIds(ids);
    EXPECT_EQ(ids, (std::set<uint64_t>{1, 8, 9}));
    EXPECT_EQ(g->findGuest(9).textOne, "b");
    r.guest = 8;
    g->applyGuestLeft(r);
    EXPECT_EQ(g->guests().size(), 1u);
}

// The class of a handle follows the stored object and not the look of its key, so the two keys are
// crossed on purpose. Forgetting a chat is only queued by the caller and takes effect when the
// loop runs.
TEST(ChatHandles, ClientHandsOutHandlesByObjectClassAndForgetsOnTheLoop)
{
    LogCapture log;
    ASIO::EventLoop loop(false);
    std::vector<std::string> events;
    auto client = makeRef<ZAZ::Client>(loop, new EventListener(events), std::string("TEST"));
    // A reference into the client, so it may not be used once client is released.
    ZAZ::ChatManagerImpl& m = client->impl()->chatManager();
    const UserChatID room{ChatID(kRoom, 2), 0};
    const UserChatID priv{ChatID(5, 6), 0};
    // A room object under a private-looking key and the other way round.
    auto odd = m.needGroupChat(priv, 0, 1);
    auto r = m.needPrivateChat(room, 0, 1);
    auto a = client->getChat(priv);
    auto b = client->getChat(room);
    ASSERT_TRUE(a && b);
    EXPECT_NE(dynamic_cast<ZAZ::GroupChat*>(a.get()), nullptr);
    EXPECT_NE(dynamic_cast<ZAZ::PrivateChat*>(b.get()), nullptr);
    EXPECT_EQ(a->chatKey(), priv);
    EXPECT_EQ(a->chatIndex(), 1u);
    // An unknown key gives an empty handle and does not create a chat.
    EXPECT_FALSE(client->getChat({ChatID(9, 9), 0}));

    client->forgetChat(priv);
    EXPECT_TRUE(m.getChat(priv)) << "removed on the network loop";
    for (int i = 0; i < 10; ++i) {
        // An io_context that has run out of work counts as stopped, and poll would then return at
        // once; restart clears that state before each round.
        loop.ioContext().restart();
        loop.ioContext().poll();
    }
    EXPECT_FALSE(m.getChat(priv));
    EXPECT_EQ(a->chatIndex(), 0xFFFFFFFFu) << "the handle keeps the closed chat";
    m.closeAll();
    a.reset();
    b.reset();
    odd = nullptr;
    r = nullptr;
    client = nullptr;
    // Runs whatever the release of the client left in the queue while loop, events and log still
    // exist.
    for (int i = 0; i < 10; ++i) {
        loop.ioContext().restart();
        loop.ioContext().poll();
    }
}

} // namespace
