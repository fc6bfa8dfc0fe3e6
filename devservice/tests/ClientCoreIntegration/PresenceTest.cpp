// The presence area: statuses kept per user and session, forwarded along the roster.
#include "ClientCoreSupport.h"

namespace ClientCoreTest {
namespace {

// A client's status report: the fixed part (user and location filled by the server) and its name.
std::string statusPacket(uint32_t priority, uint32_t type, const std::string& name)
{
    return packet(6, 0, 0, le64(0) + le32(0) + le32(0) + le32(priority) + le32(type) + le32(0) + Body().str(3, name).b);
}

std::string forwarded(uint64_t user, uint32_t location, uint32_t priority, uint32_t type, const std::string& name)
{
    return packet(6, 0, 0,
                  le64(user) + le32(0) + le32(location) + le32(priority) + le32(type) + le32(0) +
                      Body().str(3, name).b);
}

std::string clientOff(uint64_t user, uint32_t location)
{
    return packet(7, 0, 0, le64(user) + le32(0) + le32(location));
}

TEST_F(ClientCore, StatusesAreKeptPerSessionAndForwardedAlongTheRoster)
{
    salesGroup({alice, bob});
    auto a = session("alice");
    auto c = session("carol"); // shares no group with bob
    auto b1 = session("bob");
    auto b2 = session("bob");

    b1->write(statusPacket(30, 3, "away"));
    auto away = a->next();
    ASSERT_TRUE(away);
    const uint32_t loc1 = get32(*away, 28);
    EXPECT_EQ(*away, forwarded(bob, loc1, 30, 3, "away"));
    b2->write(statusPacket(90, 5, "dnd"));
    auto dnd = a->next();
    ASSERT_TRUE(dnd);
    const uint32_t loc2 = get32(*dnd, 28);
    EXPECT_NE(loc1, loc2) << "each session is a location of its own";
    EXPECT_EQ(*dnd, forwarded(bob, loc2, 90, 5, "dnd"));
    EXPECT_EQ(svc.chat->presence().locations(bob), 2u);

    // A session that fetches its roster gets the kept statuses after the roster.
    auto a2 = session("alice");
    a2->write(objectInfo(3, 6, 1, 0));
    EXPECT_EQ(typeOf(a2->next().value_or("")), 10u);
    EXPECT_EQ(a2->next(), packet(1, 0x3, 3, ""));
    EXPECT_EQ(a2->next(), forwarded(bob, loc1, 30, 3, "away"));
    EXPECT_EQ(a2->next(), forwarded(bob, loc2, 90, 5, "dnd"));

    // A session that ends goes offline for the roster's users.
    b2.reset();
    EXPECT_EQ(a->next(), clientOff(bob, loc2));
    EXPECT_EQ(a2->next(), clientOff(bob, loc2));
    b1.reset();
    EXPECT_EQ(a->next(), clientOff(bob, loc1));
    EXPECT_EQ(svc.chat->presence().locations(bob), 0u);
    expectNothingMore(*c);
}

TEST_F(ClientCore, AStatusWithoutPriorityGetsItsTypesPriority)
{
    salesGroup({alice, bob});
    auto a = session("alice");
    auto b = session("bob");
    const struct {
        uint32_t type, priority;
    } cases[] = {{1, 50}, {2, 70}, {3, 30}, {4, 20}, {5, 90}, {9, 50}, {0, 0}};
    for (const auto& k : cases) {
        b->write(statusPacket(0, k.type, "s"));
        auto got = a->next();
        ASSERT_TRUE(got) << k.type;
        EXPECT_EQ(*got, forwarded(bob, get32(*got, 28), k.priority, k.type, "s")) << k.type;
    }
    b->write(statusPacket(10, 5, "low"));
    auto kept = a->next();
    ASSERT_TRUE(kept);
    EXPECT_EQ(*kept, forwarded(bob, get32(*kept, 28), 10, 5, "low")) << "a given priority is kept";
}

TEST_F(ClientCore, AStatusWithACutTextEndsTheSession)
{
    salesGroup({alice, bob});
    auto b = session("bob");
    b->write(packet(6, 0, 0, std::string(28, '\0') + le32(3 | 1u << 24) + std::string(1, '\x20') + "short"));
    EXPECT_FALSE(b->next());
    EXPECT_TRUE(b->ended);
    EXPECT_EQ(svc.chat->presence().locations(bob), 0u);
}

} // namespace
} // namespace ClientCoreTest
