// Sub-channels: a second identity of a session on channel n, and its release.
#include "ClientCoreSupport.h"

namespace ClientCoreTest {
namespace {

std::string subChannel(uint8_t channel, uint8_t command, uint64_t user, const std::string& entries)
{
    return packet(37, 0, 0,
                  std::string{static_cast<char>(channel), static_cast<char>(command), '\0', '\0'} + le64(user) +
                      std::string(16, '\0') + entries);
}

std::string sessionReady(uint64_t user, uint32_t channel)
{
    return packet(36, channel << 24, 0, le32(2 | 5u << 16) + le32(0) + le64(user) + std::string(16, '\0'));
}

TEST_F(ClientCore, ASecondIdentityOnAChannelActsForItsPersonaUntilReleased)
{
    auto a = session("alice");
    EXPECT_EQ(svc.chat->subChannels().assign(alice, 3, carol, "tok-3"), 1u);
    EXPECT_EQ(a->next(), subChannel(3, 1, carol, Body().str(106, "tok-3").b));
    EXPECT_EQ(a->next(), sessionReady(carol, 3));
    EXPECT_EQ(svc.chat->subChannels().assign(alice, 3, bob, "again"), 0u) << "the channel is taken";
    EXPECT_EQ(svc.chat->subChannels().assign(alice, 4, carol, "again"), 0u) << "carol has a channel";

    // A later login gets the channel again, after the session ready on channel 0.
    ChatClient a2(svc.server);
    ASSERT_NE(a2.upgrade("/chat").find(" 101 "), std::string::npos);
    a2.write(loginPacket(1, "alice", svc.token("alice")));
    for (int i = 0; i < 2; ++i) EXPECT_EQ(typeOf(a2.next().value_or("")), 1u);
    EXPECT_EQ(a2.next(), sessionReady(alice, 0));
    EXPECT_EQ(a2.next(), subChannel(3, 1, carol, Body().str(106, "tok-3").b));
    EXPECT_EQ(a2.next(), sessionReady(carol, 3));

    // Requests on channel 3 act as carol: her events, answered on channel 3.
    const uint64_t t = svc.chat->events().queue(carol, 107, "");
    svc.chat->events().queue(alice, 107, "");
    a->write(packet(44, 3u << 24, 4, eventFixed(1, 0)));
    EXPECT_EQ(a->next(), packet(44, 0x1 | 3u << 24, 4, eventFixed(107, t)));
    EXPECT_EQ(typeOf(a->next().value_or("")), 1u);

    // What goes to carol reaches the session on channel 3.
    const uint64_t pushed = svc.chat->events().push(carol, 106, Body().u64(13, 2).b);
    EXPECT_EQ(a->next(), packet(44, 3u << 24, 0, eventFixed(106, pushed) + Body().u64(13, 2).b));

    a->write(packet(44, 4u << 24, 5, eventFixed(1, 0)));
    EXPECT_EQ(a->next(), packet(2, 0x3 | 4u << 24, 5, Body().u32(1, 400).str(2, "No identity on this channel").b));

    EXPECT_EQ(a2.next(), packet(44, 3u << 24, 0, eventFixed(106, pushed) + Body().u64(13, 2).b));
    EXPECT_EQ(svc.chat->subChannels().release(alice, 3), 2u);
    EXPECT_EQ(a->next(), subChannel(3, 2, carol, ""));
    EXPECT_EQ(a2.next(), subChannel(3, 2, carol, ""));
    a->write(packet(44, 3u << 24, 6, eventFixed(1, 0)));
    EXPECT_EQ(typeOf(a->next().value_or("")), 2u) << "the channel is gone";
    svc.chat->events().push(carol, 107, "");
    expectNothingMore(*a);
    auto later = session("alice");
    expectNothingMore(*later); // released: later logins do not get it
}

TEST_F(ClientCore, APersonasStatusGoesOfflineWhenItsChannelIsReleased)
{
    RosterGroup g;
    g.id = 9;
    svc.chat->roster().putGroup(g);
    svc.chat->roster().addMember(9, bob);
    svc.chat->roster().addMember(9, carol);
    auto b = session("bob");
    auto a = session("alice");
    svc.chat->subChannels().assign(alice, 2, carol, "t");
    ASSERT_TRUE(a->take(36));
    a->write(packet(6, 2u << 24, 0, std::string(16, '\0') + le32(50) + le32(1) + le32(0)));
    auto status = b->next();
    ASSERT_TRUE(status);
    EXPECT_EQ(get64(*status, 16), carol) << "the status is carol's";
    svc.chat->subChannels().release(alice, 2);
    auto off = b->next();
    ASSERT_TRUE(off);
    EXPECT_EQ(*off, packet(7, 0, 0, le64(carol) + le32(0) + le32(get32(*status, 28))));
}

TEST(SubChannelKnobs, ChannelsOutsideOneTo255AndNoPersonaAreRefused)
{
    TempDir dir;
    Service svc(dir.path);
    EXPECT_THROW(svc.chat->subChannels().assign(svc.id("alice"), 0, 1, ""), std::invalid_argument);
    EXPECT_THROW(svc.chat->subChannels().assign(svc.id("alice"), 256, 1, ""), std::invalid_argument);
    EXPECT_THROW(svc.chat->subChannels().assign(svc.id("alice"), 1, 0, ""), std::invalid_argument);
}

} // namespace
} // namespace ClientCoreTest
