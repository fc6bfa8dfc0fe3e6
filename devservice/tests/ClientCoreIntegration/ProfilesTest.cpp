// Profile pushes to subscribers, personal invites and raw pushes.
#include "ClientCoreSupport.h"

namespace ClientCoreTest {
namespace {

TEST_F(ClientCore, ProfileChangesReachTheSubscribersOnly)
{
    auto a = session("alice");
    a->write(objectInfo(4, 1, 2, bob));
    auto info = a->next();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->substr(0, 16), packet(36, 0x3, 4, std::string(info->size() - 16, '\0')).substr(0, 16));

    DevService::Chat::User u{bob, "", "Robert Demo", "Robert", "Demo", "+15550102", "bob@example.com"};
    svc.chat->profiles().update(u, {R"({"wall":"new"})", 0, 0, 0});
    EXPECT_EQ(a->next(), packet(36, 0, 0,
                                le32(1 | 3u << 16) + le32(0) + le64(bob) + std::string(16, '\0') +
                                    Body()
                                        .str(3, "Robert Demo")
                                        .str(8, "Robert")
                                        .str(9, "Demo")
                                        .str(10, "bob@example.com")
                                        .str(72, "+15550102")
                                        .str(67, R"({"wall":"new"})")
                                        .u64(117, 0)
                                        .u32(129, 0)
                                        .u32(130, 0)
                                        .b));

    a->write(objectInfo(5, 1, 4, bob));
    EXPECT_EQ(a->next(), packet(1, 0x3, 5, ""));
    svc.chat->profiles().update(u, {});
    expectNothingMore(*a);
    EXPECT_THROW(svc.chat->profiles().update({424242, "", "x", "", "", "", ""}, {}), std::invalid_argument);
}

// A session that resolved a user shows that user's names: it hears of the user's profile changes
// without following the profile; a session that did not resolve the user hears nothing.
TEST_F(ClientCore, ProfileChangesReachTheSessionsThatResolvedTheUser)
{
    auto a = session("alice");
    auto c = session("carol");
    a->write(packet(26, 0, 3, std::string(32, '\0') + Body().u64(65, bob).close().b));
    ASSERT_TRUE(a->take(1));
    DevService::Chat::User u{bob, "", "Robert Demo", "Robert", "Demo", "+15550102", "bob@example.com"};
    svc.chat->profiles().update(u, {});
    auto pushed = a->next();
    ASSERT_TRUE(pushed);
    EXPECT_EQ(pushed->substr(0, 16), packet(36, 0, 0, std::string(pushed->size() - 16, '\0')).substr(0, 16));
    EXPECT_NE(pushed->find("Robert Demo"), std::string::npos);
    expectNothingMore(*c);
}

TEST_F(ClientCore, ProfileChangesOfRosterMembersComeAsRosterItems)
{
    salesGroup({alice, bob});
    auto a = session("alice");
    DevService::Chat::User u{bob, "", "Robert Demo", "Robert", "Demo", "+15550102", "bob@example.com"};
    svc.chat->profiles().update(u, {R"({"wall":"new"})", 5, 0, 0});
    EXPECT_EQ(a->next(), packet(10, 0, 0,
                                Body()
                                    .u64(76, 7)
                                    .close()
                                    .u64(4, bob)
                                    .u32(5, 0)
                                    .str(3, "Robert Demo")
                                    .str(8, "Robert")
                                    .str(9, "Demo")
                                    .str(10, "bob@example.com")
                                    .str(67, R"({"wall":"new"})")
                                    .u64(117, 5)
                                    .close()
                                    .b));
}

// A user's own sessions hear of its changed record as the one record of the private group 0, on
// the channel that serves the user: the signed-in user on 0, a persona on its own channel. A
// persona following its own user gets the whole record; only the signed-in user gets the short
// self form.
TEST_F(ClientCore, ProfileChangesOfTheOwnUserComeAsThePrivateGroupsRecord)
{
    auto a = session("alice");
    svc.chat->subChannels().assign(alice, 5, carol, "t");
    ASSERT_TRUE(a->take(36));
    const std::string profile = R"({"phone_numbers":[{"e164":"+12125550132"}]})";
    const auto ownRecord = [&](uint64_t id, const std::string& display, const std::string& first,
                               const std::string& email) {
        return Body()
            .u64(76, 0)
            .close()
            .u64(4, id)
            .u32(5, 0)
            .str(3, display)
            .str(8, first)
            .str(9, "Demo")
            .str(10, email)
            .str(67, profile)
            .close()
            .b;
    };
    svc.chat->profiles().update({alice, "", "Alice Demo", "Alice", "Demo", "+15550101", "alice@example.com"},
                                {profile, 0, 0, 0});
    EXPECT_EQ(a->next(), packet(10, 0, 0, ownRecord(alice, "Alice Demo", "Alice", "alice@example.com")));
    svc.chat->profiles().update({carol, "", "Carol Demo", "Carol", "Demo", "+15550103", "carol@example.com"},
                                {profile, 0, 0, 0});
    EXPECT_EQ(a->next(), packet(10, 5u << 24, 0, ownRecord(carol, "Carol Demo", "Carol", "carol@example.com")));

    a->write(objectInfo(4, 1, 2, carol, 5));
    auto persona = a->next();
    ASSERT_TRUE(persona);
    EXPECT_NE(persona->find("Carol Demo"), std::string::npos) << "a persona's own user is another user";
    a->write(objectInfo(5, 1, 2, alice));
    auto self = a->next();
    ASSERT_TRUE(self);
    EXPECT_EQ(self->find("Alice Demo"), std::string::npos) << "the signed-in user's short form";
}

TEST_F(ClientCore, PersonalInvitesAndRawPacketsArePushedOnTheUsersChannel)
{
    auto a = session("alice");
    svc.chat->pushPersonalInvite({alice, bob, "uuid-1", "data", 30, 1});
    EXPECT_EQ(a->next(), packet(29, 0, 0,
                                le64(alice) + le64(0) + le64(bob) + le32(0) + le32(1) + le64(0) +
                                    Body().str(40, "uuid-1").str(48, "data").u32(47, 30).u32(49, 1).b));

    const std::string call = packet(40, 0, 0, le16(1) + std::string(6, '\0') + le64(55) + std::string(16, '\0'));
    svc.chat->pushToUser(alice, call);
    EXPECT_EQ(a->next(), call);
    svc.chat->subChannels().assign(alice, 5, carol, "t");
    ASSERT_TRUE(a->take(36));
    svc.chat->pushToUser(carol, call);
    EXPECT_EQ(a->next(), packet(40, 5u << 24, 0, call.substr(16))) << "the persona's channel";
    EXPECT_THROW(svc.chat->pushToUser(alice, "short"), std::invalid_argument);
}

} // namespace
} // namespace ClientCoreTest
