// The users list of a client connected to the local service over TLS, on the virtual clock:
// roster groups with their info, a refused group info and its 30-second wait, the combined
// presence of a user with two sessions, and the own and a peer's numbers with and without a
// shared group.
#include "ClientSupport/DevChatSession.h"
#include "ServiceSupport/DevServiceFixture.h"
#include "DevService/Chat/Module.h"
#include "DevService/Server.h"
#include "TestSupport/DevChat.h"
#include "ZAZ/ContactStatus.h"
#include "ZAZ/UI/Contacts/AUsersList.h"
#include "ZAZ/UI/Contacts/ANetUserInfo.h"
#include "ZAZ/UI/Contacts/ContactInfo.h"
#include "ZAZ/UI/Session/NetClient.h"
#include "ZAZ/UI/Session/Resolver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>

using namespace ClientTest;

namespace {

// A client of the users list's tests.
struct Session : DevChatSession<> {
    ZAZ::UI::AUsersList* users() const { return client->mainPersona() ? client->mainPersona()->usersList() : nullptr; }
};

using UsersDevService = DevServiceTest;

} // namespace

TEST_F(UsersDevService, RosterGroupInfoIsAppliedAndARefusalWaitsThirtySeconds)
{
    addRosterGroup(*chat, 7, alice.id, "Team", {alice.id, bob.id});
    Session a;
    a.start(url, alice);
    ASSERT_TRUE(a.until([&] { return a.client->saw("ready"); })) << "client ready";
    ASSERT_TRUE(a.until([&] {
        ZAZ::UI::AUsersList* u = a.users();
        return u && u->findUser(bob.id, ZAZ::UI::AUsersList::RosterOnly) != nullptr;
    })) << "bob is a roster member";

    // The roster brings group 7's record and owner.
    ASSERT_TRUE(a.until([&] {
        ZAZ::UI::Group* g = a.users()->findGroup(7);
        return g && g->infoLoaded;
    }));
    a.w.ui.run([&] {
        ZAZ::UI::Group* g = a.users()->findGroup(7);
        EXPECT_EQ(g->owner, alice.id);
        EXPECT_EQ(g->contact->userInfo.firstName, "Team");
        EXPECT_EQ(g->contact->userInfo.groupId, 7u);
    });

    // A refused group info blocks new requests for 30 seconds.
    refuseGroupInfo(*chat, 1);
    const size_t before = chat->receivedCount(36);
    a.w.ui.run([&] { a.users()->groupInfo(9); });
    ASSERT_TRUE(a.until([&] { return a.users()->findGroup(9) && a.users()->findGroup(9)->retryAt != 0; }));
    const size_t asked = chat->receivedCount(36);
    EXPECT_EQ(asked, before + 1);
    a.w.advance(20000);
    a.w.ui.run([&] { a.users()->groupInfo(9); });
    a.w.settle();
    EXPECT_EQ(chat->receivedCount(36), asked) << "no request within 30 s";
    a.w.advance(11000);
    a.w.ui.run([&] { a.users()->groupInfo(9); });
    EXPECT_TRUE(chat->waitReceived(36, asked + 1, std::chrono::seconds(10))) << "asked again after 30 s";
    a.stop();
}

TEST_F(UsersDevService, PresenceOfTwoSessionsCombinesAndEndsOffline)
{
    addRosterGroup(*chat, 7, alice.id, "Team", {alice.id, bob.id});
    Session a, b1, b2;
    a.start(url, alice);
    ASSERT_TRUE(a.until([&] { return a.client->saw("ready"); }));
    b1.start(url, bob);
    b2.start(url, bob);
    ASSERT_TRUE(b1.until([&] { return b1.client->saw("ready"); }));
    ASSERT_TRUE(b2.until([&] { return b2.client->saw("ready"); }));
    b1.w.ui.run([&] { b1.client->setOnlineStatus(ZAZ::ContactStatus::Away, ""); });
    b2.w.ui.run([&] { b2.client->setOnlineStatus(ZAZ::ContactStatus::DoNotDisturb, ""); });
    auto bobStatus = [&] {
        ZAZ::UI::AUser* u = a.users() ? a.users()->findUser(bob.id, ZAZ::UI::AUsersList::Known) : nullptr;
        return u ? u->info().status().typeName : std::string("?");
    };
    EXPECT_TRUE(a.until([&] { return bobStatus() == "dnd"; })) << bobStatus();
    b2.stop();
    EXPECT_TRUE(a.until([&] { return bobStatus() == "away"; })) << bobStatus();
    b1.stop();
    EXPECT_TRUE(a.until([&] { return bobStatus().empty(); })) << "offline: " << bobStatus();
    a.stop();
}

// Each client has its own numbers and the other's, without a roster group and with both users in
// one: the own record a group brings carries no profile and leaves the own record to be resolved.
TEST_F(UsersDevService, OwnAndPeerNumbersShowWithAndWithoutASharedRosterGroup)
{
    ASSERT_TRUE(chat->profiles().addNumber(alice.id, "+14155550101", "Mobile"));
    ASSERT_TRUE(chat->profiles().addNumber(bob.id, "+14155550102", "Mobile"));
    auto listed = [](const ZAZ::UI::AUserInfo& info) {
        ZAZ::UI::ContactInfo c;
        c.fromUserInfo(info);
        std::string out;
        for (const auto& n : c.phoneNumbers) out += (out.empty() ? "" : ",") + n.e164;
        return out;
    };
    auto numbersOf = [&](Session& s, uint64_t uid) {
        ZAZ::UI::AUser* u = s.users() ? s.users()->findUser(uid, ZAZ::UI::AUsersList::Known) : nullptr;
        return u ? listed(u->info()) : std::string("?");
    };
    // The own record as the network side holds it; the persona's user is made from it.
    auto ownNumbersOf = [&](Session& s, uint64_t self) {
        std::string out = "?";
        s.w.io.run([&] {
            ZAZ::UI::Resolver* r = s.client->netClient()->needResolver(self);
            const ZAZ::UI::ANetUserInfo* info = r ? r->findUserInfo(self) : nullptr;
            if (info && info->isResolved()) out = listed(*info);
        });
        return out;
    };
    for (bool grouped : {false, true}) {
        SCOPED_TRACE(grouped ? "in one group" : "no group");
        if (grouped) addRosterGroup(*chat, 7, alice.id, "Team", {alice.id, bob.id});
        Session a, b;
        a.start(url, alice);
        b.start(url, bob);
        for (const auto& side : {std::tuple{&a, alice.id, bob.id, "+14155550101", "+14155550102"},
                                 std::tuple{&b, bob.id, alice.id, "+14155550102", "+14155550101"}}) {
            Session* s = std::get<0>(side);
            const auto self = std::get<1>(side), peer = std::get<2>(side);
            const std::string own = std::get<3>(side), number = std::get<4>(side);
            ASSERT_TRUE(s->until([&] { return s->client->saw("ready"); }));
            if (grouped) {
                ASSERT_TRUE(s->until([&] {
                    ZAZ::UI::Group* g = s->users() ? s->users()->findGroup(7) : nullptr;
                    return g && g->infoLoaded && s->users()->findUser(peer, ZAZ::UI::AUsersList::RosterOnly);
                })) << "the group and its member arrived";
            }
            s->w.ui.run([&] { s->users()->findUser(peer, ZAZ::UI::AUsersList::Create); });
            EXPECT_TRUE(s->until([&] { return numbersOf(*s, peer) == number; })) << numbersOf(*s, peer);
            EXPECT_TRUE(s->until([&] { return ownNumbersOf(*s, self) == own; })) << "own: " << ownNumbersOf(*s, self);
        }
        a.stop();
        b.stop();
    }
}
