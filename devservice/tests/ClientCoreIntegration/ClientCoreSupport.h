#pragma once
// Test support for the chat server's client-core areas: request bytes, the demo users' contact
// records and a service whose users share roster groups.
#include "ChatIntegration/ChatTestSupport.h"
#include "DevService/Chat/Events.h"
#include "DevService/Chat/Presence.h"
#include "DevService/Chat/Profiles.h"
#include "DevService/Chat/Resolve.h"
#include "DevService/Chat/Roster.h"
#include "DevService/Chat/SubChannels.h"

namespace ClientCoreTest {

using namespace ChatTest;
using DevService::Chat::RosterGroup;

inline std::string le16(uint16_t v)
{
    return std::string(reinterpret_cast<const char*>(&v), 2);
}

// An ObjectInfo request: kind and command, the object id, zeros after it; on a channel.
inline std::string objectInfo(uint32_t rid, uint16_t kind, uint16_t command, uint64_t id, uint32_t channel = 0)
{
    return packet(36, channel << 24, rid, le16(kind) + le16(command) + le32(0) + le64(id) + std::string(16, '\0'));
}

// The fixed part of an EventPacket: command or code, a reserved word, the value, zeros.
inline std::string eventFixed(uint32_t code, uint64_t value)
{
    return le32(code) + le32(0) + le64(value) + std::string(16, '\0');
}

// A demo user's contact record in roster packets.
inline std::string contact(uint64_t id, const std::string& display, const std::string& first, const std::string& last,
                           const std::string& email)
{
    return Body().u64(4, id).u32(5, 0).str(3, display).str(8, first).str(9, last).str(10, email).close().b;
}

struct ClientCore : ::testing::Test {
    TempDir dir;
    Service svc{dir.path};
    const uint64_t alice = svc.id("alice"), bob = svc.id("bob"), carol = svc.id("carol");

    std::string aliceRecord() const { return contact(alice, "Alice Demo", "Alice", "Demo", "alice@example.com"); }
    std::string bobRecord() const { return contact(bob, "Bob Demo", "Bob", "Demo", "bob@example.com"); }

    // Group 7, "Sales", owned by alice, with the given members.
    void salesGroup(const std::vector<uint64_t>& members)
    {
        RosterGroup g;
        g.id = 7;
        g.owner = alice;
        g.attr = 3;
        g.firstName = "Sales";
        g.bio = "Team";
        g.avatarUrl = "https://a.example/s.png";
        svc.chat->roster().putGroup(g);
        for (uint64_t m : members) svc.chat->roster().addMember(7, m);
    }
    // Group 7's record entries as roster packets and group info answers write them.
    static std::string salesRecord()
    {
        return Body()
            .u32(56, 0)
            .u64(65, 0)
            .str(8, "Sales")
            .str(9, "")
            .str(89, "Team")
            .str(90, "https://a.example/s.png")
            .b;
    }

    std::unique_ptr<ChatClient> session(const std::string& login)
    {
        auto c = std::make_unique<ChatClient>(svc.server);
        c->login("/chat", login, svc.token(login));
        return c;
    }
    // Reads the next packet and expects no further one before the answer to a ping.
    static void expectNothingMore(ChatClient& c)
    {
        c.write(pingPacket(1));
        auto p = c.next();
        ASSERT_TRUE(p);
        EXPECT_EQ(typeOf(*p), 3u) << "only the ping answer was left";
    }
};

} // namespace ClientCoreTest
