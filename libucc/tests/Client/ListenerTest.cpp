/*
 * Calls the session's listener on the IO thread, as incoming events do, and checks what reaches
 * the resolver, the request trackers, the users list, the client and the log. What the resolver
 * holds is read on the IO thread; trackers, users list and client values are read on the UI thread
 * once w.settle() has let the posted work finish. Most tests need establish() first, while the
 * error line is checked without it.
 */
#include "ZAZ/UI/Session/NetClient_listener.h"

#include "ClientSupport/ClientHarness.h"
#include "UCP/PKT/EventPacket.h"
#include "UCP/PKT/KVCursor.h"
#include "TestSupport/LogCapture.h"
#include "ZAZ/ClientImpl.h"
#include "ZAZ/Error.h"
#include "ZAZ/ContactStatus.h"
#include "ZAZ/UI/Contacts/ANetUserInfo.h"
#include "ZAZ/UI/Contacts/AContact.h"
#include "ZAZ/UI/Contacts/AUsersList.h"
#include "ZAZ/UI/Contacts/Group.h"
#include "ZAZ/UI/Session/APersona.h"
#include "UCP/PKT/KVPacket.h"
#include "ZAZ/UI/Session/F1RequestTracker.h"
#include "ZAZ/UI/Session/Resolver.h"

#include <gtest/gtest.h>

using namespace ClientTest;
using namespace ZAZ::UI;

namespace {

class ListenerTest : public ClientFixture {
protected:
    ZAZ::Client::Listener& listener() { return nc->session()->impl()->listener(); }
};

TEST_F(ListenerTest, ProgressReachesItsTrackerOnTheUIThread)
{
    establish();
    ASSERT_TRUE(client->saw("ready"));
    std::vector<uint32_t> codes;
    bool onUi = false;
    w.ui.run([&] {
        // The tracker is handed over to the client's tracker map and not released here. Its
        // callback runs on the UI thread, so codes may be read only after w.settle().
        client->requestTrackers().add(new F1RequestTracker(17, [&](ZAZ::ProgressStatus& s) {
            codes.push_back(s.code);
            onUi = w.ui.onThread();
        }));
    });
    w.io.run([&] {
        ZAZ::ProgressStatus item;
        // Code 2 is an intermediate result and leaves the tracker in place, so the final code 3
        // still finds it and then removes it. Both listener methods reach the same tracker because
        // they pass the same number, 17.
        item.code = 2;
        listener().loadChatProgress(0, 17, &item);
        ZAZ::ProgressStatus done;
        done.code = 3;
        listener().zazChatMessageProgress(0, 17, &done);
    });
    w.settle();
    EXPECT_EQ(codes, (std::vector<uint32_t>{2, 3}));
    EXPECT_TRUE(onUi);
    size_t left = 1;
    w.ui.run([&] { left = client->requestTrackers().size(); });
    EXPECT_EQ(left, 0u);
}

TEST_F(ListenerTest, ServiceEventRunsItsHookAndUnsupportedEventsNothing)
{
    establish();
    w.io.run([&] {
        // Of these three codes one is expected to run the service hook, which makes the count 1.
        // The others must pass without adding a serviceEvent.
        for (uint32_t code : {99u, 107u, 108u}) {
            auto p = RefObj::Ptr<UCP::PKT::EventPacket>::adopt(new UCP::PKT::EventPacket(0, code, 0));
            listener().zazEvent(0, p.get());
        }
    });
    w.settle();
    size_t service = 0;
    for (auto& e : client->events()) service += e == "serviceEvent" ? 1 : 0;
    EXPECT_EQ(service, 1u);
}

TEST_F(ListenerTest, RosterGroupZeroIsSkippedOthersAreKept)
{
    // The starting values are the opposite of what is expected, so each call has to change its own
    // flag.
    establish();
    bool zero = true, seven = false;
    size_t groups = 0;
    w.io.run([&] {
        const uint8_t owner[] = {83, 0, 0, 5, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        UCP::PKT::KVCursor c0(owner, sizeof owner);
        zero = listener().zazRosterGroup(0, 0, c0);
        UCP::PKT::KVCursor c7(owner, sizeof owner);
        seven = listener().zazRosterGroup(0, 7, c7);
    });
    w.settle();
    w.io.run([&] {
        groups = nc->mainResolver()->rosterGroups().size();
        // The lookup with at(7) is made only when there is a group, so an empty roster shows up as
        // a wrong count below.
        if (groups) {
            EXPECT_EQ(nc->mainResolver()->rosterGroups().at(7).owner, 9u);
        }
    });
    EXPECT_FALSE(zero);
    EXPECT_TRUE(seven);
    EXPECT_EQ(groups, 1u);
}

// The owner is kept in two places, the resolver's roster on the IO side and the Group in the
// persona's users list on the UI side. The second push must leave both at 9.
TEST_F(ListenerTest, PushedGroupInfoWithoutAnOwnerKeepsTheKnownOwner)
{
    establish();
    w.io.run([&] {
        const uint8_t owner[] = {83, 0, 0, 5, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        UCP::PKT::KVCursor first(owner, sizeof owner);
        listener().zazRosterGroup(0, 7, first);
    });
    w.settle();
    w.io.run([&] {
        // An array needs at least one element in C++; the cursor is given length 0 and so sees no
        // data.
        const uint8_t none[1] = {0};
        UCP::PKT::KVCursor second(none, 0);
        listener().zazRosterGroup(0, 7, second);
    });
    w.settle();
    uint64_t resolverOwner = 0;
    w.io.run([&] { resolverOwner = nc->mainResolver()->rosterGroups().at(7).owner; });
    uint64_t listOwner = 0;
    bool loaded = false;
    w.ui.run([&] {
        // A missing persona, list or group leaves listOwner at 0 and loaded at false, so the
        // checks below fail without a null pointer being followed.
        AUsersList* users = client->mainPersona() ? client->mainPersona()->usersList() : nullptr;
        Group* group = users ? users->findGroup(7) : nullptr;
        if (group) {
            listOwner = group->owner;
            loaded = group->infoLoaded;
        }
    });
    EXPECT_EQ(resolverOwner, 9u);
    EXPECT_EQ(listOwner, 9u);
    EXPECT_TRUE(loaded);
}

TEST_F(ListenerTest, PresenceOfTwoLocationsCombines)
{
    establish();
    auto status = [](uint32_t type) { return makeRef<ZAZ::ContactStatus>(type, ""); };
    uint32_t both = 0, afterDnd = 0, afterAll = 0;
    w.io.run([&] {
        // Everything happens in one run on the IO thread and the status is read straight after
        // each call, so no settle is needed. With Away at location 1 and DoNotDisturb at location
        // 2 the latter wins; when location 2 goes offline Away shows again, and when location 1
        // goes too the type is 0.
        ANetUserInfo* bob = nc->mainResolver()->needUserInfo(5);
        auto away = status(ZAZ::ContactStatus::Away);
        auto dnd = status(ZAZ::ContactStatus::DoNotDisturb);
        listener().zazContactStatus(0, 5, 1, away);
        listener().zazContactStatus(0, 5, 2, dnd);
        both = bob->status().type;
        listener().zazContactOffline(0, 5, 2);
        afterDnd = bob->status().type;
        listener().zazContactOffline(0, 5, 1);
        afterAll = bob->status().type;
    });
    EXPECT_EQ(both, static_cast<uint32_t>(ZAZ::ContactStatus::DoNotDisturb));
    EXPECT_EQ(afterDnd, static_cast<uint32_t>(ZAZ::ContactStatus::Away));
    EXPECT_EQ(afterAll, 0u);
}

TEST_F(ListenerTest, ServerTimeAndSelfInfoReachTheClient)
{
    establish();
    w.io.run([&] {
        // The seconds sit in the upper 32 bits, so 2000000 shifted by 32 comes back as 2000000.
        // The cast must come before the shift, since a 32-bit value cannot be shifted that far.
        listener().zazServerTime(static_cast<uint64_t>(2000000) << 32);
        listener().zazOnSelfInfo(15551234, true);
    });
    w.settle();
    uint32_t now = 0;
    uint64_t vip = 0;
    bool ott = false;
    w.ui.run([&] {
        now = client->serverTimeNow();
        vip = client->vipNumber();
        ott = client->isOTT();
    });
    EXPECT_EQ(now, 2000000u);
    EXPECT_EQ(vip, 15551234u);
    EXPECT_TRUE(ott);
}

TEST_F(ListenerTest, ErrorLineNamesTheErrorsCodeAndText)
{
    TestSupport::LogCapture log(Log::EVT);
    w.io.run([&] {
        auto error = makeRef<ZAZ::Error>(3);
        std::string text = "Connection with chat server lost.";
        // The line shows the 3 given to the constructor and this text; the 1 passed here does not
        // appear in it.
        error->set(1, text);
        listener().zazError(error);
    });
    w.settle();
    EXPECT_TRUE(log.has("ZAZ::Listener::zazError(3, Connection with chat server lost.)")) << log.lines();
}

TEST_F(ListenerTest, RecentChatItemLineNamesTheItemsChatType)
{
    establish();
    TestSupport::LogCapture log(Log::EVT);
    w.io.run([&] {
        ZAZ::ProgressStatus item;
        item.code = ZAZ::ProgressStatus::Item;
        item.objectId = ZAZ::ChatID{5, 10};
        item.kind = 1;
        // The line prints this 7 as the chat type, not the kind of 1 set above.
        item.value = 7;
        // The two halves of the time stamp are printed apart, upper first: 3 and 4 give 3.4.
        item.timeStamp = (static_cast<uint64_t>(3) << 32) | 4;
        listener().zazRecentChatsProgress(0, 21, &item, 0);
    });
    w.settle();
    EXPECT_TRUE(log.has("ZAZListener::zazRecentChatsProgress chat type: 7, cid: P:5:A@0, ts: 3.4")) << log.lines();
}

TEST_F(ListenerTest, UserInfoOfAnUnresolvedUserOnlyReachesTheWatchedContact)
{
    establish();
    constexpr uint64_t kStranger = 4242;
    // Declared outside the blocks so that the contact lives until its name is checked in the last
    // one.
    AContact::Ptr watched;
    w.ui.run([&] {
        APersona* me = client->mainPersona();
        ASSERT_NE(me, nullptr);
        watched = AContact::Ptr::adopt(new AContact(me->uid()));
        ContactInfo ab;
        ab.id = 3;
        // The user id in the contact's info is what ties the incoming user info to this contact;
        // the users list itself never learns of the user.
        ab.userId = kStranger;
        watched->setABInfo(ab);
        me->usersList()->watchContact(watched.get());
    });
    w.io.run([&] {
        auto p = RefObj::Ptr<UCP::PKT::KVPacket>::adopt(new UCP::PKT::KVPacket(0, 0, 64));
        p->addString(8, "Stella");
        // The cursor is built over the packet, so the packet has to stay alive until the listener
        // call returns.
        UCP::PKT::KVCursor c(*p);
        listener().zazUserInfo(0, kStranger, c);
    });
    w.settle();
    w.ui.run([&] {
        AUsersList* users = client->mainPersona()->usersList();
        EXPECT_EQ(users->findUser(kStranger, AUsersList::Known), nullptr) << "no temporary user is made for it";
        EXPECT_EQ(watched->userInfo.firstName, "Stella");
        users->unWatchContact(nullptr);
    });
}

} // namespace
